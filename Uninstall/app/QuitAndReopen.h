#pragma once

#include <functional>
#include <utility>

namespace uninstall::app {

/// Quit and Reopen, which the Full Disk Access sheet offers. Main thread only.
///
/// The new copy starts only once this one is sure to quit: only a quit the rule allows lets go of the
/// one-copy lock and starts it. A quit the rule refuses (a move runs, the journal's save is owed) puts the
/// quit question up, and the reopen waits: Quit Anyway quits and starts the new copy, as asked, and so
/// does the quit going on by itself once nothing is owed; Keep Going drops it, and a later quit is a
/// plain quit.
class QuitAndReopen {
public:
    struct Steps {
        /// The quit rule: false when the quit is refused (a move runs), and the quit question shows.
        std::function<bool()> mayQuit;
        /// This copy stops answering later starts, so that the new one becomes the one copy.
        std::function<void()> stopAnswering;
        /// Starts the new copy with this one's arguments; false when it cannot start.
        std::function<bool()> startNew;
        std::function<void()> quit;
        /// Told whenever a reopen starts or stops waiting; may be empty.
        std::function<void(bool)> waits = {};
    };

    explicit QuitAndReopen(Steps steps) : steps_(std::move(steps)) {}

    /// The sheet's button: quits and starts the new copy when the rule allows it, and answers true; else
    /// the reopen waits on the quit question, and the answer is false.
    [[nodiscard]] bool request();
    /// The user kept going: a reopen that waited is dropped.
    void questionGone() { setWaiting(false); }
    /// Quit Anyway, once the move has stopped: the new copy that waited starts, then this one quits.
    void quitAnyway();
    /// The quit goes on by itself (the move or the save a quit waited for is done): the new copy that
    /// waited starts before this one quits; nothing happens when none waits.
    void quitting();
    /// Whether a refused reopen waits on the quit question.
    bool waiting() const { return waiting_; }

private:
    void reopen();
    void setWaiting(bool waiting);

    Steps steps_;
    bool waiting_ = false;
};

} // namespace uninstall::app
