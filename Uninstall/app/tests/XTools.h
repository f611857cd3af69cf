#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <filesystem>

/// What the end-to-end tests do from outside the program: xdotool, another X client, and waits that
/// poll what the program left on disk or on the display.
namespace x_tools {

/// Runs xdotool with these arguments; its output, trimmed.
inline QString xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(15000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

/// Has the program run on the X display with `home` as its home folder and its settings below it.
inline void runsAt(QProcess& program, const std::filesystem::path& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
}

/// The program's visible windows now, first shown first; none when the search meets an X error.
inline QStringList windowsOf(const QProcess& program)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(program.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

/// The program's first visible window, once it shows within a minute; empty when none does. A search
/// that meets a window going away while it walks the display ends with an X error and finds nothing, so
/// the search is asked again until the window shows, the program ends or the minute has passed.
inline QString windowOf(const QProcess& program)
{
    const QDeadlineTimer deadline(60000);
    for (;;) {
        const QString found = windowsOf(program).value(0);
        if (!found.isEmpty() || program.state() == QProcess::NotRunning || deadline.hasExpired())
            return found;
        QThread::msleep(100);
    }
}

/// Asks `done` every 50 ms until it holds or `milliseconds` have passed; whether it held. The first
/// answer that holds is the answer: what the display shows may change again before a second look.
template <typename Done>
bool waitFor(Done done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

} // namespace x_tools
