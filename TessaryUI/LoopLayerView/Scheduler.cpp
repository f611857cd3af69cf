/*
 * Runs timers against a clock moved by hand through `advance`, so that callbacks fire in due order
 * during that call.
 */
#include "TessaryUI/LoopLayerView/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

Scheduler::Token ManualScheduler::after(double seconds, std::function<void()> fire)
{
    const double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    timers_.emplace(++next_, Timer{now_ + delay, std::move(fire)});
    return next_;
}

void ManualScheduler::cancel(Token token) { timers_.erase(token); }

void ManualScheduler::advance(double seconds)
{
    const double end = now_ + (std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    for (;;) {
        // The earliest due timer, the first set among equals.
        auto due = timers_.end();
        for (auto timer = timers_.begin(); timer != timers_.end(); ++timer)
            if (timer->second.due <= end && (due == timers_.end() || timer->second.due < due->second.due))
                due = timer;
        if (due == timers_.end())
            break;
        now_ = std::max(now_, due->second.due);
        // The callback is taken out and its timer erased before it runs, so it may set or cancel
        // timers itself. The search then starts afresh: during `advance(3)`, a timer firing at 1
        // that sets another for 1 second later sees that one fire at 2.
        std::function<void()> fire = std::move(due->second.fire);
        timers_.erase(due);
        fire();
    }
    now_ = end;
}

} // namespace tessary::ui
