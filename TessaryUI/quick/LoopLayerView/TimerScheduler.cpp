/*
 * Hands out one-shot timers under growing tokens and keeps each in a map until it fires or is
 * cancelled. Both ways remove the entry, so cancelling a spent token does nothing.
 */
#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"

#include <QTimer>

#include <climits>
#include <cmath>

namespace tessary::ui::quick {

TimerScheduler::TimerScheduler(QObject* parent) : QObject(parent) {}

TimerScheduler::~TimerScheduler()
{
    for (auto& [token, timer] : timers_)
        delete timer;
}

Scheduler::Token TimerScheduler::after(double seconds, std::function<void()> fire)
{
    // Negative, zero and non-finite delays become 0, which fires on a coming turn of the event
    // loop; 0.25 becomes 250.
    const double milliseconds = std::isfinite(seconds) && seconds > 0 ? std::round(seconds * 1000) : 0;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // Capped before the cast, as a double beyond the range of `int` has no defined conversion.
    timer->setInterval(static_cast<int>(std::min(milliseconds, static_cast<double>(INT_MAX))));
    const Token token = ++next_;
    connect(timer, &QTimer::timeout, this, [this, token, fire = std::move(fire)] {
        const auto found = timers_.find(token);
        if (found == timers_.end())
            return;
        // The timer is still emitting, so its deletion waits; the entry goes before `fire` runs,
        // so the callback finds itself no longer pending.
        found->second->deleteLater();
        timers_.erase(found);
        fire();
    });
    timers_.emplace(token, timer);
    timer->start();
    return token;
}

void TimerScheduler::cancel(Token token)
{
    const auto found = timers_.find(token);
    if (found == timers_.end())
        return;
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

} // namespace tessary::ui::quick
