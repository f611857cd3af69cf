#pragma once

#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/executor/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace uninstall {

/// A request from outside the window (a URL, an intent) that the model carries out over several steps
/// on its main queue, and the handle that ends it. Main thread only; copies share one request.
class Request {
public:
    /// `done` runs once, when the request ends in whatever way.
    explicit Request(std::function<void()> done = {}) : state_(std::make_shared<State>())
    {
        state_->done = std::move(done);
    }

    /// Ends the request at once, silently: a wait it is in stops, a search it started is dropped, and
    /// nothing it would still have done happens. Nothing for a request that ended.
    void cancel() const
    {
        if (state_->ended)
            return;
        state_->cancelled = true;
        if (state_->timer)
            state_->timer->cancel();
        if (state_->job)
            state_->job->cancel();
        finish();
    }
    bool isCancelled() const { return state_->cancelled; }
    /// It acted, gave up or was cancelled.
    bool isDone() const { return state_->ended; }

    // For the model's steps.

    /// Marks the request ended and tells the caller; only the first call counts.
    void finish() const
    {
        if (state_->ended)
            return;
        state_->ended = true;
        state_->timer.reset();
        state_->job.reset();
        if (auto done = std::exchange(state_->done, {}))
            done();
    }
    /// The timer the request waits on now, stopped by a cancel.
    void waitsOn(TimerToken timer) const { state_->timer = std::move(timer); }
    /// The background job the request waits for now, cancelled with it.
    void waitsFor(Task job) const { state_->job = std::move(job); }

private:
    struct State {
        bool cancelled = false;
        bool ended = false;
        std::optional<TimerToken> timer;
        std::optional<Task> job;
        std::function<void()> done;
    };
    std::shared_ptr<State> state_;
};

} // namespace uninstall
