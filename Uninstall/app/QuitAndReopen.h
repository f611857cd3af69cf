#pragma once

#include <functional>

namespace uninstall::app {

/// The steps of Quit and Reopen, which the Full Disk Access sheet offers once the permission is granted.
struct QuitAndReopen {
    /// The quit rule: false when the quit is refused (a move runs), and then nothing else happens.
    std::function<bool()> mayQuit;
    /// This copy stops answering later starts, so that the new one becomes the one copy.
    std::function<void()> stopAnswering;
    /// Starts the new copy with this one's arguments; false when it cannot start.
    std::function<bool()> startNew;
    std::function<void()> quit;
};

/// Quits and starts a new copy, in that order of decisions: only a quit the rule allows lets go of the
/// one-copy lock and starts the new copy, so a refused quit leaves this copy as it was. True when this
/// copy quits.
bool quitAndReopen(const QuitAndReopen& steps);

} // namespace uninstall::app
