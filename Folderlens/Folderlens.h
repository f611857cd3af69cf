#pragma once

#include "platform/text/URL.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace folderlens {

/// The menus a file manager asks for, numbered as the Mac numbers them.
enum class MenuKind { itemsMenu = 0, containerMenu = 1, sidebarMenu = 2, toolbarMenu = 3 };

/// The file manager's side: which folders it asks about and what the user selected there.
class FinderSyncController {
public:
    virtual ~FinderSyncController() = default;
    /// The folders whose items the file manager asks about.
    virtual void setDirectoryURLs(std::vector<platform::URL> folders) = 0;
    /// The items selected now, as file URLs; nothing when no selection is known.
    virtual std::optional<std::vector<platform::URL>> selectedItemURLs() const = 0;
};

/// Adds "Review Its Files in Uninstall" to the file manager's menu for one selected app in the
/// Applications folders, and opens Uninstall at that app by a URL of its scheme. Keeps no state: each
/// call reads the selection of that moment.
class Folderlens {
public:
    /// The menu item's key in the program's string table.
    static constexpr const char* commandKey = "finder.command";
    static constexpr const char* commandEnglish = "Review Its Files in Uninstall";

    /// Tells the controller to ask about the Applications folders of the disk's top (/Applications on
    /// the Mac itself, the same folder of a Mac laid out in a folder) and of the home folder.
    Folderlens(std::shared_ptr<FinderSyncController> controller, const std::string& home, std::string title,
               std::function<void(const platform::URL& url)> open, const std::string& top = "/");

    /// The title of the menu's one item: for the items' menu only, when exactly one item is selected,
    /// its extension is exactly "app" and `reviewURL` carries its path; nothing otherwise.
    std::optional<std::string> menu(MenuKind kind) const;
    /// The item's action: opens Uninstall at the first selected item; nothing without a selection.
    void review() const;

    /// The way in of `uninstall::WayIn::path` for the path (harrowly-uninstall://app?path=<path>);
    /// nothing for a path that is not absolute or that Uninstall would not read back from it as the
    /// same path (one that is not UTF-8, holds a NUL or a "." or ".." part, or is too long).
    static std::optional<platform::URL> reviewURL(const std::string& path);

private:
    std::shared_ptr<FinderSyncController> controller_;
    std::string title_;
    std::function<void(const platform::URL& url)> open_;
};

} // namespace folderlens
