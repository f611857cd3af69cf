/*
 * Builds the standard menus in two forms. StandardMenus::make gives a finished menu with its
 * actions filled in. StandardMenus::scene gives a skeleton whose empty sections mark places for
 * commands, and StandardCommands::commands supplies the groups that MainMenu::with puts there.
 * Both forms share the small item builders, which pair a title and key with a direct action, a
 * responder command or a window command.
 */
#include "TessaryUI/StandardMenus/StandardMenus.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/MacCalls/MacCalls.h"

namespace tessary::ui {

namespace {

using Section = Menu::Section;
using Placement = CommandGroup::Placement;

// The item holds the Action alternative even when the function is empty, so isSeparator is false
// and the item is still drawn.
MenuItem acting(std::string title, std::string_view key, MenuItem::Action action)
{
    return {.title = std::move(title), .key = KeyEquivalent::command(key), .does = std::move(action)};
}

MenuItem responding(std::string title, std::string_view key, Responder responder)
{
    return {.title = std::move(title), .key = KeyEquivalent::command(key), .does = responder};
}

MenuItem onWindow(std::string title, std::string_view key, WindowCommand command, WhichWindow window)
{
    return {.title = std::move(title), .key = KeyEquivalent::command(key), .does = MenuItem::OnWindow{command, window}};
}

MenuItem quitItem(std::string_view name)
{
    // The live system calls are looked up when Quit is chosen, not when the menu is built.
    return acting(Copy::Menus::quit(name), "q", [] { MacCalls::live().quit(); });
}

std::vector<MenuItem> undoRedo()
{
    // The upper-case "Z" is what gives Redo its Shift, through KeyEquivalent::command.
    return {responding(Copy::Menus::undo(), "z", Responder::undo),
            responding(Copy::Menus::redo(), "Z", Responder::redo)};
}

std::vector<MenuItem> pasteboard()
{
    return {responding(Copy::Menus::cut(), "x", Responder::cut), responding(Copy::Menus::copy(), "c", Responder::copy),
            responding(Copy::Menus::paste(), "v", Responder::paste),
            responding(Copy::Menus::selectAll(), "a", Responder::selectAll)};
}

} // namespace

// Takes over both callbacks by moving them into their items, and copies the name into the title,
// so the caller's text need not outlive the call.
MainMenu StandardMenus::make(std::string_view name, std::function<void()> settings, std::function<void()> help)
{
    MainMenu menu;
    menu.menus.push_back(
        {.title = std::string(name),
         .role = Menu::Role::app,
         .sections = {
             {.group = MenuGroup::appSettings, .items = {acting(Copy::Menus::settings(), ",", std::move(settings))}},
             {.group = MenuGroup::appTermination, .items = {quitItem(name)}},
         }});
    menu.menus.push_back({.title = Copy::Menus::edit(),
                          .role = Menu::Role::edit,
                          .sections = {
                              {.group = MenuGroup::undoRedo, .items = undoRedo()},
                              {.group = MenuGroup::pasteboard, .items = pasteboard()},
                              {.group = MenuGroup::textEditing,
                               .items = {onWindow(Copy::Menus::find(), "f", WindowCommand::find, WhichWindow::key)}},
                          }});
    menu.menus.push_back(
        {.title = Copy::Menus::window(),
         .role = Menu::Role::window,
         .sections = {{.group = MenuGroup::window,
                       .items = {
                           onWindow(Copy::Menus::minimize(), "m", WindowCommand::minimize, WhichWindow::key),
                           onWindow(Copy::Menus::close(), "w", WindowCommand::close, WhichWindow::key),
                       }}}});
    // An empty help function leaves the whole menu out, rather than showing an item that does
    // nothing.
    if (help)
        menu.menus.push_back({.title = Copy::Menus::help(),
                              .role = Menu::Role::help,
                              .sections = {{.group = MenuGroup::help,
                                            .items = {acting(Copy::Menus::helpFor(name), "?", std::move(help))}}}});
    return menu;
}

// Sections without items are still needed here: MainMenu::with drops a group whose standard
// section it cannot find, so removing one would lose the commands meant for it.
MainMenu StandardMenus::scene(std::string_view name)
{
    MainMenu menu;
    menu.menus.push_back({.title = std::string(name),
                          .role = Menu::Role::app,
                          .sections = {
                              {.group = MenuGroup::appSettings},
                              {.group = MenuGroup::appTermination, .items = {quitItem(name)}},
                          }});
    // With both sections empty, MainMenu::shown leaves this menu out until commands fill it;
    // StandardCommands does so by putting Close in the place of Save.
    menu.menus.push_back({.title = "File",
                          .role = Menu::Role::file,
                          .sections = {{.group = MenuGroup::newItem}, {.group = MenuGroup::saveItem}}});
    menu.menus.push_back({.title = Copy::Menus::edit(),
                          .role = Menu::Role::edit,
                          .sections = {
                              {.group = MenuGroup::undoRedo, .items = undoRedo()},
                              {.group = MenuGroup::pasteboard, .items = pasteboard()},
                              {.group = MenuGroup::textEditing},
                          }});
    // Close is not among these items because StandardCommands brings it to the File menu; adding
    // it here too would show it twice with the same key.
    menu.menus.push_back(
        {.title = Copy::Menus::window(),
         .role = Menu::Role::window,
         .sections = {{.group = MenuGroup::window,
                       .items = {onWindow(Copy::Menus::minimize(), "m", WindowCommand::minimize, WhichWindow::key)}}}});
    return menu;
}

// Placed on the scene's menu, these groups give Settings, separator, Quit in the application menu,
// Close under File, and Find after a separator at the end of Edit. Settings is copied, not moved,
// so the commands can be made again from the same value. The window items use keyOrEvent, so they
// also reach the window whose menu was used when no window is key.
Commands StandardCommands::commands() const
{
    return {.groups = {
                {.placement = Placement::replacing,
                 .group = MenuGroup::appSettings,
                 .items = {acting(Copy::Menus::settings(), ",", settings)}},
                {.placement = Placement::replacing, .group = MenuGroup::appTermination, .items = {quitItem(name)}},
                {.placement = Placement::after,
                 .group = MenuGroup::textEditing,
                 .items = {onWindow(Copy::Menus::find(), "f", WindowCommand::find, WhichWindow::keyOrEvent)}},
                {.placement = Placement::replacing,
                 .group = MenuGroup::saveItem,
                 .items = {onWindow(Copy::Menus::close(), "w", WindowCommand::close, WhichWindow::keyOrEvent)}},
            }};
}

} // namespace tessary::ui
