#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tessary::ui {

/// The text commands an item sends along the responder chain: to the item that has the keyboard focus,
/// else to the first of its parents that answers it.
enum class Responder { undo, redo, cut, copy, paste, selectAll };

/// The method by which an item answers a text command: "undo", "redo", "cut", "copy", "paste",
/// "selectAll".
std::string_view answeredBy(Responder command);

/// The item a text command goes to: the first of `chain` (the focus item, then its parents, nearest
/// first) for which `answers` is true; none when no item answers it.
template <typename Item, typename Answers>
std::optional<Item> responderFor(const std::vector<Item>& chain, Answers&& answers)
{
    for (const Item& item : chain)
        if (answers(item))
            return item;
    return std::nullopt;
}

/// What an item asks of a window.
enum class WindowCommand { minimize, close, find };

/// The window an item acts on: the key window only, or the key window and, when none is key, the
/// window whose menu was used.
enum class WhichWindow { key, keyOrEvent };

/// The window a command acts on: the key window; else, for `keyOrEvent`, the window of the event being
/// handled; none when there is neither.
template <typename Window>
Window* windowFor(WhichWindow which, Window* key, Window* event)
{
    if (key)
        return key;
    return which == WhichWindow::keyOrEvent ? event : nullptr;
}

/// A key equivalent as the Mac writes it: a key with Command, and Option or Shift besides. On this
/// desktop Control stands for Command.
struct KeyEquivalent {
    /// The key's character ("q", ",", "?", "1", "[") or the name of a key without one ("Backspace").
    std::string key;
    bool option = false;
    bool shift = false;

    /// One character with Command, as a menu item's key equivalent: an upper-case letter adds Shift.
    static KeyEquivalent command(std::string_view key);
    /// The same keys in Qt's portable text: "Ctrl+Q", "Ctrl+Shift+Z", "Ctrl+Alt+1".
    std::string portableText() const;

    friend bool operator==(const KeyEquivalent&, const KeyEquivalent&) = default;
};

/// One line of a menu.
struct MenuItem {
    struct Separator {
        friend bool operator==(Separator, Separator) = default;
    };
    struct OnWindow {
        WindowCommand command;
        WhichWindow window;
        friend bool operator==(OnWindow, OnWindow) = default;
    };
    using Action = std::function<void()>;

    std::string title;
    std::optional<KeyEquivalent> key{};
    std::variant<Separator, Action, Responder, OnWindow> does = Separator{};
    bool enabled = true;
    /// A toggle's mark; none for an item that is no toggle.
    std::optional<bool> checked{};

    static MenuItem separator() { return {}; }
    bool isSeparator() const { return std::holds_alternative<Separator>(does); }
};

/// The standard groups of a main menu's items, which commands are placed against.
enum class MenuGroup {
    appSettings,
    appTermination,
    newItem,
    saveItem,
    undoRedo,
    pasteboard,
    textEditing,
    window,
    help,
};

/// Items placed against a standard group: before it, after it (after whatever was placed after it
/// before), or in its place.
struct CommandGroup {
    enum class Placement { before, after, replacing };
    Placement placement;
    MenuGroup group;
    std::vector<MenuItem> items{};
};

/// A menu of the application's own, placed before the Window menu.
struct CommandMenu {
    std::string title;
    std::vector<MenuItem> items{};
};

/// What an application adds to its main menu: groups against the standard items, and menus of its own,
/// each in the order given.
struct Commands {
    std::vector<CommandGroup> groups{};
    std::vector<CommandMenu> menus{};
};

/// One menu of the main menu: its items in sections, each standard section tagged with its group.
struct Menu {
    enum class Role { app, file, edit, own, window, help };
    struct Section {
        MenuGroup group;
        /// How a section of commands was placed against `group`; none for the standard section itself.
        std::optional<CommandGroup::Placement> placed{};
        std::vector<MenuItem> items{};
    };

    std::string title;
    Role role;
    std::vector<Section> sections{};

    /// The items as drawn: the sections in order with a separator between two that hold items, and
    /// never a separator first, last or twice in a row.
    std::vector<MenuItem> items() const;
};

/// An application's main menu, as a value: its menus in order.
struct MainMenu {
    std::vector<Menu> menus;

    /// The same menu with the commands placed. A group against a standard group the menu lacks is
    /// left out.
    MainMenu with(const Commands& commands) const;
    /// The menus drawn: those with an item, in order.
    std::vector<Menu> shown() const;
};

} // namespace tessary::ui
