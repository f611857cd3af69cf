#include "TessaryKit/deadline/Deadline.h"

#include "platform/system/Threads.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

namespace tessary {

// The queue outlives the pool value: its workers hold it until they run out of work.
struct Deadline::Pool::Queue {
    std::mutex lock;
    std::deque<std::function<void()>> waiting;
    int running = 0;
};

Deadline::Pool::Pool(int width) : width_(std::max(1, width)), queue_(std::make_shared<Queue>()) {}

void Deadline::Pool::submit(std::function<void()> operation)
{
    {
        std::lock_guard guard(queue_->lock);
        queue_->waiting.push_back(std::move(operation));
        if (queue_->running >= width_)
            return;
        ++queue_->running;
    }
    // A worker drains the queue and ends when it is empty, so an idle pool holds no threads.
    const bool started = startThread([queue = queue_] {
        for (;;) {
            std::function<void()> next;
            {
                std::lock_guard guard(queue->lock);
                if (queue->waiting.empty()) {
                    --queue->running;
                    return;
                }
                next = std::move(queue->waiting.front());
                queue->waiting.pop_front();
            }
            next();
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
