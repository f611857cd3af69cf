/*
 * Runs jobs in order without keeping a thread for an idle queue. The first `post` starts a
 * background task that takes jobs until none is left; later posts only append while `running` is
 * set. `HeldQueue` overrides `post` to store jobs in a list of its own, which `runPending` empties
 * on the calling thread.
 */
#include "Uninstall/model/executor/SerialQueue.h"

#include <utility>

namespace uninstall {

void SerialQueue::post(Job job)
{
    {
        const std::lock_guard guard(jobs_->lock);
        jobs_->waiting.push_back(std::move(job));
        if (std::exchange(jobs_->running, true))
            return;
    }
    (void)Task::start(priority_, [jobs = jobs_](std::stop_token) {
        for (;;) {
            Job next;
            {
                const std::lock_guard guard(jobs->lock);
                if (jobs->waiting.empty()) {
                    // Cleared under the same lock that found the queue empty: a post either came
                    // before and is taken here, or comes after, reads false and starts a new task.
                    jobs->running = false;
                    return;
                }
                next = std::move(jobs->waiting.front());
                jobs->waiting.pop_front();
            }
            next();
        }
    });
}

void HeldQueue::post(Job job)
{
    const std::lock_guard guard(lock_);
    held_.push_back(std::move(job));
}

std::size_t HeldQueue::runPending()
{
    std::size_t ran = 0;
    for (;;) {
        Job next;
        {
            const std::lock_guard guard(lock_);
            if (held_.empty())
                return ran;
            next = std::move(held_.front());
            held_.pop_front();
        }
        next();
        ++ran;
    }
}

std::size_t HeldQueue::waiting() const
{
    const std::lock_guard guard(lock_);
    return held_.size();
}

} // namespace uninstall
