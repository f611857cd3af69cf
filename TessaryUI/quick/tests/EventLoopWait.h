#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

/// Runs the event loop until `done` holds or `milliseconds` pass; whether it held. The bound is a
/// generous one by default: it is only reached when `done` never holds, and a busy machine running the
/// tests under valgrind may take seconds over what is quick elsewhere.
inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 30000)
{
    const QDeadlineTimer deadline(milliseconds);
    // Asked once a turn and once more after the deadline, and answered as asked: a condition that acts,
    // as a click that brings a window in front, is not made to act again, nor one that flickers read
    // twice.
    for (;;) {
        const bool last = deadline.hasExpired();
        if (done())
            return true;
        if (last)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

/// Runs the event loop for `milliseconds`, so that timers and animations move on.
inline void runFor(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
