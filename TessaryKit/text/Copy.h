#pragma once

#include "TessaryKit/config/OwnerConfig.h"
#include "TessaryKit/permissions/Permission.h"
#include "TessaryKit/selection/TickState.h"
#include "TessaryKit/updates/ReleaseDay.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/StringTable.h"
#include "platform/text/FormatText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The texts the family kit gives every application of the family: the words of the settings window,
/// the permission steps, the shortcut field, ticks and their counts, progress and undo, the menu-bar
/// item, the search field, the standard menus, key names and the diagnostics sheet. Each has a key
/// and an English default (Copy.def); the kit's string table for the user's language gives the text,
/// and the default stands for whatever the table lacks.
namespace tessary::Copy {

/// The kinds of values a text takes: a whole number ("%lld") or a text ("%@").
using Count = std::int64_t;
using Text = std::string_view;

/// The kit's resource bundle, which holds the string tables.
const platform::ResourceBundle& bundle();
/// The kit's string tables in the user's languages, read once from `bundle` on first use.
const platform::StringTable& strings();

/// The text under the key, the English default where the tables have none or one that takes other
/// values, with the values put in.
std::string text(std::string_view key, std::string_view english, std::span<const platform::format::Value> values = {});

/// One kit text; calling it with its values gives the text in the user's language.
template <typename... Values>
using KitText = platform::format::TableText<&text, Values...>;

/// A kit text as a row of the list of all of them.
using KitTextEntry = platform::format::TableRow;

} // namespace tessary::Copy

#define KIT_TEXT(group, name, key, english, ...)                                                                       \
    namespace tessary::group {                                                                                         \
    inline constexpr ::tessary::Copy::KitText<__VA_ARGS__> name{key, english};                                         \
    }
#include "TessaryKit/text/Copy.def"
#undef KIT_TEXT

namespace tessary::Copy {

/// Every kit text, in the order of Copy.def.
inline constexpr KitTextEntry allTexts[] = {
#define KIT_TEXT(group, name, key, english, ...) {key, english, ::tessary::group::name.kinds},
#include "TessaryKit/text/Copy.def"
#undef KIT_TEXT
};

/// The texts joined as a list in the formatting locale: "A, B, and C" in English. Not from the tables.
std::string list(std::span<const std::string> items);

/// "Ticked", "Not ticked", "Some ticked".
std::string tickState(TickState state);

/// The short name of a permission: "Full Disk Access"; for a permission without a text of its own,
/// the last label of its pane, not translated, or its id when the pane is empty.
std::string permissionName(const ::tessary::Permission& permission);

/// The name of a named key by its virtual key code (36 is "Return"); nothing for any other code.
std::optional<std::string> keyName(std::uint16_t code);

/// The subject of the support mail: the product's name and " support". Not localised.
std::string supportSubject(const Product& product);

/// The maker's name on the About tab. Not localised.
inline constexpr std::string_view makerName = "Kelvarine LLC";

namespace Updates {
/// "Released January 1, 1970": the day as a long date in the formatting locale, whatever the time zone.
std::string released(ReleaseDay day);
} // namespace Updates

namespace Permission {
/// "Go to System Settings > Privacy & Security > Accessibility.": the pane's path joined with " > ".
std::string goTo(std::span<const std::string> pane);
} // namespace Permission

namespace Shortcuts {
/// "Also set for A and B.": whatever already uses the same keys, joined as a list.
std::string sameAs(std::span<const std::string> names);
} // namespace Shortcuts

namespace Ticks {
/// "2 of 5 ticked", or with a size "2 of 5 ticked, 1.5 MB".
std::string tally(Count ticked, Count total, std::optional<std::string_view> size = std::nullopt);
} // namespace Ticks

namespace Flow {
/// "40% done".
std::string busy(std::int64_t percent);
} // namespace Flow

namespace MenuBar {
/// The menu-bar item's name while it is paused, or while it needs attention.
std::string status(std::string_view name, bool isPaused);
} // namespace MenuBar

namespace Find {
/// "10 shown" when every row is shown (also none of none), else "3 of 10 shown".
std::string shown(Count shown, Count total);
} // namespace Find

} // namespace tessary::Copy
