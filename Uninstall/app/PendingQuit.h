#pragma once

#include "Uninstall/model/executor/MainExecutor.h"

#include <functional>
#include <memory>

namespace uninstall::app {

/// The quit rule and what a refused quit waits for. While a move or put back runs, or while the save of
/// a removal's run waits for the journal to be read, a quit is refused and the quit question shows (for
/// the save, only after `askAfter` seconds, and at once for a quit asked again). The quit is not dropped
/// for being refused: unless the user answers Keep Going, it goes on by itself once nothing is owed, and
/// every quit asked meanwhile is one more wish for the same quit. Main thread only.
class PendingQuit {
public:
    /// What the rule reads and does; every member is set.
    struct Work {
        /// A move or put back runs.
        std::function<bool()> working;
        /// The journal's save is owed.
        std::function<bool()> owesSave;
        /// Runs the function once the owed save is done (at once on the main queue when none is owed).
        std::function<void(std::function<void()>)> afterOwedSave;
        /// Runs the function on the main queue after every step that wrote whether a move runs, until
        /// the returned stop is called.
        std::function<std::function<void()>(std::function<void()>)> watchWork;
        /// Shows or hides the quit question.
        std::function<void(bool)> ask;
        /// Whether the question shows.
        std::function<bool()> asking;
        /// The system's quit, which asks the rule again.
        std::function<void()> quit;
    };

    PendingQuit(Work work, std::shared_ptr<MainExecutor> main, double askAfter);
    ~PendingQuit();
    PendingQuit(const PendingQuit&) = delete;
    PendingQuit& operator=(const PendingQuit&) = delete;

    /// The rule: true when the application may end now; otherwise the quit waits, as above.
    bool request();
    /// Keep Going: the quit asked for is dropped, and the question goes.
    void keepGoing();
    /// Quit Anyway: from now on every quit is allowed, and nothing waits any more.
    void quitAnyway();
    bool quitsAnyway() const { return anyway_; }
    /// A refused quit waits to go on by itself.
    bool wanted() const { return wanted_; }

    /// Called as a quit that waited goes on by itself, before the question goes.
    std::function<void()> onGoingOn;
    /// Called when the user drops the quit that waited.
    std::function<void()> onDropped;

private:
    void waitForWork();
    void waitForSave();
    void goOn();

    Work work_;
    std::shared_ptr<MainExecutor> main_;
    double askAfter_;
    bool anyway_ = false;
    bool wanted_ = false;
    bool waitsForSave_ = false;
    bool savingAsked_ = false;
    std::function<void()> stopWatching_;
    /// Shared with the jobs left on the main queue, which do nothing once this is gone.
    std::shared_ptr<PendingQuit*> self_ = std::make_shared<PendingQuit*>(this);
};

} // namespace uninstall::app
