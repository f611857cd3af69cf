#pragma once

#include "platform/text/URL.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folderlens {

/// What the program does for one command line (its arguments without the program's path), as the
/// Mac's extension answers Finder:
///
///     --folders                  prints the folders it is asked about, one a line
///     --menu <kind> <path>...    prints the title of its menu item for that menu (0 the items' menu, 1
///                                a folder's, 2 the sidebar's, 3 the toolbar's) and selection, or nothing
///     --review <path>...         opens Uninstall at the selected app, as a click on the item does
///     --help                     prints the usage
///
/// Each may follow "--roots <folder>": the Mac is then the one laid out in that folder (an absolute
/// path), whose Applications folder and whose user's are the folders it asks about. What follows the
/// command (and the kind) is the selection, paths only: one that begins with "--", as a switch does, is
/// written from its folder ("./--x.app").
///
/// A relative path lies in `currentFolder`. Finder asks only about items inside the folders the
/// extension observes, at any depth: a selection holding an item outside them, an empty path, or a
/// relative one when there is no current folder (it was removed), counts as no selection. Any other
/// command line is a mistake: no command, one it does not know, a kind that is none, "--roots" without
/// an absolute folder, a switch after the command.
struct Command {
    /// What goes to the standard output.
    std::string printed;
    /// The URL to open; only ever one that Uninstall reads as the app's path.
    std::optional<platform::URL> opened;
    /// "--help" was given: the usage goes to the standard output.
    bool help = false;
    /// Why the command line cannot be followed; it goes to the standard error with the usage.
    std::optional<std::string> error;
    /// How the program ends: 0, or 1 for a menu without the item (for the file managers that decide by
    /// a command's status whether the item shows), or 2 for a command line it cannot follow.
    int status = 0;

    static Command run(const std::vector<std::string>& arguments, const std::string& home,
                       const std::optional<std::string>& currentFolder, const std::string& title);

    /// How the program is started and what each command does.
    static std::string usage(std::string_view program);

    friend bool operator==(const Command&, const Command&) = default;
};

} // namespace folderlens
