#pragma once

#include "Uninstall/model/executor/Task.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace uninstall {

/// Background work that must happen one job at a time, in the order it was asked, such as the saves of
/// one file: each job starts once the one before it has ended. Jobs run on a background job of the
/// queue's own while any wait, none once the queue is empty. Any thread posts.
class SerialQueue {
public:
    using Job = std::function<void()>;

    explicit SerialQueue(Priority priority = Priority::userInitiated) : priority_(priority) {}
    virtual ~SerialQueue() = default;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    /// Runs the job after every job posted before it, off the calling thread.
    virtual void post(Job job);

private:
    struct Jobs {
        std::mutex lock;
        std::deque<Job> waiting;
        bool running = false;
    };

    Priority priority_;
    /// Shared with the background job, which may outlive the queue by the job it runs.
    std::shared_ptr<Jobs> jobs_ = std::make_shared<Jobs>();
};

/// A queue whose jobs wait until the test runs them, on the test's own thread.
class HeldQueue final : public SerialQueue {
public:
    void post(Job job) override;
    /// Runs the jobs posted, those they post included, until none is left; gives how many ran.
    std::size_t runPending();
    std::size_t waiting() const;

private:
    mutable std::mutex lock_;
    std::deque<Job> held_;
};

} // namespace uninstall
