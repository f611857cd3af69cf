/*
 * Answers what the app list shows by filtering row indices, sorting them and only then copying
 * rows or paths out. The view setters store their value and call `prune()`, which works out the
 * visible paths again and hands them to the tick selection. Rows sit in a block shared between
 * copies of a list, and code that changes a single row clones the block first when another holder
 * exists. Ticks decide what is shown in the ticked group alone, so the methods that click or
 * toggle ticks end in `pruneTicked()`.
 */
#include "UninstallCore/applist/AppList.h"

#include "UninstallCore/catalog/Maker.h"
#include "UninstallCore/identifiers/IDRules.h"
#include "platform/base/Hashing.h"
#include "platform/json/CaseNames.h"
#include "platform/text/Collation.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace uninstall {

using platform::Date;

namespace {

// clang-format off
constexpr auto sortNames = platform::caseNames<AppList::Sort>("Sort", {
#define APP_LIST_SORT(name, text) text,
#include "UninstallCore/applist/AppListSort.def"
#undef APP_LIST_SORT
});
// clang-format on
static_assert(sortNames.all() == AppList::allSorts);

// The search field's text without spaces and tabs at its ends (line breaks stay), folded.
std::string searchNeedle(std::string_view search)
{
    return IDRules::folded(platform::unicode::trimmed(search, platform::unicode::isBlank));
}

// Expects a needle that is already folded, since only the row's texts are folded here. Each text
// is searched by itself, so a needle cannot match across the end of a name and the start of an
// identifier. An empty needle would match every row.
bool finds(const AppRow& row, const std::string& needle)
{
    const AppIdentity& app = row.identity;
    auto has = [&](std::string_view text) { return IDRules::folded(text).find(needle) != std::string::npos; };
    return has(row.shownName()) || has(app.name) || has(app.bundleID) || has(Maker::name(app).value_or("")) ||
           has(app.signature.teamID.value_or(""));
}

} // namespace

// MARK: Group and MakerCount

AppList::Group AppList::Group::source(AppSource source)
{
    Group group(Case::source);
    group.source_ = source;
    return group;
}

AppList::Group AppList::Group::maker(std::string key)
{
    Group group(Case::maker);
    group.maker_ = std::move(key);
    return group;
}

std::optional<AppSource> AppList::Group::sourceValue() const
{
    return case_ == Case::source ? std::optional(source_) : std::nullopt;
}

const std::string* AppList::Group::makerKey() const { return case_ == Case::maker ? &maker_ : nullptr; }

// Only the payload that belongs to the case is mixed in. The factories leave the other payload at
// its default, so two groups of one case compare equal whenever their own payloads do.
std::size_t AppList::Group::hash() const
{
    std::size_t seed = 0;
    platform::hashCombine(seed, static_cast<int>(case_));
    if (case_ == Case::source)
        platform::hashCombine(seed, rawValue(source_));
    else if (case_ == Case::maker)
        platform::hashCombine(seed, maker_);
    return seed;
}

std::size_t AppList::MakerCount::hash() const
{
    std::size_t seed = 0;
    platform::hashCombine(seed, id);
    platform::hashCombine(seed, name);
    platform::hashCombine(seed, count);
    return seed;
}

PLATFORM_CASE_TEXT(AppList::Sort, sortNames, sortNamed)

// MARK: The list

AppList::Rows::Rows(std::vector<AppRow> from) : rows(std::move(from))
{
    if (rows.empty())
        return;
    const auto& collator = platform::NameCollator::current();
    // `nameKeys[i]` belongs to `rows[i]`, so nothing may reorder, add or remove rows in a block
    // without making the keys again.
    nameKeys.reserve(rows.size());
    for (const auto& row : rows)
        nameKeys.push_back(collator.sortKey(row.shownName()));
}

// The first prune waits for the constructor's body, when all fields are set, because the visible
// rows depend on the sort, group and ticks too. No method moves `now_` later: the 90 days are
// counted back from this moment however long the list lives.
AppList::AppList(std::vector<AppRow> rows, Date now) : rows_(std::make_shared<Rows>(std::move(rows))), now_(now)
{
    prune();
}

void AppList::setSort(Sort sort)
{
    sort_ = sort;
    prune();
}

void AppList::setGroup(Group group)
{
    group_ = std::move(group);
    prune();
}

void AppList::setSearch(std::string search)
{
    search_ = std::move(search);
    prune();
}

void AppList::setShowApple(bool show)
{
    showApple_ = show;
    prune();
}

void AppList::setIgnored(std::set<std::string> ignored)
{
    ignored_ = std::move(ignored);
    prune();
}

// Apps signed by one team share a key even when their maker names differ. A key that is a name is
// compared exactly, letter case included.
std::optional<std::string> AppList::makerKey(const AppRow& row)
{
    if (row.identity.signature.teamID)
        return row.identity.signature.teamID;
    return Maker::name(row.identity);
}

// A running app never counts, whatever its last use says, and neither does a row whose last use is
// unknown.
bool AppList::isNotOpenedLately(const AppRow& row) const
{
    return !open_.contains(row.identity.path) && row.lastSeen && row.lastSeen->openedBefore(notOpenedDays, now_);
}

// Indices rather than rows go through the filters and the sort, since one index reaches both a row
// and its name key and no row is copied for a row later dropped.
std::vector<std::size_t> AppList::baseIndices() const
{
    std::vector<std::size_t> base;
    base.reserve(rows().size());
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const AppIdentity& app = rows()[i].identity;
        // Only the bundle identifier is lower-cased here, so an entry of `ignored_` with a capital
        // letter would match nothing.
        if ((showApple_ || !app.isApple()) && !ignored_.contains(platform::unicode::lowercased(app.bundleID)))
            base.push_back(i);
    }
    return base;
}

std::vector<AppRow> AppList::rowsAt(const std::vector<std::size_t>& indices) const
{
    std::vector<AppRow> chosen;
    chosen.reserve(indices.size());
    for (std::size_t i : indices)
        chosen.push_back(rows()[i]);
    return chosen;
}

std::vector<AppRow> AppList::baseRows() const { return rowsAt(baseIndices()); }

std::vector<std::size_t> AppList::visibleIndices() const
{
    std::vector<std::size_t> shown = baseIndices();
    auto keep = [&](auto&& test) { std::erase_if(shown, [&](std::size_t i) { return !test(rows()[i]); }); };

    switch (group_.kind()) {
    case Group::Case::all:
        break;
    case Group::Case::notOpenedLately:
        keep([&](const AppRow& row) { return isNotOpenedLately(row); });
        break;
    case Group::Case::ticked:
        keep([&](const AppRow& row) { return ticks_.isSelected(row.identity.path); });
        break;
    case Group::Case::source:
        keep([&](const AppRow& row) { return row.identity.source == *group_.sourceValue(); });
        break;
    case Group::Case::maker:
        // A row without a maker key gives an empty optional, which equals no string, so it falls
        // out of every maker group.
        keep([&](const AppRow& row) { return makerKey(row) == *group_.makerKey(); });
        break;
    case Group::Case::copies: {
        // Copies are counted among the base rows, before the search. With "com.a.App" and
        // "com.a.app" the count is 2 and both stay; if one of them is Apple's and the switch hides
        // it, the count is 1 and the other goes too. A search that finds one of two copies still
        // shows that one.
        std::unordered_map<std::string, int> counts;
        for (std::size_t i : shown)
            ++counts[platform::unicode::lowercased(rows()[i].identity.bundleID)];
        keep([&](const AppRow& row) { return counts[platform::unicode::lowercased(row.identity.bundleID)] >= 2; });
        break;
    }
    }

    // For groups without a source, `sourceValue()` is empty and differs from every source, so they
    // drop the extensions as well. This follows the count of copies, in which extensions take
    // part.
    if (group_.kind() != Group::Case::ticked && group_.sourceValue() != AppSource::browserExtension)
        keep([](const AppRow& row) { return row.identity.source != AppSource::browserExtension; });

    // A search of nothing but spaces and tabs gives an empty needle and filters nothing.
    if (const std::string needle = searchNeedle(search_); !needle.empty())
        keep([&](const AppRow& row) { return finds(row, needle); });
    // This return must stay ahead of the name keys: a list that was moved from has no `rows_`, and
    // reading `rows_->nameKeys` would dereference null. Such a list has no rows, so it leaves
    // here.
    if (shown.empty())
        return shown;

    // Collation keys give the localized name order by plain comparison.
    const auto& nameKeys = rows_->nameKeys;
    auto byName = [&](std::size_t a, std::size_t b) { return nameKeys[a] < nameKeys[b]; };

    std::function<bool(std::size_t, std::size_t)> before;
    switch (sort_) {
    case Sort::name:
        before = byName;
        break;
    case Sort::size:
        before = [&](std::size_t a, std::size_t b) {
            // An unmeasured row counts as -1 and so comes after a row of 0 bytes: sizes 500, none
            // and 0 are shown as 500, 0, none.
            const std::int64_t left = rows()[a].size.value_or(-1), right = rows()[b].size.value_or(-1);
            if (left != right)
                return left > right;
            // Equal sizes fall back to the canonical text comparison, not to the localized order
            // of `byName`.
            return platform::unicode::canonicalCompare(rows()[a].shownName(), rows()[b].shownName()) < 0;
        };
        break;
    case Sort::lastOpened:
        before = [&](std::size_t a, std::size_t b) {
            auto key = [&](const AppRow& row) -> std::optional<Date> {
                // Running apps all get the same far date, so they lead the list and are ordered by
                // name among themselves.
                if (open_.contains(row.identity.path))
                    return Date::distantFuture();
                if (row.lastSeen)
                    return row.lastSeen->date();
                return std::nullopt;
            };
            const auto left = key(rows()[a]), right = key(rows()[b]);
            // A known date goes before an unknown one. Two unknown dates pass both tests and are
            // ordered by name, which keeps the comparison consistent for the sort.
            if (left.has_value() != right.has_value())
                return left.has_value();
            if (left && *left != *right)
                return *left > *right;
            return byName(a, b);
        };
        break;
    case Sort::lastUpdated:
        before = [&](std::size_t a, std::size_t b) {
            const Date left = rows()[a].identity.modified, right = rows()[b].identity.modified;
            if (left != right)
                return left > right;
            return byName(a, b);
        };
        break;
    }
    // Stable, so rows that tie in everything keep their order in `rows()` and the same state gives
    // the same paths each time, which the comparison in `prune()` relies on.
    std::stable_sort(shown.begin(), shown.end(), before);
    return shown;
}

std::vector<AppRow> AppList::visibleRows() const { return rowsAt(visibleIndices()); }

std::vector<ItemPath> AppList::visiblePaths() const
{
    std::vector<ItemPath> paths;
    for (std::size_t i : visibleIndices())
        paths.push_back(rows()[i].identity.path);
    return paths;
}

// Must run after the new value is stored, as it reads the fields afresh. The order of the paths
// counts in the comparison: a new sort of the same rows is handed over too.
void AppList::prune()
{
    auto paths = visiblePaths();
    if (paths != ticks_.rows())
        ticks_.setRows(std::move(paths));
}

void AppList::setRows(std::vector<AppRow> rows)
{
    // Holds pointers into the present block, so the values have to be carried over before `rows_`
    // is replaced below. When a path occurs twice, its first row supplies them.
    std::unordered_map<ItemPath, const AppRow*> old;
    for (const auto& row : this->rows())
        old.try_emplace(row.identity.path, &row);
    for (auto& row : rows) {
        const auto found = old.find(row.identity.path);
        if (found == old.end())
            continue;
        if (!row.size)
            row.size = found->second->size;
        if (!row.lastSeen)
            row.lastSeen = found->second->lastSeen;
    }
    rows_ = std::make_shared<Rows>(std::move(rows));
    prune();
    // The prune has changed only the selection's rows; this drops the ticks whose paths are gone
    // from the list.
    setTicks(ticks_.selected());
}

void AppList::setOpen(PathSet open)
{
    // An unchanged set costs no new filtering or sorting.
    if (open == open_)
        return;
    open_ = std::move(open);
    prune();
}

// Static, so that the reference `rows()` returns outlives the call.
const std::vector<AppRow>& AppList::noRows()
{
    static const std::vector<AppRow> none;
    return none;
}

std::shared_ptr<const std::vector<AppRow>> AppList::sharedRows() const
{
    if (!rows_)
        return {std::shared_ptr<const void>(), &noRows()};
    // The pointer leads to the vector but owns the whole block. It therefore counts as a holder,
    // and a later change to a row clones the block and leaves this one as it is.
    return {rows_, &rows_->rows};
}

// The pointer is for writing and holds only until `rows_` is next replaced. A path that is not
// found returns before anything is cloned.
AppRow* AppList::firstRow(const ItemPath& path)
{
    const auto& all = rows();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const AppRow& row) { return row.identity.path == path; });
    if (found == all.end())
        return nullptr;
    // Kept as a position because `found` points into the old block, which the clone below leaves
    // behind.
    const auto at = found - all.begin();
    // Copies of the list share their rows until one of them changes a row; size and last use leave
    // the name keys as they are.
    if (rows_.use_count() > 1)
        rows_ = std::make_shared<Rows>(*rows_);
    return &rows_->rows[at];
}

// Sizes and last uses arrive one app at a time for every app of a load: the shown rows are worked out
// again only under the sort or group that reads them.
void AppList::setSize(std::int64_t size, const ItemPath& path)
{
    if (AppRow* row = firstRow(path)) {
        row->size = size;
        if (sort_ == Sort::size)
            prune();
    }
}

void AppList::setLastSeen(std::optional<LastSeen> lastSeen, const ItemPath& path)
{
    if (AppRow* row = firstRow(path)) {
        row->lastSeen = lastSeen;
        if (sort_ == Sort::lastOpened || group_.kind() == Group::Case::notOpenedLately)
            prune();
    }
}

// Without a date the last use is cleared, not left as it was.
void AppList::setOpened(std::optional<Date> opened, const ItemPath& path)
{
    setLastSeen(opened ? std::optional(LastSeen::opened(*opened)) : std::nullopt, path);
}

// A whole load's measures may come at once: the rows are found through one index rather than one walk
// of the list each, copied once, and the shown rows worked out once.
std::vector<ItemPath> AppList::setMeasures(const std::vector<Measure>& measures)
{
    std::vector<ItemPath> missing;
    if (measures.empty())
        return missing;
    // Maps to positions rather than pointers, since positions still hold after the block is cloned
    // in the loop. The first row wins for a repeated path, as in `firstRow()`.
    std::unordered_map<ItemPath, std::size_t> first;
    first.reserve(rows().size());
    for (std::size_t i = 0; i < rows().size(); ++i)
        first.try_emplace(rows()[i].identity.path, i);
    bool reordered = false;
    for (const Measure& measure : measures) {
        const auto found = first.find(measure.path);
        if (found == first.end()) {
            missing.push_back(measure.path);
            continue;
        }
        // Stands after the lookup, so measures that find no row never cause a copy. Once cloned,
        // the block has this list as its holder and the next measures write straight into it.
        if (rows_.use_count() > 1)
            rows_ = std::make_shared<Rows>(*rows_);
        AppRow& row = rows_->rows[found->second];
        if (measure.size) {
            row.size = measure.size;
            reordered = reordered || sort_ == Sort::size;
        }
        // Unlike the size, a missing last use overwrites a known one.
        row.lastSeen = measure.lastSeen;
        reordered = reordered || sort_ == Sort::lastOpened || group_.kind() == Group::Case::notOpenedLately;
    }
    if (reordered)
        prune();
    return missing;
}

// Ticks are set by making the wanted paths the selection's rows and selecting them all; the
// visible paths then take over as rows while the ticks stay, hidden ones among them. Walking
// `rows()` rather than `paths` is what leaves out paths that are no row.
void AppList::setTicks(const PathSet& paths)
{
    Ticks fresh(Ticks::Kind::ticks);
    std::vector<ItemPath> ticked;
    for (const auto& row : rows())
        if (paths.contains(row.identity.path))
            ticked.push_back(row.identity.path);
    fresh.setRows(std::move(ticked));
    fresh.selectAll();
    fresh.setRows(visiblePaths());
    if (ticks_.current())
        fresh.selectIfShown(*ticks_.current());
    // Replaced last because `paths` may refer to the ticks of `ticks_` itself, as when `setRows()`
    // passes `selected()`.
    ticks_ = std::move(fresh);
}

void AppList::dropStaleTicks() { setTicks(ticks_.selected()); }

void AppList::toggleTick(const ItemPath& path)
{
    // A shown path is clicked in place. A hidden one is not among the selection's rows, so its
    // tick is flipped in a copy of the set and the ticks are rebuilt from that.
    if (ticks_.isShown(path)) {
        ticks_.click(path, false, true);
    } else {
        PathSet ticked = ticks_.selected();
        if (!ticked.erase(path))
            ticked.insert(path);
        setTicks(ticked);
    }
    // `setTicks()` worked out the shown rows from the old ticks, so the ticked group needs them
    // worked out once more now that the new ticks are in place.
    pruneTicked();
}

void AppList::untick(const PathSet& paths)
{
    PathSet ticked = ticks_.selected();
    std::size_t dropped = 0;
    for (const auto& path : paths)
        dropped += ticked.erase(path);
    if (dropped == 0)
        return;
    // Every tick shown is unticked where it lies; one hidden among them rebuilds the ticks once.
    if (std::ranges::all_of(paths,
                            [&](const ItemPath& path) { return !ticks_.isSelected(path) || ticks_.isShown(path); }))
        for (const auto& path : paths) {
            // The click toggles, so a path without a tick has to be skipped or it would gain one:
            // for A, B and C with only A ticked, A alone is clicked.
            if (ticks_.isSelected(path))
                ticks_.click(path, false, true);
        }
    else
        setTicks(ticked);
    pruneTicked();
}

void AppList::clickTick(const ItemPath& path, bool extend, bool toggle)
{
    ticks_.click(path, extend, toggle);
    pruneTicked();
}

void AppList::tickAll(const std::function<bool(const ItemPath&)>& passes)
{
    ticks_.selectAll(passes);
    pruneTicked();
}

void AppList::untickAll()
{
    ticks_.selectNone();
    pruneTicked();
}

void AppList::pruneTicked()
{
    // Only the ticked group shows rows by their ticks; under any other a tick leaves the shown rows,
    // and so the tick selection's rows, as they were.
    if (group_.kind() == Group::Case::ticked)
        prune();
}

// Goes through the rows rather than the selection's own rows, which hold only what is shown.
std::vector<AppRow> AppList::tickedRows() const
{
    std::vector<AppRow> ticked;
    for (const auto& row : rows())
        if (ticks_.isSelected(row.identity.path))
            ticked.push_back(row);
    return ticked;
}

std::int64_t AppList::tickedSize() const
{
    std::int64_t total = 0;
    for (const auto& row : rows())
        if (ticks_.isSelected(row.identity.path))
            total += row.size.value_or(0);
    return total;
}

std::vector<AppList::MakerCount> AppList::makerCounts() const
{
    std::vector<MakerCount> counts;
    std::unordered_map<std::string, std::size_t> places;
    for (std::size_t i : baseIndices()) {
        const auto key = makerKey(rows()[i]);
        if (!key || key->empty())
            continue;
        // `counts.size()` is the place the next entry will take. The first row of a key stores
        // place 0, say, and appends an entry that is raised to 1; a second row with that key finds
        // place 0 and raises it to 2.
        const auto [place, added] = places.try_emplace(*key, counts.size());
        if (added)
            counts.push_back(MakerCount{*key, Maker::name(rows()[i].identity).value_or(*key), 0});
        ++counts[place->second].count;
    }
    const auto& collator = platform::NameCollator::current();
    // Sorting moves the entries, so `places` no longer fits from here on. Makers with equal names
    // stay in the order they first appeared.
    std::stable_sort(counts.begin(), counts.end(),
                     [&](const MakerCount& a, const MakerCount& b) { return collator.compare(a.name, b.name) < 0; });
    return counts;
}

std::vector<AppSource> AppList::sources() const
{
    std::set<AppSource> present;
    for (std::size_t i : baseIndices())
        present.insert(rows()[i].identity.source);
    std::vector<AppSource> found;
    // The order comes from `allAppSources`; the set only tells which sources are present.
    for (AppSource source : allAppSources)
        if (present.contains(source))
            found.push_back(source);
    return found;
}

// Starts from the base rows, so neither the chosen group nor the search changes the number.
int AppList::notOpenedCount() const
{
    int count = 0;
    for (std::size_t i : baseIndices())
        if (isNotOpenedLately(rows()[i]))
            ++count;
    return count;
}

// Adds up the same rows that `notOpenedCount()` counts; an unmeasured one is counted there but
// adds nothing here.
std::int64_t AppList::notOpenedSize() const
{
    std::int64_t total = 0;
    for (std::size_t i : baseIndices())
        if (isNotOpenedLately(rows()[i]))
            total += rows()[i].size.value_or(0);
    return total;
}

} // namespace uninstall
