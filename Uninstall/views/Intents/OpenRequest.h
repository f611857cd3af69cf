#pragma once

#include "Uninstall/views/Intents/AppIntents.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/wayin/WayIn.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace uninstall::views {

/// A shortcut asked for on the command line.
using Intent = std::variant<UninstallAppIntent, FindLeftoversIntent, RemoveLeftoversIntent>;

/// The switch that asks for an intent of this kind on the command line (Switches.def).
std::string_view intentSwitch(const Intent& intent);

/// What is handed to the application to open, from its command line or from a second start of it:
/// app files, by absolute path or "file" URL, URLs of its own scheme and shortcuts, each list in the
/// order given.
struct OpenRequest {
    std::vector<ItemPath> files;
    std::vector<WayIn> wayIns;
    std::vector<Intent> intents;

    bool empty() const { return files.empty() && wayIns.empty() && intents.empty(); }
    friend bool operator==(const OpenRequest&, const OpenRequest&) = default;
};

/// The longest message one start of the application sends another.
inline constexpr std::size_t longestOpenMessage = 64 * 1024;

/// The items of a command line (program path first) that are not the program's own switches
/// (`switches`) or their values; a shortcut's switch and its value are items.
std::vector<std::string> openedItems(const std::vector<std::string>& arguments);

/// Sorts the items: an absolute path or a "file" URL is a file, a URL that `WayIn::parse` reads is a
/// way in, a shortcut's switch is its intent (with the next item as its value, blank when it is the
/// last); anything else (another scheme, a malformed URL, a relative path, a text with a NUL) is dropped
/// without a word.
OpenRequest openRequest(const std::vector<std::string>& items);

/// The items as one message: each followed by a NUL, which no path or URL holds. Items holding a NUL
/// are left out.
std::string encodeOpenMessage(const std::vector<std::string>& items);
/// The items of a message; nothing for one longer than `longestOpenMessage`, not UTF-8 or not ended
/// by a NUL.
std::optional<std::vector<std::string>> decodeOpenMessage(std::string_view message);

} // namespace uninstall::views
