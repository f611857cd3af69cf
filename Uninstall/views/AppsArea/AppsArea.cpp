/*
 * Builds what the sidebar of apps shows and carries the user's input back to the model. Show menu
 * choices convert to and from list groups and text ids, and take the counts in their labels from
 * the list. Writes share one pattern: copy the model's list, change the copy, publish it. A key
 * press works on a copy of the tick selection instead, which storeTicks puts back into the list
 * before the chosen app follows the cursor.
 */
#include "Uninstall/views/AppsArea/AppsArea.h"

#include "TessaryKit/text/Copy.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/words/Words.h"
#include "platform/base/Hashing.h"

#include <algorithm>
#include <unordered_set>

namespace uninstall::views {

namespace {

// id() writes these prefixes and named() strips them, so both must use the same text.
constexpr std::string_view sourcePrefix = "source:";
constexpr std::string_view makerPrefix = "maker:";

std::string withCount(std::string_view name, std::int64_t count) { return Words::show::withCount(name, count); }

// Rows of the source over every row, hidden ones too, but Apple's.
std::int64_t sourceCount(const AppList& list, AppSource source)
{
    return std::ranges::count_if(
        list.rows(), [&](const AppRow& row) { return !row.identity.isApple() && row.identity.source == source; });
}

std::string makerLabel(const std::string& id, const std::vector<AppList::MakerCount>& makers)
{
    // Of two entries with one id the first wins.
    const auto entry = std::ranges::find(makers, id, &AppList::MakerCount::id);
    return entry == makers.end() ? id : withCount(entry->name, entry->count);
}

std::string labelOf(const ShowChoice& choice, const AppList& list, const std::vector<AppList::MakerCount>& makers)
{
    switch (choice.kind) {
    case ShowChoice::Case::all:
        return Words::show::all();
    case ShowChoice::Case::lately:
        return withCount(Words::show::lately(), list.notOpenedCount());
    case ShowChoice::Case::source:
        return withCount(Words::source(choice.source), sourceCount(list, choice.source));
    case ShowChoice::Case::maker:
        return makerLabel(choice.maker, makers);
    }
    return {};
}

void publishPruned(UninstallModel& model, AppList next)
{
    next.prune();
    model.publishList(std::move(next));
}

} // namespace

AppList::Group ShowChoice::group() const
{
    switch (kind) {
    case Case::source:
        return AppList::Group::source(source);
    case Case::maker:
        return AppList::Group::maker(maker);
    case Case::all:
        return AppList::Group::all();
    case Case::lately:
        return AppList::Group::notOpenedLately();
    }
    return AppList::Group::all();
}

ShowChoice ShowChoice::reading(const AppList::Group& group)
{
    // The way back is not exact: a ticked or copies group reads as every app, and group() on that
    // choice gives the group of all apps.
    switch (group.kind()) {
    case AppList::Group::Case::source:
        // The payload is read unchecked, here and for the maker below, on the strength of the
        // group's kind.
        return of(*group.sourceValue());
    case AppList::Group::Case::maker:
        return ofMaker(*group.makerKey());
    case AppList::Group::Case::notOpenedLately:
        return lately();
    case AppList::Group::Case::all:
    case AppList::Group::Case::ticked:
    case AppList::Group::Case::copies:
        return all();
    }
    return all();
}

std::string ShowChoice::id() const
{
    switch (kind) {
    case Case::source:
        return std::string(sourcePrefix) + std::string(rawValue(source));
    case Case::maker:
        return std::string(makerPrefix) + maker;
    case Case::all:
        return "all";
    case Case::lately:
        return "lately";
    }
    return "all";
}

std::optional<ShowChoice> ShowChoice::named(std::string_view id)
{
    if (id == "all")
        return all();
    if (id == "lately")
        return lately();
    if (id.starts_with(sourcePrefix)) {
        // A source name that is not known gives nothing, rather than falling back to `other`.
        if (const auto source = appSourceNamed(id.substr(sourcePrefix.size())))
            return of(*source);
        return std::nullopt;
    }
    // Whatever follows the prefix is taken as the id, without a look at the list and even when it
    // is empty. A maker the list lacks is then labelled with its bare id.
    if (id.starts_with(makerPrefix))
        return ofMaker(std::string(id.substr(makerPrefix.size())));
    return std::nullopt;
}

std::size_t ShowChoice::hash() const
{
    std::size_t seed = 0;
    platform::hashCombine(seed, static_cast<int>(kind));
    // Only the payload that belongs to the case is mixed in. Equal choices still hash alike, since
    // equality compares every field.
    if (kind == Case::source)
        platform::hashCombine(seed, rawValue(source));
    else if (kind == Case::maker)
        platform::hashCombine(seed, maker);
    return seed;
}

std::vector<ShowSection> showSections(const AppList& list)
{
    // Counted once here and shared by the labels and the Maker section.
    const auto makers = list.makerCounts();
    const auto entry = [&](ShowChoice choice) {
        // The label must be made before the choice is moved into the entry; afterwards the maker
        // id would be read from a moved-from string.
        std::string label = labelOf(choice, list, makers);
        return ShowEntry{.choice = std::move(choice), .label = std::move(label)};
    };
    std::vector<ShowSection> sections;
    sections.push_back({.heading = std::nullopt, .entries = {entry(ShowChoice::all()), entry(ShowChoice::lately())}});
    ShowSection from{.heading = Words::show::from()};
    for (const AppSource source : list.sources())
        if (source != AppSource::browserExtension)
            from.entries.push_back(entry(ShowChoice::of(source)));
    ShowSection maker{.heading = Words::show::maker()};
    for (const auto& count : makers)
        maker.entries.push_back({.choice = ShowChoice::ofMaker(count.id), .label = withCount(count.name, count.count)});
    // A section with nothing to choose is left out whole: the menu would still draw the divider before it.
    for (ShowSection* section : {&from, &maker})
        if (!section->entries.empty())
            sections.push_back(std::move(*section));
    return sections;
}

std::string showLabel(const ShowChoice& choice, const AppList& list)
{
    // Only a maker's label reads the maker counts, so they are not worked out for other choices.
    return labelOf(choice, list,
                   choice.kind == ShowChoice::Case::maker ? list.makerCounts() : std::vector<AppList::MakerCount>{});
}

std::vector<std::pair<AppList::Sort, std::string>> sortEntries()
{
    std::vector<std::pair<AppList::Sort, std::string>> entries;
    for (const AppList::Sort sort : AppList::allSorts)
        entries.emplace_back(sort, Words::sort(sort));
    return entries;
}

SidebarBody sidebarBody(bool loading, std::size_t rows, std::size_t shownRows)
{
    // The pulse is for a load with no rows yet. A reload with 40 rows keeps the list on screen, or
    // shows the placeholder if the search leaves 0 of them.
    if (loading && rows == 0)
        return SidebarBody::loading;
    return shownRows == 0 ? SidebarBody::nothingToShow : SidebarBody::list;
}

std::optional<TickLine> tickLine(const AppList& list)
{
    if (list.tickedPaths().empty())
        return std::nullopt;
    return TickLine{.count = Words::list::tickedCount(static_cast<std::int64_t>(list.tickedPaths().size())),
                    .tickAllShown = list.group().kind() != AppList::Group::Case::all};
}

Protection protectionOf(const UninstallModel& model) { return model.protection(); }

bool tickable(const AppList& list, const Protection& protection, const ItemPath& path)
{
    const auto& rows = list.rows();
    const auto row = std::ranges::find(rows, path, &AppRow::id);
    // The end check must come first, as it guards the dereference; a path the list does not have
    // is not tickable.
    return row != rows.end() && !protection.refusalFor(row->identity);
}

// The list's setters prune it already: the written list is published as it stands.
void writeSearch(UninstallModel& model, std::string text)
{
    AppList next = model.list();
    next.setSearch(std::move(text));
    model.publishList(std::move(next));
}

void writeShow(UninstallModel& model, const ShowChoice& choice)
{
    AppList next = model.list();
    next.setGroup(choice.group());
    model.publishList(std::move(next));
}

void writeSort(UninstallModel& model, AppList::Sort sort)
{
    AppList next = model.list();
    next.setSort(sort);
    model.publishList(std::move(next));
}

void clearSearch(UninstallModel& model)
{
    // Each write copies the list the model holds at that moment, so the second one keeps the
    // emptied search of the first.
    writeSearch(model, "");
    writeShow(model, ShowChoice::all());
}

namespace {

// Stores ticks whose cursor stood at `before` when the key came.
void storeTicks(UninstallModel& model, AppList::Ticks next, const std::optional<ItemPath>& before)
{
    // The cursor is compared and copied out before `next` is moved into the list below.
    const bool cursorMoved = next.current() != before;
    const auto cursor = next.current();
    AppList stored = model.list();
    stored.ticks() = std::move(next);
    // Passed as a copy, because `stored` is still needed for the pruned write that follows.
    model.publishList(stored);
    publishPruned(model, std::move(stored));
    // A cursor that stayed put, or that is now on no row, leaves the chosen app as it was.
    if (cursorMoved && cursor)
        model.selection.set(*cursor);
}

} // namespace

void writeTicks(UninstallModel& model, AppList::Ticks next)
{
    // Read before storing, which replaces the model's ticks and with them the old cursor.
    const auto before = model.list().ticks().current();
    storeTicks(model, std::move(next), before);
}

std::optional<ItemPath> keyRow(const AppList& list, const std::optional<ItemPath>& selection)
{
    const AppList::Ticks& ticks = list.ticks();
    // Being chosen is not enough: a choice that the search or group has filtered out gives way to
    // the cursor, which must be shown as well.
    if (selection && ticks.isShown(*selection))
        return selection;
    if (ticks.current() && ticks.isShown(*ticks.current()))
        return ticks.current();
    return std::nullopt;
}

bool pressAppListKey(UninstallModel& model, tessary::ui::ListKey key, bool shift, bool command)
{
    using tessary::ui::ListKey;
    if (key == ListKey::escape) {
        if (model.list().tickedPaths().empty())
            return false;
        model.clearTicks();
        return true;
    }
    // Keys work on this copy, so each return before storeTicks leaves the model's ticks unchanged.
    AppList::Ticks next = model.list().ticks();
    auto before = next.current();
    const auto row = keyRow(model.list(), model.selection());
    // This holds only when the chosen app is shown; otherwise keyRow gave the cursor's row or
    // nothing.
    if (row && row == model.selection()) {
        // Keys start from the chosen app, wherever a click left it.
        next.select(*row, false);
        // The move is measured from the chosen row, not the old cursor. Say the cursor was left on
        // A and a click chose B just below: Up goes to A, which against the old cursor would look
        // like no move, and the choice would stay on B.
        before = row;
    } else if (key == ListKey::up || key == ListKey::down) {
        // Entering the list: the first move chooses the row under the cursor.
        if (!row)
            return false;
        // The key is spent on choosing this row, so the cursor does not move on; the next Up or
        // Down does that.
        model.selection.set(*row);
        return true;
    }
    const Protection protection = protectionOf(model);
    const AppList& list = model.list();
    // The callback only notes Return; acting on it waits until the key handling is over.
    bool returned = false;
    tessary::ui::ListKeyActions<ItemPath> actions{
        .tickable = [&](const ItemPath& path) { return tickable(list, protection, path); },
        .onReturn = [&] { returned = true; },
        .onDelete = {},
        .onSpace = {},
    };
    const bool handled =
        tessary::ui::pressListKey(next, key, shift, command, tessary::ui::ListLayout::column(), actions);
    // Leaving here drops `next`, so Return stores no tick or cursor change.
    if (returned) {
        model.showRemoved.set(!model.showRemoved());
        return true;
    }
    // An unchanged selection is not published again, yet the key still counts as handled. When the
    // key is not handled, even the cursor's step to the chosen app is dropped.
    if (handled && next != model.list().ticks())
        storeTicks(model, std::move(next), before);
    return handled;
}

} // namespace uninstall::views
