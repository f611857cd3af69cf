#pragma once

#include "TessaryUI/StandardMenus/MainMenu.h"
#include "Uninstall/model/fields/Area.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace uninstall {

class UninstallModel;

namespace views {

/// What the menu commands' enabled states and marks read of the model, and nothing else: the menu is
/// made again only when one of these changes.
struct CommandFacts {
    Area area = Area::apps;
    bool canUninstall = false;
    /// There is a last removal to put back.
    bool canPutBack = false;
    bool working = false;
    bool canGoBack = false;
    bool showApple = false;
    /// A browser extension is known, so the Extensions tile shows.
    bool extensionsKnown = false;
    /// A modal sheet or question covers the window's content (the Full Disk Access sheet, a counted
    /// confirmation, the message alert, the quit question): every command that acts on the content is
    /// off until it goes, so that no key acts on what the user cannot see.
    bool sheetShown = false;

    /// The facts of the model; `otherSheet` is a sheet the window shows that the model does not know of.
    static CommandFacts of(const UninstallModel& model, bool otherSheet = false);
    friend bool operator==(const CommandFacts&, const CommandFacts&) = default;
};

/// The Go menu's digit for an area: its tile's place among the tiles shown, so that the digit the
/// column of tiles shows and the menu's are one key; none for an area without a tile.
std::optional<int> goDigit(Area area, bool extensionsKnown);

/// The menu-bar commands of the application over its one model: Uninstall in the File menu, Put Back
/// Last Removal in place of Undo and Redo, Find and the ticks after the text commands, the List and Go
/// menus, and Remove Uninstall after Settings. Every item calls one model operation. While a sheet is up
/// they are all off; the standard menus' Settings, Hide, Quit, the text commands and the window's own
/// Minimize and Close still act.
class UninstallCommands {
public:
    /// `find` posts the Find request for the key window, after the commands have shown the apps;
    /// `acted` runs first whenever an item acts, so that the window lets go of what stood over the
    /// content the item changes (a popover).
    UninstallCommands(std::shared_ptr<UninstallModel> model, std::function<void()> find,
                      std::function<void()> acted = {});

    tessary::ui::Commands commands(const CommandFacts& facts) const;
    /// The application's whole main menu: the standard menus of a window named `name` with Settings,
    /// Quit and Close, and the commands placed on them. The application's Find stands in for the
    /// standard one and keeps its key.
    tessary::ui::MainMenu menu(std::string_view name, std::function<void()> settings, const CommandFacts& facts) const;

private:
    std::weak_ptr<UninstallModel> model_;
    std::function<void()> find_;
    std::function<void()> acted_;
};

} // namespace views
} // namespace uninstall
