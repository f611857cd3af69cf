#pragma once

// Blocking work with a time limit. A job that overruns is abandoned, not stopped: it runs to its end
// on its own thread and its value is dropped. Because it may outlive its caller, a job owns what it
// touches: capture values or shared owners (std::shared_ptr), never references to the caller's locals
// or `this`. The job itself and the slot its value goes into are owned jointly by the caller and the
// job's thread, so a late job never writes into freed memory.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace tessary {

class Deadline {
public:
    Deadline() = delete;

    /// Runs at most `width` jobs at once on threads of utility priority; later jobs wait in the order
    /// they came. Made once by its user and shared by every run that names it.
    class Pool {
    public:
        explicit Pool(int width);
        int width() const { return width_; }
        /// Queues one operation.
        void submit(std::function<void()> operation);

    private:
        struct Queue;
        int width_;
        std::shared_ptr<Queue> queue_;
    };

    /// Answers whether a run is already decided (a value, the time limit or a cancellation), so that a
    /// long job can stop early. Cheap; may be called from any thread.
    class Probe {
    public:
        bool settled() const;
        bool operator()() const { return settled(); }

    private:
        friend class Deadline;
        explicit Probe(std::function<bool()> ask) : ask_(std::move(ask)) {}
        std::function<bool()> ask_;
    };

    /// Runs the job on a new thread and blocks the caller until its value or the time limit, whichever
    /// comes first: the value, or nothing when the time ran out.
    template <typename Job>
    static auto run(double seconds, Job job) -> std::optional<std::invoke_result_t<Job&>>
    {
        using T = std::invoke_result_t<Job&>;
        static_assert(!std::is_void_v<T>, "a time-limited job gives a value");
        auto box = std::make_shared<Box<T>>();
        const bool started = startThread([box, job = std::move(job)]() mutable {
            // A job that throws gives nothing, as one that overran would.
            try {
                T value = job();
                std::lock_guard guard(box->lock);
                box->stored.emplace(std::move(value));
            } catch (...) {
            }
            box->done.release();
        });
        if (!started || !box->done.try_acquire_for(limit(seconds)))
            return std::nullopt;
        std::lock_guard guard(box->lock);
        return std::move(box->stored);
    }

    /// Runs the job on the pool (or, without one, on a new thread) and blocks the caller until the
    /// first of three: the job's value, the time limit, or a stop request on `stop`. The job is handed
    /// a `Probe`; a job whose run is decided before it leaves the pool's queue never starts. The limit
    /// counts from the call, not from the job's start.
    template <typename Job>
    static auto run(double seconds, Pool* pool, Job job, std::stop_token stop = {})
        -> std::optional<std::invoke_result_t<Job&, const Probe&>>
    {
        using T = std::invoke_result_t<Job&, const Probe&>;
        static_assert(!std::is_void_v<T>, "a time-limited job gives a value");
        const auto until = std::chrono::steady_clock::now() + limit(seconds);
        auto once = std::make_shared<Once<T>>();
        // A task already cancelled decides the run here, before the job is handed out.
        std::stop_callback cancel(stop, [once] { once->settle(std::nullopt); });
        if (once->isSettled())
            return once->take();
        auto body = [once, job = std::move(job)]() mutable {
            if (once->isSettled())
                return;
            const Probe probe([weak = std::weak_ptr<Once<T>>(once)] {
                const auto run = weak.lock();
                return !run || run->isSettled();
            });
            try {
                once->settle(job(probe));
            } catch (...) {
                once->settle(std::nullopt);
            }
        };
        if (pool)
            pool->submit(std::move(body));
        else if (!startThread(std::move(body)))
            return std::nullopt;
        return once->wait(until);
    }

private:
    template <typename T>
    struct Box {
        std::mutex lock;
        std::optional<T> stored;
        std::binary_semaphore done{0};
    };

    // One asynchronous run: decided exactly once, by whichever of job, time limit and cancellation
    // comes first; later ones change nothing.
    template <typename T>
    struct Once {
        std::mutex lock;
        std::condition_variable decided;
        bool settledFlag = false;
        std::optional<T> result;

        bool isSettled()
        {
            std::lock_guard guard(lock);
            return settledFlag;
        }

        void settle(std::optional<T> value)
        {
            {
                std::lock_guard guard(lock);
                if (settledFlag)
                    return;
                settledFlag = true;
                result = std::move(value);
            }
            decided.notify_all();
        }

        std::optional<T> take()
        {
            std::lock_guard guard(lock);
            return std::move(result);
        }

        std::optional<T> wait(std::chrono::steady_clock::time_point until)
        {
            std::unique_lock guard(lock);
            if (!decided.wait_until(guard, until, [this] { return settledFlag; })) {
                // The time limit decides: mark the run so that a job still queued never starts.
                settledFlag = true;
                result.reset();
            }
            return std::move(result);
        }
    };

    static std::chrono::steady_clock::duration limit(double seconds);
    /// Starts a detached thread of utility priority running the body; false when the system has no
    /// thread to give.
    static bool startThread(std::function<void()> body);
};

} // namespace tessary
