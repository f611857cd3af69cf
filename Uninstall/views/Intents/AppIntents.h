#pragma once

#include "Uninstall/views/Intents/WayInInbox.h"

#include <array>
#include <string>
#include <string_view>

namespace uninstall::views {

// The actions the system's shortcuts offer: the desktop entry's actions and the program's switches run
// them. Each hands its work to the inbox, as a URL does, and answers at once, before any of that work
// has run.

/// Chooses the app of that name in the apps area, where its files are found and its uninstall offered.
struct UninstallAppIntent {
    static constexpr std::string_view title = "Uninstall an App";
    static constexpr std::string_view parameterTitle = "App name";
    static constexpr bool openAppWhenRun = true;
    std::string appName;
    void perform(WayInInbox& inbox) const;
    friend bool operator==(const UninstallAppIntent&, const UninstallAppIntent&) = default;
};

/// Shows the leftovers area.
struct FindLeftoversIntent {
    static constexpr std::string_view title = "Find Leftovers";
    static constexpr bool openAppWhenRun = true;
    void perform(WayInInbox& inbox) const;
    friend bool operator==(const FindLeftoversIntent&, const FindLeftoversIntent&) = default;
};

/// Shows the apps area, then asks to remove the sure leftovers once they are known.
struct RemoveLeftoversIntent {
    static constexpr std::string_view title = "Remove Leftovers of Deleted Apps";
    static constexpr bool openAppWhenRun = true;
    void perform(WayInInbox& inbox) const;
    friend bool operator==(const RemoveLeftoversIntent&, const RemoveLeftoversIntent&) = default;
};

/// One shortcut: a phrase of a literal and then the application's name.
struct AppShortcut {
    std::string_view intent;
    std::string_view phrase;
    std::string_view shortTitle;
    std::string_view systemImage;
    friend bool operator==(const AppShortcut&, const AppShortcut&) = default;
};

inline constexpr std::array<AppShortcut, 3> appShortcuts{{
    {.intent = UninstallAppIntent::title,
     .phrase = "Uninstall an app with ",
     .shortTitle = "Uninstall an App",
     .systemImage = "xmark.app"},
    {.intent = FindLeftoversIntent::title,
     .phrase = "Find leftovers with ",
     .shortTitle = "Find Leftovers",
     .systemImage = "shippingbox"},
    {.intent = RemoveLeftoversIntent::title,
     .phrase = "Remove leftovers of deleted apps with ",
     .shortTitle = "Remove Leftovers",
     .systemImage = "trash"},
}};

} // namespace uninstall::views
