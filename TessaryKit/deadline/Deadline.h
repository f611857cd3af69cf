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
#include <vector>

namespace tessary {

class Deadline {
public:
    Deadline() = delete;

    /// Runs at most `width` jobs at once on threads of utility priority; later jobs wait in the order
    /// they came. A thread out of work waits a moment for more before it ends. Made once by its user
    /// and shared by every run that names it.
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

    template <typename T>
    class Sequence;

private:
    template <typename T>
    struct EachState;

public:
    /// Runs the job on each item in turn, one job at a time on a thread of its own, while the caller
    /// takes the values in item order with `Sequence::next`, which waits at most the time limit from the
    /// moment it is called. The thread that overran is left to end that job on its own and a fresh
    /// thread goes on with the next item, so one slow item costs at most the limit and holds up none of
    /// the others, without a thread per item; the thread works ahead of the caller. After an overrun
    /// the job may run on two threads at once. Dropping the sequence stops the taking of new items.
    template <typename Item, typename Job>
    static auto each(double seconds, std::vector<Item> items, Job job)
        -> Sequence<std::invoke_result_t<Job&, const Item&>>
    {
        using T = std::invoke_result_t<Job&, const Item&>;
        static_assert(!std::is_void_v<T>, "a time-limited job gives a value");
        auto state = std::make_shared<Each<Item, T, Job>>(std::move(items), std::move(job));
        const bool started = state->values.empty() || state->start(0);
        return Sequence<T>(std::move(state), seconds, started);
    }

    /// `each`, all values taken at once: nothing for an item whose time ran out.
    template <typename Item, typename Job>
    static auto runEach(double seconds, std::vector<Item> items, Job job)
        -> std::vector<std::optional<std::invoke_result_t<Job&, const Item&>>>
    {
        auto sequence = each(seconds, std::move(items), std::move(job));
        std::vector<std::optional<std::invoke_result_t<Job&, const Item&>>> result;
        result.reserve(sequence.size());
        while (!sequence.atEnd())
            result.push_back(sequence.next());
        return result;
    }

    /// The values of one `each` run, taken in item order by one caller.
    template <typename T>
    class Sequence {
    public:
        Sequence(Sequence&&) noexcept = default;
        Sequence& operator=(Sequence&&) noexcept = default;
        ~Sequence()
        {
            if (!state_)
                return;
            std::lock_guard guard(state_->lock);
            ++state_->generation;
        }

        std::size_t size() const { return state_->values.size(); }
        bool atEnd() const { return index_ >= size(); }

        /// The next item's value; nothing when its time ran out, its job threw, or no thread could be
        /// had. Only while not `atEnd`.
        std::optional<T> next()
        {
            const std::size_t index = index_++;
            std::unique_lock guard(state_->lock);
            if (!started_)
                return std::nullopt;
            if (state_->ended.wait_for(guard, limit(seconds_), [&] { return state_->decided[index]; }))
                return std::move(state_->values[index]);
            // The thread is stuck on this item: it gives nothing, and a new thread takes the rest.
            state_->decided[index] = true;
            state_->next = index + 1;
            const int generation = ++state_->generation;
            if (index + 1 < size()) {
                guard.unlock();
                started_ = state_->start(generation);
            }
            return std::nullopt;
        }

    private:
        friend class Deadline;
        Sequence(std::shared_ptr<EachState<T>> state, double seconds, bool started)
            : state_(std::move(state)), seconds_(seconds), started_(started)
        {
        }

        std::shared_ptr<EachState<T>> state_;
        double seconds_;
        bool started_;
        std::size_t index_ = 0;
    };

private:
    // One run of `each`, owned jointly by its sequence and its threads.
    template <typename T>
    struct EachState {
        explicit EachState(std::size_t count) : values(count), decided(count, false) {}
        virtual ~EachState() = default;
        /// Starts a thread that takes items while the generation is this one.
        virtual bool start(int generation) = 0;

        std::mutex lock;
        std::condition_variable ended;
        std::vector<std::optional<T>> values;
        std::vector<bool> decided;
        /// The next item a thread takes.
        std::size_t next = 0;
        /// Raised when the caller gives up on a thread or on the run; that thread takes nothing more.
        int generation = 0;
    };

    template <typename Item, typename T, typename Job>
    struct Each final : EachState<T>, std::enable_shared_from_this<Each<Item, T, Job>> {
        Each(std::vector<Item> all, Job body) : EachState<T>(all.size()), items(std::move(all)), job(std::move(body)) {}

        bool start(int generation) override
        {
            return startThread([self = this->shared_from_this(), generation] { self->work(generation); });
        }

        void work(int generation)
        {
            for (;;) {
                std::size_t index;
                {
                    std::lock_guard guard(this->lock);
                    if (this->generation != generation || this->next >= items.size())
                        return;
                    index = this->next++;
                }
                std::optional<T> value;
                // A job that throws gives nothing, as one that overran would.
                try {
                    value.emplace(job(items[index]));
                } catch (...) {
                }
                {
                    std::lock_guard guard(this->lock);
                    // The caller may have given up on it already.
                    if (!this->decided[index]) {
                        this->decided[index] = true;
                        this->values[index] = std::move(value);
                    }
                }
                this->ended.notify_all();
            }
        }

        // Read without the lock: written before the first thread starts, never after.
        const std::vector<Item> items;
        Job job;
    };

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
