/*
 * Shares a batch out through one counter, `next_`, under one lock. `run` publishes the batch and
 * wakes the threads; caller and threads alike take an index, let go of the lock for the job and
 * then count it in `finished_`. The caller returns once that count reaches the batch's size.
 */
#include "Uninstall/model/executor/Gang.h"

#include "platform/system/Threads.h"

namespace uninstall {

Gang::Gang(std::size_t width)
{
    // Counts from 1 because the caller works too: a width of 4 makes 3 threads, a width of 0 or 1
    // none.
    for (std::size_t i = 1; i < width; ++i)
        threads_.emplace_back([this] {
            platform::thread::useUtilityPriority();
            work();
        });
}

Gang::~Gang()
{
    {
        const std::lock_guard held(lock_);
        closing_ = true;
    }
    arrived_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void Gang::work()
{
    std::unique_lock held(lock_);
    for (;;) {
        arrived_.wait(held, [this] { return closing_ || next_ < count_; });
        if (closing_)
            return;
        const std::size_t i = next_++;
        const auto* job = job_;
        held.unlock();
        (*job)(i);
        held.lock();
        if (++finished_ == count_)
            ended_.notify_all();
    }
}

void Gang::run(std::size_t count, const std::function<void(std::size_t)>& job)
{
    if (count == 0)
        return;
    std::unique_lock held(lock_);
    job_ = &job;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    arrived_.notify_all();
    while (next_ < count_) {
        const std::size_t i = next_++;
        held.unlock();
        job(i);
        held.lock();
        ++finished_;
    }
    // `job_` points at the caller's own function, which must outlive the last job still running on
    // a thread.
    ended_.wait(held, [this] { return finished_ == count_; });
    // No job is left to take: the threads wait for the next batch.
    job_ = nullptr;
    count_ = 0;
    next_ = 0;
}

} // namespace uninstall
