#pragma once

#include "Uninstall/model/executor/MainExecutor.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace uninstall {

/// A main queue driven by hand, for tests: posted jobs wait until the test runs them, and timers go by
/// a clock of its own that only `advance` moves.
class ManualExecutor final : public MainExecutor {
public:
    void post(Job job) override;
    TimerToken after(double seconds, Job job) override;

    /// Runs the posted jobs, those they post included, until none is left; gives how many ran.
    std::size_t runPending();
    /// Moves the clock on, running every timer whose time comes (in time order, posted jobs between
    /// them) and then the jobs posted meanwhile.
    void advance(double seconds);
    /// Runs posted jobs as they come, from any thread, until `done` holds; gives up after `limit`
    /// seconds of real time and answers whether `done` held.
    bool runUntil(const std::function<bool()>& done, double limit);

    /// Seconds moved on so far.
    double now() const;
    /// Timers neither fired nor cancelled.
    std::size_t waitingTimers() const;

private:
    struct Timer {
        double due = 0;
        std::size_t order = 0;
        TimerToken token;
        Job job;
    };
    bool runOne();

    mutable std::mutex lock_;
    std::condition_variable posted_;
    std::deque<Job> jobs_;
    std::vector<Timer> timers_;
    double now_ = 0;
    std::size_t timerCount_ = 0;
};

} // namespace uninstall
