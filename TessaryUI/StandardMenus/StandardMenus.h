#pragma once

#include "TessaryUI/StandardMenus/MainMenu.h"

#include <functional>
#include <string>
#include <string_view>

namespace tessary::ui {

/// The small main menu every application of the family has: an application menu with Settings and Quit,
/// an Edit menu with the text commands and Find, a Window menu, and a Help menu when the application
/// has help. Quit goes through the live system calls; Find posts the Find request for the key window.
namespace StandardMenus {

/// The whole menu of an application that keeps its own: three menus, four with a help action.
MainMenu make(std::string_view name, std::function<void()> settings, std::function<void()> help = {});

/// The menu a window of a scene starts from before its commands are placed: Quit, the File menu's empty
/// New and Save groups, the text commands without Find, and Minimize.
MainMenu scene(std::string_view name);

} // namespace StandardMenus

/// The standard menus' commands for a scene: Settings and Quit in the places of the scene's own, Find after
/// the text commands and Close in the place of Save; Find and Close act on the key window, else on the
/// window whose menu was used.
struct StandardCommands {
    /// The application's name, shown in "Quit".
    std::string name;
    std::function<void()> settings;

    Commands commands() const;
};

} // namespace tessary::ui
