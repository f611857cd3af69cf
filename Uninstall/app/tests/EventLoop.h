#pragma once

// The event loop of the application's tests: one application object for the whole test program, made
// by the first test that needs it, and the loop turned until something holds.

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace app_tests {

inline QCoreApplication& application()
{
    static int argc = 1;
    static char programName[] = "UninstallApp_tests";
    static char* argv[] = {programName, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

/// Turns the event loop until `done` holds or `milliseconds` have passed; whether it held. Each answer
/// is asked once: a check that reads something (a window search) may answer otherwise when asked again.
template <typename Done>
bool spinUntil(Done done, int milliseconds = 5000)
{
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

} // namespace app_tests
