#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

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

/// Asks `done` every 50 ms until it holds or `milliseconds` have passed; whether it holds.
template <typename Done>
bool waitFor(Done done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(50);
    return done();
}

} // namespace x_tools
