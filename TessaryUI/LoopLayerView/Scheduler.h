#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace tessary::ui {

/// One-shot timers on the main thread. The views' live scheduler runs on the application's event loop;
/// tests use `ManualScheduler`, whose clock moves only when told.
class Scheduler {
public:
    using Token = std::uint64_t;

    virtual ~Scheduler() = default;
    /// Calls `fire` once, `seconds` from now (at once when not positive or not finite), on the main
    /// thread; the token cancels it.
    virtual Token after(double seconds, std::function<void()> fire) = 0;
    /// Nothing happens for a token that fired or was cancelled already.
    virtual void cancel(Token token) = 0;
};

/// A scheduler whose clock moves only by `advance`, firing what falls due in the order of its times.
class ManualScheduler : public Scheduler {
public:
    Token after(double seconds, std::function<void()> fire) override;
    void cancel(Token token) override;

    /// Seconds since the scheduler was made.
    double now() const { return now_; }
    /// Moves the clock on, firing each timer due by then at its own time; a timer set by one that fires
    /// fires too when it falls within the step.
    void advance(double seconds);
    /// Timers set and not yet fired or cancelled.
    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer {
        double due;
        std::function<void()> fire;
    };

    double now_ = 0;
    Token next_ = 0;
    std::map<Token, Timer> timers_;
};

} // namespace tessary::ui
