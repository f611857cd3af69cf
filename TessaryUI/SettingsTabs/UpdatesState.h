#pragma once

#include <functional>
#include <string>

namespace tessary::ui {

/// What the Updates row of the General tab offers for the application's own updates.
struct UpdatesState {
    /// The application's own update framework is set up in this build.
    bool configured = false;
    /// A check for updates may start now.
    bool canCheck = false;
    /// Starts a check the user asked for.
    std::function<void()> check;

    /// The row's second line: "Checks once a day and asks before installing." when configured, else
    /// "Updates aren't set up in this build yet.".
    std::string detail() const;
};

} // namespace tessary::ui
