// The real program on the demo Mac, on a virtual X display of its own, for the benchmarks that drive it
// as a user would and read what it takes from /proc.
#pragma once

#include "bench/MachineLoad.h"
#include "testsupport/TempFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace demoprogram {

/// Ends the benchmark program with what went wrong: no figure is reported of a run that did not happen.
[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(2);
}

/// The demo Mac laid anew in a home of its own, a virtual display (the caller's UNINSTALL_BENCH_DISPLAY,
/// or the first free one) and the program started on them in one appearance with its window shown, with
/// the variables of `environment` added to its own.
class DemoProgram {
public:
    explicit DemoProgram(const std::string& appearance, const QProcessEnvironment& environment = {})
    {
        mac_ = home_.path() / "Library/Caches/Tessary/uninstall-fixtures/demo/Mac";
        QProcess demo;
        demo.start(QStringLiteral(UNINSTALL_DEMO_MAC_PROGRAM), {QString::fromStdString(mac_.string())});
        if (!demo.waitForFinished(120000) || demo.exitCode() != 0)
            fail("the demo Mac could not be laid");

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
        environment_.insert(environment);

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

    ~DemoProgram()
    {
        program_.kill();
        program_.waitForFinished(5000);
        server_.terminate();
        server_.waitForFinished(5000);
    }

    DemoProgram(const DemoProgram&) = delete;
    DemoProgram& operator=(const DemoProgram&) = delete;

    const std::filesystem::path& mac() const { return mac_; }
    const QString& window() const { return window_; }
    bool running() const { return program_.state() == QProcess::Running; }
    qint64 processId() const { return program_.processId(); }

    /// Runs xdotool on the program's display; what it printed.
    QString xdotool(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(30000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    /// Presses the keys in the program's window.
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

    /// Fails with a picture of the display and what the program said, which tell where it stopped.
    [[noreturn]] void failHere(const std::string& what) const
    {
        const std::filesystem::path picture = std::filesystem::temp_directory_path() / "DemoProgram-failure.png";
        QProcess shot;
        shot.setProcessEnvironment(environment_);
        shot.start(QStringLiteral("import"),
                   {QStringLiteral("-window"), QStringLiteral("root"), QString::fromStdString(picture.string())});
        shot.waitForFinished(30000);
        const std::string said = program_.readAll().toStdString();
        fail(what + " (the display: " + picture.string() + ")" + (running() ? "" : "; the program ended") +
             "; it said:\n" + said);
    }

private:
    testsupport::TempFolder home_;
    std::filesystem::path mac_;
    QProcess server_;
    // Read from when a failure is told, which changes nothing the measure sees.
    mutable QProcess program_;
    QProcessEnvironment environment_;
    QString window_;
};

} // namespace demoprogram
