#pragma once

#include "Uninstall/model/executor/MainExecutor.h"

#include <functional>
#include <memory>
#include <optional>

namespace uninstall {

/// Gives back what a piece of work left behind once the program comes to rest after it. The allocator
/// and the script engine keep what the work freed for the next work to take, and what they keep
/// is never taken back by itself: after each uninstall and put back the program would hold a little
/// more at rest. So `release` runs once on the main queue when the work has ended and no other began
/// for `quietSeconds`; new work before then puts it off to the end of that work. A program that does
/// nothing does not release again and again.
class RestRelease {
public:
    RestRelease(std::shared_ptr<MainExecutor> main, double quietSeconds, std::function<void()> release);
    ~RestRelease();
    RestRelease(const RestRelease&) = delete;
    RestRelease& operator=(const RestRelease&) = delete;

    /// Tells whether any work runs now; called on the main queue whenever that may have changed, as
    /// often as wanted.
    void update(bool working);

private:
    std::shared_ptr<MainExecutor> main_;
    double quietSeconds_;
    std::function<void()> release_;
    bool working_ = false;
    // Work has ended since the last release.
    bool owed_ = false;
    std::optional<TimerToken> timer_;
};

} // namespace uninstall
