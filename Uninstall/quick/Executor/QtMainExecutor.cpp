#include "Uninstall/quick/Executor/QtMainExecutor.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace uninstall::quick {

void QtMainExecutor::post(Job job)
{
    // QPointer is safe to read from any thread for the pointer itself; the call is queued to the
    // owner's thread, where it runs unless the owner goes first.
    QObject* owner = owner_.data();
    if (!owner)
        return;
    QMetaObject::invokeMethod(
        owner, [job = std::move(job)] { job(); }, Qt::QueuedConnection);
}

TimerToken QtMainExecutor::after(double seconds, Job job)
{
    TimerToken token;
    // A timer belongs to the thread that starts it, so it is started on the owner's thread.
    const double milliseconds = std::isfinite(seconds) ? std::clamp(seconds * 1000.0, 0.0, 2.0e9) : 2.0e9;
    post([owner = owner_, token, milliseconds, job = std::move(job)] {
        if (!owner)
            return;
        QTimer::singleShot(static_cast<int>(std::ceil(milliseconds)), owner.data(), [token, job] {
            if (!token.isCancelled())
                job();
        });
    });
    return token;
}

} // namespace uninstall::quick
