#pragma once

#include "TessaryUI/ListPieces/SelectableList.h"
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/catalog/AppSource.h"
#include "UninstallCore/removal/Protection.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// One entry of the Show menu: the apps of one source, of one maker, every app, or those not opened
/// lately.
struct ShowChoice {
    enum class Case : std::uint8_t { source, maker, all, lately };

    Case kind = Case::all;
    /// The payload of `source`; `other` for the other cases.
    AppSource source = AppSource::other;
    /// The payload of `maker`, a maker id as `AppList::makerCounts` gives it; empty otherwise.
    std::string maker = {};

    static ShowChoice of(AppSource source) { return {.kind = Case::source, .source = source}; }
    static ShowChoice ofMaker(std::string id) { return {.kind = Case::maker, .maker = std::move(id)}; }
    static ShowChoice all() { return {}; }
    static ShowChoice lately() { return {.kind = Case::lately}; }

    /// The list's group the choice shows.
    AppList::Group group() const;
    /// The choice that reads a group: `ticked` and `copies` read as every app.
    static ShowChoice reading(const AppList::Group& group);

    /// A text that names the choice for the menu's view: "all", "lately", "source:<case>",
    /// "maker:<id>".
    std::string id() const;
    /// The choice an `id` names; nothing for any other text.
    static std::optional<ShowChoice> named(std::string_view id);

    friend bool operator==(const ShowChoice&, const ShowChoice&) = default;
    /// The case, then the payload (a source by its raw text).
    std::size_t hash() const;
};

struct ShowEntry {
    ShowChoice choice;
    std::string label;
    friend bool operator==(const ShowEntry&, const ShowEntry&) = default;
};

/// A section of the Show menu, under its heading when it has one.
struct ShowSection {
    std::optional<std::string> heading = std::nullopt;
    std::vector<ShowEntry> entries = {};
    friend bool operator==(const ShowSection&, const ShowSection&) = default;
};

/// The Show menu's sections: every app and those not opened lately; "From" with each source of the
/// list's base rows but browser extensions; "Maker" with each maker of `makerCounts`. A section without
/// entries is left out.
std::vector<ShowSection> showSections(const AppList& list);

/// A choice's label: "All Apps", "Not Opened Lately (3)", a source's name with its count over every
/// row but Apple's (hidden apps counted), a maker's name with its count, or the bare id of a maker
/// the list has no entry for.
std::string showLabel(const ShowChoice& choice, const AppList& list);

/// The Sort menu's entries in declaration order, each with its label.
std::vector<std::pair<AppList::Sort, std::string>> sortEntries();

/// What the sidebar's body shows: the first load's pulse, the placeholder of an empty list, or the list.
enum class SidebarBody : std::uint8_t { loading, nothingToShow, list };
SidebarBody sidebarBody(bool loading, std::size_t rows, std::size_t shownRows);

/// The line over the list while apps are ticked.
struct TickLine {
    /// "2 ticked".
    std::string count = {};
    /// "Tick All Shown" is offered: the list shows a group other than every app.
    bool tickAllShown = false;
    friend bool operator==(const TickLine&, const TickLine&) = default;
};
/// Nothing while no app is ticked.
std::optional<TickLine> tickLine(const AppList& list);

/// The protection rules as the model applies them now.
Protection protectionOf(const UninstallModel& model);

/// A path may be ticked when a row of the list has it and protection allows that row.
bool tickable(const AppList& list, const Protection& protection, const ItemPath& path);

// The user's writes to the list. Each ends with the list pruned and published.

/// The find field's text: the list narrows at once.
void writeSearch(UninstallModel& model, std::string text);
void writeShow(UninstallModel& model, const ShowChoice& choice);
void writeSort(UninstallModel& model, AppList::Sort sort);
/// The placeholder's Clear Search: the search empties, then every app shows, in two writes.
void clearSearch(UninstallModel& model);

/// The list's keyboard wrote a new tick selection: it is stored and published, the list pruned and
/// published again, and a cursor moved onto a row chooses that app.
void writeTicks(UninstallModel& model, AppList::Ticks next);

/// The row the list's keys stand on, which the list marks and tells assistive tools of: the chosen app
/// while the list shows it, wherever a click left it, else the tick selection's cursor; nothing while
/// the list shows neither.
std::optional<ItemPath> keyRow(const AppList& list, const std::optional<ItemPath>& selection);

/// A key pressed in the focused app list, with Shift and Command (Control off the Mac); true when the
/// list handled it. Escape unticks every app when some are ticked and is passed on otherwise; Return
/// only opens or closes the list of what will be removed; every other key starts from the chosen app,
/// and the first Up or Down while no shown app is chosen chooses the row under the cursor.
bool pressAppListKey(UninstallModel& model, tessary::ui::ListKey key, bool shift, bool command);

} // namespace views
} // namespace uninstall

template <>
struct std::hash<uninstall::views::ShowChoice> {
    std::size_t operator()(const uninstall::views::ShowChoice& choice) const noexcept { return choice.hash(); }
};
