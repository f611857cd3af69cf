#pragma once

#include "Uninstall/app/tests/HeldDisplay.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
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

/// Gives the window the keyboard and types these keys into it as the keyboard sends them, `delay`
/// milliseconds apart.
inline void typeInto(const QString& window, const QStringList& keys, int delay)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delay)} + keys);
}

/// Has the program run on the X display with `home` as its home folder and its settings below it, and
/// say on its error output when its window has shown the loaded list (see `waitForSaid`). The display is
/// held for as long as the tests run, so that it stays there for the program's start, and keeps what
/// the tests before left on it: the program starts with no key held.
inline void runsAt(QProcess& program, const std::filesystem::path& home)
{
    apptests::holdDisplay();
    apptests::releaseKeys();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("UNINSTALL_PROBE"), QStringLiteral("1"));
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
inline QString windowOf(QProcess& program)
{
    const QDeadlineTimer deadline(60000);
    for (;;) {
        const QString found = windowsOf(program).value(0);
        if (!found.isEmpty() || program.state() == QProcess::NotRunning || deadline.hasExpired())
            return found;
        // Waiting on the program, not a sleep: a program that ends is seen to have ended.
        program.waitForFinished(100);
    }
}

/// Waits until the program has said `words` on its error output, or has ended, or `milliseconds` have
/// passed; whether it said them. What it says is added to `said`, for the tests' failure messages. A
/// program started by `runsAt` says "probe list" once its window has drawn the loaded list: keys typed
/// from then on reach a window whose first load has ended.
inline bool waitForSaid(QProcess& program, QByteArray& said, const QByteArray& words, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    program.setReadChannel(QProcess::StandardError);
    for (;;) {
        said += program.readAllStandardError();
        if (said.contains(words))
            return true;
        if (program.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        program.waitForReadyRead(static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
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
