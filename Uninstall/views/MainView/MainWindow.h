#pragma once

#include "Uninstall/model/fields/Area.h"
#include "Uninstall/model/fields/ModelValues.h"
#include "platform/plist/Plist.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// One tile of the main window's area column.
struct AreaTile {
    Area area = Area::apps;
    std::string title;
    std::string symbol;
    /// Work whose share cannot be told runs in the area.
    bool busy = false;

    friend bool operator==(const AreaTile&, const AreaTile&) = default;
};

/// The title of an area, the same on its tile and in the header.
std::string areaTitle(Area area);

/// The tiles in the order of `Area`: the Extensions tile only while a browser extension is known, the
/// Leftovers tile busy until the search for leftovers of removed apps has answered.
std::vector<AreaTile> areaTiles(bool leftoversAnswered, bool extensionsKnown);
/// Whether the extensions' tile shows: while any extension is known, and while its area is the one shown
/// (the result of removing the last ones).
bool extensionsTileShown(const UninstallModel& model);

/// What the header's count line reads, gathered from the model.
struct HeaderFacts {
    Area area = Area::apps;
    /// The area shows its result screen.
    bool done = false;
    bool loading = false;
    std::int64_t shownApps = 0;
    /// The sizes of the leftovers found; nothing while the search runs.
    std::optional<std::vector<std::int64_t>> leftoverSizes = std::nullopt;
    bool updatesEnabled = false;
    /// Updates found besides macOS; nothing before the first finished check.
    std::optional<std::int64_t> updatesFound = std::nullopt;
    /// The journal kept from earlier starts is still being read: `runs` counts none of its runs.
    bool readingJournal = false;
    std::int64_t runs = 0;

    static HeaderFacts of(const UninstallModel& model);
};

/// The header's line under the area's title.
std::string countLine(const HeaderFacts& facts);

/// The number the count line counts, from which its digits roll: the apps shown, the leftovers found,
/// the updates found or the removals kept; 0 for a line that counts nothing.
double countValue(const HeaderFacts& facts);

/// The application's name in the header: the information file's "CFBundleDisplayName" when it is a
/// text, else "Uninstall".
std::string displayName(const std::optional<platform::PlistDictionary>& information);

/// "Uninstall is still moving 200 items. Quit anyway?", counting what the progress moves in all, 0
/// without progress.
std::string quitQuestion(const std::optional<Progress>& progress);
/// The same while items move; once nothing moves and the quit waits only for the journal to be saved
/// (`saving`), "Uninstall is still saving the record of what it moved. Quit anyway?".
std::string quitQuestion(const std::optional<Progress>& progress, bool working, bool saving);
/// The line under the quit question: left unanswered, the quit, or the Quit and Reopen the user asked
/// for (`reopens`), is carried out once nothing is owed.
std::string quitWaitLine(bool reopens);

} // namespace views
} // namespace uninstall
