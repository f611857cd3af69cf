#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

namespace uninstall {

/// Stops a timer before it fires; a timer that fired already, or was stopped, stays as it is.
class TimerToken {
public:
    TimerToken() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}
    void cancel() const { cancelled_->store(true); }
    bool isCancelled() const { return cancelled_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

/// The one queue on which the model's state changes. Work posted from any thread runs there, one job
/// at a time, in the order it was posted; a timer runs its job there once its time has passed. Waits of
/// the model are timers: nothing ever sleeps on this queue.
class MainExecutor {
public:
    using Job = std::function<void()>;

    virtual ~MainExecutor() = default;
    /// Runs the job on the main thread after the jobs posted before it; callable from any thread.
    virtual void post(Job job) = 0;
    /// Runs the job on the main thread once `seconds` have passed, unless the token is cancelled first.
    virtual TimerToken after(double seconds, Job job) = 0;
};

/// Stops the program, naming `what`, unless the calling thread is the main one: model code that the
/// platform calls outside the main queue must still run there.
void requireMain(std::string_view what);

} // namespace uninstall
