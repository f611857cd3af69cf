/*
 * Keeps posted jobs in a queue and timers in an unsorted list, both under one lock that is
 * released whenever a job runs, so that jobs may post and set timers themselves. `runOne` takes
 * the oldest job, and the other running methods are built on it. `advance` moves the clock from
 * timer to timer, while `runUntil` waits in real time and leaves that clock alone.
 */
#include "Uninstall/model/executor/ManualExecutor.h"

#include <algorithm>
#include <chrono>

namespace uninstall {

void ManualExecutor::post(Job job)
{
    {
        const std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    posted_.notify_all();
}

TimerToken ManualExecutor::after(double seconds, Job job)
{
    TimerToken token;
    const std::lock_guard guard(lock_);
    // A negative delay counts as none. `order` numbers the timers as they are set, so that those
    // due at the same time fire in that order.
    timers_.push_back(
        {.due = now_ + std::max(seconds, 0.0), .order = timerCount_++, .token = token, .job = std::move(job)});
    return token;
}

bool ManualExecutor::runOne()
{
    Job job;
    {
        const std::lock_guard guard(lock_);
        if (jobs_.empty())
            return false;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    // Run outside the lock: a job may post more.
    job();
    return true;
}

std::size_t ManualExecutor::runPending()
{
    std::size_t ran = 0;
    while (runOne())
        ++ran;
    return ran;
}

void ManualExecutor::advance(double seconds)
{
    double target = 0;
    {
        const std::lock_guard guard(lock_);
        // Fixed before any job runs. From 2, `advance(3)` aims at 5: a timer due at 4 sets the
        // clock to 4, and if its job calls `after(1)`, that one is due at 5 and still fires in
        // this call; `after(2)`, due at 6, waits.
        target = now_ + std::max(seconds, 0.0);
    }
    runPending();
    for (;;) {
        Timer next;
        {
            const std::lock_guard guard(lock_);
            std::erase_if(timers_, [](const Timer& timer) { return timer.token.isCancelled(); });
            const auto first = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (first == timers_.end() || first->due > target)
                break;
            next = std::move(*first);
            timers_.erase(first);
            now_ = std::max(now_, next.due);
        }
        // Asked again because another thread may cancel once the lock is released.
        if (!next.token.isCancelled())
            next.job();
        runPending();
    }
    const std::lock_guard guard(lock_);
    now_ = target;
}

bool ManualExecutor::runUntil(const std::function<bool()>& done, double limit)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    for (;;) {
        runPending();
        if (done())
            return true;
        std::unique_lock guard(lock_);
        // Only a post ends this wait early; a `done` that turns true without one is noticed when
        // the limit passes.
        if (!posted_.wait_until(guard, end, [&] { return !jobs_.empty(); }))
            return done();
    }
}

double ManualExecutor::now() const
{
    const std::lock_guard guard(lock_);
    return now_;
}

std::size_t ManualExecutor::waitingTimers() const
{
    const std::lock_guard guard(lock_);
    return std::count_if(timers_.begin(), timers_.end(), [](const Timer& timer) { return !timer.token.isCancelled(); });
}

} // namespace uninstall
