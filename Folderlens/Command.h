#pragma once

#include "platform/text/URL.h"

#include <optional>
#include <string>
#include <vector>

namespace folderlens {

/// What the program does for one command line (its arguments without the program's path), as the
/// Mac's extension answers Finder:
///
///     --folders                  prints the folders it is asked about, one a line
///     --menu <kind> <path>...    prints the title of its menu item for that menu and selection, or nothing
///     --review <path>...         opens Uninstall at the selected app, as a click on the item does
///
/// Each may follow "--roots <folder>": the Mac is then the one laid out in that folder (an absolute
/// path), whose Applications folder and whose user's are the folders it asks about.
///
/// A relative path lies in `currentFolder`. Finder asks only about items inside the folders the
/// extension observes, at any depth: a selection holding an item outside them, an empty path, or a
/// relative one when there is no current folder (it was removed), counts as no selection. Any other
/// command line prints nothing and opens nothing.
struct Command {
    /// What goes to the standard output.
    std::string printed;
    /// The URL to open; only ever one that Uninstall reads as the app's path.
    std::optional<platform::URL> opened;

    static Command run(const std::vector<std::string>& arguments, const std::string& home,
                       const std::optional<std::string>& currentFolder, const std::string& title);

    friend bool operator==(const Command&, const Command&) = default;
};

} // namespace folderlens
