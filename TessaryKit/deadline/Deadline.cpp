#include "TessaryKit/deadline/Deadline.h"

#include "platform/system/Threads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace tessary {

// The queue outlives the pool value: its workers hold it until they run out of work.
struct Deadline::Pool::Queue {
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<std::function<void()>> waiting;
    int running = 0;
    /// Workers waiting for more work before they end.
    int idle = 0;
};

namespace {

// A worker that ran out of work waits this long for more before it ends: a caller that hands out its
// jobs in small batches, one after the other, finds the same threads each time.
constexpr auto workerLinger = std::chrono::milliseconds(100);

} // namespace

Deadline::Pool::Pool(int width) : width_(std::max(1, width)), queue_(std::make_shared<Queue>()) {}

void Deadline::Pool::submit(std::function<void()> operation)
{
    {
        std::lock_guard guard(queue_->lock);
        queue_->waiting.push_back(std::move(operation));
        if (queue_->idle >= static_cast<int>(queue_->waiting.size())) {
            queue_->arrived.notify_one();
            return;
        }
        if (queue_->running >= width_)
            return;
        ++queue_->running;
    }
    // A worker drains the queue and ends when it stays empty, so an idle pool holds no threads.
    const bool started = startThread([queue = queue_] {
        std::unique_lock guard(queue->lock);
        for (;;) {
            if (queue->waiting.empty()) {
                ++queue->idle;
                const bool more = queue->arrived.wait_for(guard, workerLinger, [&] { return !queue->waiting.empty(); });
                --queue->idle;
                if (!more) {
                    --queue->running;
                    return;
                }
            }
            std::function<void()> next = std::move(queue->waiting.front());
            queue->waiting.pop_front();
            guard.unlock();
            next();
            // What the job held goes before the lock is taken again.
            next = nullptr;
            guard.lock();
        }
    });
    if (!started) {
        // The operation waits for the next worker; its run's time limit still decides for its caller.
        std::lock_guard guard(queue_->lock);
        --queue_->running;
    }
}

bool Deadline::Probe::settled() const { return ask_(); }

std::chrono::steady_clock::duration Deadline::limit(double seconds)
{
    // Negative and non-finite limits are read as "no time at all" and "a very long time".
    if (!(seconds > 0))
        return std::chrono::steady_clock::duration::zero();
    const double capped = std::min(seconds, 1e9);
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(capped));
}

bool Deadline::startThread(std::function<void()> body)
{
    try {
        std::thread([body = std::move(body)] {
            platform::thread::useUtilityPriority();
            body();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace tessary
