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

/// An item a later start cannot hand to the copy that runs, and why.
struct LeftItem {
    enum class Why {
        /// The running copy reads UTF-8 only; a shortcut's switch goes with its value.
        notUTF8,
        /// Longer than a message may be, alone or with its shortcut's switch.
        tooLong,
    };
    std::string item;
    Why why;
    friend bool operator==(const LeftItem&, const LeftItem&) = default;
};

/// What a later start hands over: messages that `decodeOpenMessage` reads, in the items' order, and
/// the items that none can carry.
struct OpenMessages {
    /// Never empty: with nothing to carry, one empty message still asks whether a copy runs.
    std::vector<std::vector<std::string>> messages;
    std::vector<LeftItem> left;
};
/// Splits the items into messages within `longestOpenMessage` each, a shortcut's switch in the same
/// message as its value, so the running copy opens what the items ask, in their order.
OpenMessages openMessages(const std::vector<std::string>& items);

/// Says, for the user's terminal, that the item was not handed over and why; bytes that are not UTF-8
/// are written "\xFF".
std::string leftText(const LeftItem& left);

} // namespace uninstall::views
