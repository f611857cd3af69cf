/*
 * Turns repeated listings of the running apps into launch and quit events. `start` looks at once
 * and arms a timer, and each firing looks again and arms the next one. `stop` clears the flag and
 * cancels the timer, which ends the chain.
 */
#include "Uninstall/live/LaunchWatch.h"

#include <algorithm>

namespace uninstall {

LaunchWatch::LaunchWatch(std::shared_ptr<MainExecutor> main, OpenApps openApps, AppEvents events, double interval)
    : main_(std::move(main)), openApps_(std::move(openApps)), events_(std::move(events)), interval_(interval)
{
}

LaunchWatch::~LaunchWatch() { stop(); }

void LaunchWatch::start()
{
    if (running_)
        return;
    running_ = true;
    // What ran while the watch slept is told at once: an app quit in the background loses its badge
    // when the window comes back.
    look();
    schedule();
}

void LaunchWatch::stop()
{
    running_ = false;
    timer_.cancel();
}

void LaunchWatch::look()
{
    requireMain("The watch of launched and ended apps");
    std::unordered_set<ItemPath> now = openApps_ ? openApps_() : std::unordered_set<ItemPath>{};
    const bool launched =
        std::any_of(now.begin(), now.end(), [&](const ItemPath& app) { return !known_.contains(app); });
    const bool ended =
        std::any_of(known_.begin(), known_.end(), [&](const ItemPath& app) { return !now.contains(app); });
    // Stored before anything is delivered, so a handler that calls `look` again compares with the
    // new set and does not tell the same change twice.
    known_ = std::move(now);
    if (launched)
        events_.deliver(AppEvent::launched);
    if (ended)
        events_.deliver(AppEvent::terminated);
}

void LaunchWatch::schedule()
{
    // The timer fires once, so the callback arms the next one itself. It checks the flag first, so
    // a firing after `stop` does not restart the chain.
    timer_ = main_->after(interval_, [weak = std::weak_ptr<LaunchWatch*>(self_)] {
        const auto held = weak.lock();
        if (!held || !(*held)->running_)
            return;
        (*held)->look();
        (*held)->schedule();
    });
}

} // namespace uninstall
