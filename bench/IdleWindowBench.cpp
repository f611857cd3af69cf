// The program at rest: how much of a core the real program takes while its window shows an area and
// nothing changes.
//
// idle/<appearance>/<area>: the program on the demo Mac, on a virtual X display of its own, shows the
// area (its key, or a click on its tile), waits until what the area starts has ended, then its CPU time
// is read from /proc over 20 seconds. "cpuPercent" is the share of one core it took then, the figure to
// quote, beside "load", the machine's load average over the last minute when the round ended: a window
// at rest draws no frame and should take next to nothing (the goal: at most 2 % of a core).
// "showCpuSeconds" is the CPU time the program took to show the area and settle, which says that it did.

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

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int measuredSeconds = 20;

struct AreaVisit {
    const char* name;
    /// The key that shows the area, or empty when the area has none and its tile is clicked.
    const char* key;
    /// Where the area's tile lies in the window when it has no key.
    int tileX = 0, tileY = 0;
};

constexpr std::array<AreaVisit, 5> areas = {{
    {.name = "apps", .key = "ctrl+1"},
    {.name = "leftovers", .key = "ctrl+2"},
    {.name = "extensions", .key = "", .tileX = 36, .tileY = 225},
    {.name = "updates", .key = "ctrl+3"},
    {.name = "log", .key = "ctrl+4"},
}};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "IdleWindowBench: %s\n", what);
    std::exit(2);
}

/// The virtual display, the demo Mac and the program in one appearance, kept for every area measured
/// in that appearance.
class IdleProgram {
public:
    explicit IdleProgram(const std::string& appearance)
    {
        mac_ = home_.path() / "Library/Caches/Tessary/uninstall-fixtures/demo/Mac";
        QProcess demo;
        demo.start(QStringLiteral(UNINSTALL_DEMO_MAC_PROGRAM), {QString::fromStdString(mac_.string())});
        if (!demo.waitForFinished(120000) || demo.exitCode() != 0)
            fail("the demo Mac could not be laid");

        // A display number of the caller's choice (UNINSTALL_BENCH_DISPLAY), or the first free one.
        const QString chosen = qEnvironmentVariable("UNINSTALL_BENCH_DISPLAY");
        const QStringList screen = {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x900x24"),
                                    QStringLiteral("-nolisten"), QStringLiteral("tcp")};
        QString display;
        if (!chosen.isEmpty()) {
            display = QStringLiteral(":") + chosen;
            server_.start(QStringLiteral("Xvfb"), QStringList{display} + screen);
            const QString socket = QStringLiteral("/tmp/.X11-unix/X") + chosen;
            const QDeadlineTimer started(20000);
            while (!QFile::exists(socket) && !started.hasExpired())
                QThread::msleep(50);
            if (!QFile::exists(socket))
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

    ~IdleProgram()
    {
        program_.kill();
        program_.waitForFinished(5000);
        server_.terminate();
        server_.waitForFinished(5000);
    }

    void show(const AreaVisit& area)
    {
        // Keys sent to a window without the focus come as synthetic events, which Qt ignores.
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_});
        if (*area.key)
            xdotool({QStringLiteral("key"), QString::fromLatin1(area.key)});
        else
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window_, QString::number(area.tileX),
                     QString::number(area.tileY), QStringLiteral("click"), QStringLiteral("1")});
        // A search or a check the area starts, and the motion that shows it, end well within this.
        QThread::sleep(6);
        // The pointer away from every control, so that no hover is left lit.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("890")});
        QThread::sleep(1);
    }

    /// The program's CPU time so far, in clock ticks, every thread counted.
    long ticks() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(program_.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            fail("the program's times could not be read");
        const QByteArray line = stat.readAll();
        // The fields after the name, which is bracketed and may hold spaces: utime and stime are the
        // 12th and 13th of them.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            fail("the program's times are not in the form known");
        return fields[11].toLong() + fields[12].toLong();
    }

    bool running() const { return program_.state() == QProcess::Running; }

private:
    QString xdotool(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(30000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    testsupport::TempFolder home_;
    std::filesystem::path mac_;
    QProcess server_;
    QProcess program_;
    QProcessEnvironment environment_;
    QString window_;
};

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

IdleProgram& programIn(const std::string& appearance)
{
    // One program at a time: the one of the other appearance goes before the next starts.
    static std::unique_ptr<IdleProgram> program;
    static std::string shown;
    if (!program || shown != appearance) {
        program.reset();
        program = std::make_unique<IdleProgram>(appearance);
        shown = appearance;
    }
    return *program;
}

void BM_idle(benchmark::State& state, const std::string& appearance, const AreaVisit& area)
{
    IdleProgram& program = programIn(appearance);
    const long beforeShown = program.ticks();
    program.show(area);
    const long shown = program.ticks();
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    double share = 0;
    for (auto _ : state) {
        const long before = program.ticks();
        QThread::sleep(measuredSeconds);
        const long after = program.ticks();
        if (!program.running())
            fail("the program ended while it was measured");
        share = static_cast<double>(after - before) / ticksPerSecond / measuredSeconds;
        state.SetIterationTime(measuredSeconds);
    }
    state.counters["cpuPercent"] = share * 100;
    // The time the area took to come up: none would mean it never changed.
    state.counters["showCpuSeconds"] = static_cast<double>(shown - beforeShown) / ticksPerSecond;
    state.counters["load"] = loadAverage();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    for (const char* appearance : {"light", "dark"})
        for (const AreaVisit& area : areas)
            benchmark::RegisterBenchmark(
                ("idle/" + std::string(appearance) + "/" + area.name).c_str(),
                [appearance, &area](benchmark::State& state) { BM_idle(state, appearance, area); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
