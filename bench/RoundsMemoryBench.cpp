// The program's memory across uninstalls put back: whether what it holds at rest grows with each
// uninstall and put back of the same app.
//
// rounds/<appearance>: the program on the demo Mac, on a virtual X display of its own, settles, and its
// resident memory (VmRSS of /proc) is read at rest. Then ten rounds, each by keys as a user would: Pixel
// Forge is chosen through the Find field, uninstalled (the Uninstall key), and once it lies in the Mac's
// Trash, put back (Put Back the last removal); once it is back in the Applications folder and the window
// has settled, the memory is read again. Each step is checked on the disk: a round whose app did not go
// to the Trash or did not come back fails the run, and no figure of it is reported.
//
// Counters, in MiB: "rssAtRest" before the first round, "rss1" .. "rss10" after each round, "growth"
// the memory after the tenth round less that after the first (the goal: none worth naming); "load" is
// the machine's load average over the last minute when the last round ended. The time is that of the
// ten rounds.

#include "testsupport/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 10;
constexpr const char* appName = "Pixel Forge";

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "RoundsMemoryBench: %s\n", what.c_str());
    std::exit(2);
}

/// Waits until `done` holds, asking every 100 ms; false when it still did not after `milliseconds`.
bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

double loadAverage()
{
    double load = 0;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0;
        std::fclose(file);
    }
    return load;
}

/// The virtual display, the demo Mac and the program on it.
class RoundsProgram {
public:
    explicit RoundsProgram(const std::string& appearance)
    {
        mac_ = home_.path() / "Library/Caches/Tessary/uninstall-fixtures/demo/Mac";
        QProcess demo;
        demo.start(QStringLiteral(UNINSTALL_DEMO_MAC_PROGRAM), {QString::fromStdString(mac_.string())});
        if (!demo.waitForFinished(120000) || demo.exitCode() != 0)
            fail("the demo Mac could not be laid");
        if (!fs::exists(installed()))
            fail("the demo Mac has no " + installed().string());
        for (const auto& user : fs::directory_iterator(mac_ / "Users"))
            if (fs::is_directory(user.path() / ".Trash"))
                trash_ = user.path() / ".Trash";
        if (trash_.empty())
            fail("the demo Mac has no Trash");

        // A display number of the caller's choice (UNINSTALL_BENCH_DISPLAY), or the first free one.
        const QString chosen = qEnvironmentVariable("UNINSTALL_BENCH_DISPLAY");
        const QStringList screen = {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x900x24"),
                                    QStringLiteral("-nolisten"), QStringLiteral("tcp")};
        QString display;
        if (!chosen.isEmpty()) {
            display = QStringLiteral(":") + chosen;
            server_.start(QStringLiteral("Xvfb"), QStringList{display} + screen);
            const QString socket = QStringLiteral("/tmp/.X11-unix/X") + chosen;
            if (!waitUntil([&] { return QFile::exists(socket); }, 20000))
                fail("the virtual display did not start");
        } else {
            server_.start(QStringLiteral("Xvfb"),
                          QStringList{QStringLiteral("-displayfd"), QStringLiteral("1")} + screen);
            const QDeadlineTimer started(20000);
            while (!server_.canReadLine() && !started.hasExpired())
                server_.waitForReadyRead(100);
            if (!server_.canReadLine())
                fail("the virtual display gave no number");
            display = QStringLiteral(":") + QString::fromLatin1(server_.readLine()).trimmed();
        }
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), display);
        environment_.insert(QStringLiteral("HOME"), QString::fromStdString(home_.string()));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"),
                            QString::fromStdString((home_.path() / "config").string()));
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment_.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));

        program_.setProcessEnvironment(environment_);
        // What the program says is kept for a failure's report.
        program_.setProcessChannelMode(QProcess::MergedChannels);
        program_.start(QStringLiteral(UNINSTALL_PROGRAM),
                       {QStringLiteral("--roots"), QString::fromStdString(mac_.string()),
                        QStringLiteral("--appearance"), QString::fromStdString(appearance),
                        QStringLiteral("--full-disk-access"), QStringLiteral("on")});
        if (!program_.waitForStarted())
            fail("the program did not start");
        window_ = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--pid"), QString::number(program_.processId())})
                      .section(QLatin1Char('\n'), 0, 0);
        if (window_.isEmpty())
            fail("the program showed no window");
    }

    ~RoundsProgram()
    {
        program_.kill();
        program_.waitForFinished(5000);
        server_.terminate();
        server_.waitForFinished(5000);
    }

    RoundsProgram(const RoundsProgram&) = delete;
    RoundsProgram& operator=(const RoundsProgram&) = delete;

    /// Waits until the program has taken no more than a tick of CPU time in each of two seconds running,
    /// then lets the window rest two seconds more.
    void settle()
    {
        int quiet = 0;
        long last = ticks();
        const bool settled = waitUntil(
            [&] {
                QThread::sleep(1);
                const long now = ticks();
                quiet = now - last <= 1 ? quiet + 1 : 0;
                last = now;
                return quiet >= 2;
            },
            120000);
        if (!settled)
            failHere("the program did not come to rest");
        QThread::sleep(2);
    }

    /// One uninstall of the app and its put back, each checked on the disk.
    void round(int number)
    {
        const std::string which = "round " + std::to_string(number) + ": ";
        choose();
        keys({QStringLiteral("ctrl+BackSpace")});
        if (!waitUntil([&] { return !fs::exists(installed()) && inTrash(); }, 60000))
            failHere(which + "the uninstall did not move " + appName + " to the Trash");
        // The move has ended on the disk; the result screen comes with its end.
        settle();
        keys({QStringLiteral("ctrl+z")});
        if (!waitUntil([&] { return fs::exists(installed() / "Contents/Info.plist") && !inTrash(); }, 60000))
            failHere(which + "the put back did not bring " + appName + " back from the Trash");
        settle();
    }

    /// The program's resident memory in MiB.
    double residentMiB() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(program_.processId()));
        if (!status.open(QIODevice::ReadOnly))
            failHere("the program's memory could not be read");
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:")) {
                bool read = false;
                const long kibibytes = line.mid(6).trimmed().split(' ').front().toLong(&read);
                if (read)
                    return static_cast<double>(kibibytes) / 1024;
            }
        failHere("the program's status tells no VmRSS");
    }

private:
    fs::path installed() const { return mac_ / "Applications" / (std::string(appName) + ".app"); }

    /// Whether a copy of the app lies in the Trash, under its own name or one the Trash gave it.
    bool inTrash() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(trash_, error))
            if (entry.path().filename().string().starts_with(appName) && entry.path().extension() == ".app")
                return true;
        return false;
    }

    /// Chooses the app through the Find field, whatever the field held from a round before.
    void choose()
    {
        keys({QStringLiteral("ctrl+f")});
        keys({QStringLiteral("ctrl+a")});
        xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QString::fromLatin1(appName)});
        QThread::sleep(1);
        keys({QStringLiteral("--delay"), QStringLiteral("150"), QStringLiteral("Down"), QStringLiteral("Down")});
        QThread::sleep(1);
    }

    void keys(const QStringList& keys) const
    {
        // Keys sent to a window without the focus come as synthetic events, which Qt ignores.
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_});
        xdotool(QStringList{QStringLiteral("key")} + keys);
    }

    /// The program's CPU time so far, in clock ticks, every thread counted.
    long ticks() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(program_.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            failHere("the program's times could not be read");
        const QByteArray line = stat.readAll();
        // The fields after the name, which is bracketed and may hold spaces: utime and stime are the
        // 12th and 13th of them.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            failHere("the program's times are not in the form known");
        return fields[11].toLong() + fields[12].toLong();
    }

    /// Fails with a picture of the display and what the program said, which tell where it stopped.
    [[noreturn]] void failHere(const std::string& what) const
    {
        const fs::path picture = fs::temp_directory_path() / "RoundsMemoryBench-failure.png";
        QProcess shot;
        shot.setProcessEnvironment(environment_);
        shot.start(QStringLiteral("import"),
                   {QStringLiteral("-window"), QStringLiteral("root"), QString::fromStdString(picture.string())});
        shot.waitForFinished(30000);
        const std::string said = program_.readAll().toStdString();
        fail(what + " (the display: " + picture.string() + ")" +
             (program_.state() == QProcess::Running ? "" : "; the program ended") + "; it said:\n" + said);
    }

    QString xdotool(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(30000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    testsupport::TempFolder home_;
    fs::path mac_;
    fs::path trash_;
    QProcess server_;
    // Read from when a failure is told, which changes nothing the measure sees.
    mutable QProcess program_;
    QProcessEnvironment environment_;
    QString window_;
};

void BM_rounds(benchmark::State& state, const std::string& appearance)
{
    for (auto _ : state) {
        RoundsProgram program(appearance);
        program.settle();
        state.counters["rssAtRest"] = program.residentMiB();
        std::vector<double> after;
        const auto start = std::chrono::steady_clock::now();
        for (int number = 1; number <= rounds; ++number) {
            program.round(number);
            after.push_back(program.residentMiB());
            std::fprintf(stderr, "round %d: %.1f MiB\n", number, after.back());
        }
        for (int number = 1; number <= rounds; ++number)
            state.counters["rss" + std::to_string(number)] = after[number - 1];
        state.counters["growth"] = after.back() - after.front();
        state.counters["load"] = loadAverage();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::RegisterBenchmark("rounds/light", [](benchmark::State& state) { BM_rounds(state, "light"); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
