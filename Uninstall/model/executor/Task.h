#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

namespace uninstall {

/// The priority a background job runs at: the user waits for the first, the second yields to the user.
enum class Priority { userInitiated, utility };

/// A background job on a thread of its own, and the handle that cancels it. The job gets copies of
/// what it needs (never the model's state) and returns to the main queue to publish what it found; a
/// cancelled job's stop token asks it to end early and drop its result. Dropping the handle neither
/// waits for the job nor cancels it.
class Task {
public:
    /// Starts `body` on a new thread, lowered to the utility priority for `Priority::utility`.
    static Task start(Priority priority, std::function<void(std::stop_token)> body);

    /// Asks the job to stop; it sees it through its stop token.
    void cancel() const { stop_->request_stop(); }
    bool isCancelled() const { return stop_->stop_requested(); }

    /// Waits until no job started here runs any more, at most `limit`; whether none runs. A program waits
    /// so before it ends: a job still running then would read what the program's end frees.
    static bool waitForAll(std::chrono::milliseconds limit);

private:
    explicit Task(std::shared_ptr<std::stop_source> stop) : stop_(std::move(stop)) {}
    std::shared_ptr<std::stop_source> stop_;
};

} // namespace uninstall
