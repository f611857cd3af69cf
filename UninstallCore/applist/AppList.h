#pragma once

#include "TessaryKit/selection/ListSelection.h"
#include "UninstallCore/applist/AppRow.h"
#include "UninstallCore/catalog/AppSource.h"
#include "platform/time/Date.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// The main window's list of apps as one value: every row the catalog produced, the view settings
/// (sort, group, search, the Apple switch, hidden identifiers), the running apps, the ticks for batch
/// work and the moment the list was made. Every question the windows ask is answered from these
/// fields, computed afresh on each call.
///
/// Invariant kept by every operation: the tick selection's rows are the paths of `visibleRows()`, in
/// order; its ticks may also hold paths of rows that are hidden.
class AppList {
public:
    enum class Sort : std::uint8_t {
#define APP_LIST_SORT(name, text) name,
#include "UninstallCore/applist/AppListSort.def"
#undef APP_LIST_SORT
    };
    static constexpr std::array allSorts{
#define APP_LIST_SORT(name, text) Sort::name,
#include "UninstallCore/applist/AppListSort.def"
#undef APP_LIST_SORT
    };

    /// Which rows are shown before the search applies. Browser extensions show only under their own
    /// source and under `ticked`.
    class Group {
    public:
        enum class Case : std::uint8_t {
            /// Every row.
            all,
            /// Rows not running whose last use is an `opened` date at least 90 days old.
            notOpenedLately,
            /// Ticked rows.
            ticked,
            /// Rows of one source.
            source,
            /// Rows of one maker key.
            maker,
            /// Rows whose bundle identifier another row shares, ignoring letter case.
            copies,
        };

        static Group all() { return Group(Case::all); }
        static Group notOpenedLately() { return Group(Case::notOpenedLately); }
        static Group ticked() { return Group(Case::ticked); }
        static Group source(AppSource source);
        static Group maker(std::string key);
        static Group copies() { return Group(Case::copies); }

        Case kind() const { return case_; }
        /// The payload of `source`; nothing for the other cases.
        std::optional<AppSource> sourceValue() const;
        /// The payload of `maker`; nothing for the other cases.
        const std::string* makerKey() const;

        friend bool operator==(const Group&, const Group&) = default;
        /// The case's position, then the payload (a source by its raw text).
        std::size_t hash() const;

    private:
        explicit Group(Case kind) : case_(kind) {}

        Case case_;
        AppSource source_ = AppSource::other;
        std::string maker_;
    };

    /// How many base rows one maker key has, named after the first of them.
    struct MakerCount {
        std::string id;
        std::string name;
        int count = 0;
        friend bool operator==(const MakerCount&, const MakerCount&) = default;
        std::size_t hash() const;
    };

    using Ticks = tessary::ListSelection<ItemPath>;
    using PathSet = Ticks::RowSet;

    /// An `opened` date at least this old counts as not opened lately: 90 days, the bound included.
    static constexpr double notOpenedDays = 90;

    /// Sorted by name, all groups, no search, Apple's apps hidden, nothing hidden, running or ticked.
    AppList(std::vector<AppRow> rows, platform::Date now);

    const std::vector<AppRow>& rows() const { return rows_ ? rows_->rows : noRows(); }
    /// The rows, as they stand for as long as they are held: a list changes no rows it shares, and
    /// changes copies of them instead.
    std::shared_ptr<const std::vector<AppRow>> sharedRows() const;
    Sort sort() const { return sort_; }
    const Group& group() const { return group_; }
    const std::string& search() const { return search_; }
    bool showApple() const { return showApple_; }
    /// Lower-cased bundle identifiers the user hid.
    const std::set<std::string>& ignored() const { return ignored_; }
    /// Paths of the running apps.
    const PathSet& open() const { return open_; }
    const Ticks& ticks() const { return ticks_; }
    /// The tick selection itself; changing it through here runs no `prune()`.
    Ticks& ticks() { return ticks_; }
    platform::Date now() const { return now_; }

    // Each of these setters runs `prune()` afterwards.
    void setSort(Sort sort);
    void setGroup(Group group);
    void setSearch(std::string search);
    void setShowApple(bool show);
    void setIgnored(std::set<std::string> ignored);

    /// Rows that pass the Apple switch and are not hidden, in `rows()` order.
    std::vector<AppRow> baseRows() const;
    /// The rows to show: base rows of the group, browser extensions only where they belong, those
    /// the search finds, sorted. Computed afresh on every call.
    std::vector<AppRow> visibleRows() const;
    /// How many rows `visibleRows()` holds, read without working them out: the tick selection keeps
    /// their paths.
    std::size_t shownCount() const { return ticks_.rows().size(); }
    /// Hands the visible paths to the tick selection when they changed; ticks stay.
    void prune();

    /// Replaces the rows, keeping the known size and last use of a path where the new row has none;
    /// ticks of paths no longer among the rows are dropped.
    void setRows(std::vector<AppRow> rows);
    /// Replaces the running apps; prunes only when the set changed.
    void setOpen(PathSet open);
    /// The first row with the path gets the value, then the list prunes; no such row: nothing happens.
    void setSize(std::int64_t size, const ItemPath& path);
    void setLastSeen(std::optional<LastSeen> lastSeen, const ItemPath& path);
    void setOpened(std::optional<platform::Date> opened, const ItemPath& path);
    /// One app's measure: its size when one was found, and its last use.
    struct Measure {
        ItemPath path;
        std::optional<std::int64_t> size;
        std::optional<LastSeen> lastSeen;
    };
    /// Many measures at once, as `setSize` (only a size found) and `setLastSeen` (always) give them one
    /// by one, with one prune at the end; gives the paths of those that found no row.
    std::vector<ItemPath> setMeasures(const std::vector<Measure>& measures);

    /// Rebuilds the ticks: exactly the members of `paths` that are rows end up ticked.
    void setTicks(const PathSet& paths);
    /// Keeps only ticks whose path is a row.
    void dropStaleTicks();
    /// Flips the tick of a path; a path that is no row never becomes ticked.
    void toggleTick(const ItemPath& path);
    /// Unticks every path of `paths`, in one step however many there are.
    void untick(const PathSet& paths);
    /// A click on a visible row, with Shift (`extend`) and Command (`toggle`).
    void clickTick(const ItemPath& path, bool extend, bool toggle);
    /// Ticks every visible row that passes the test; other ticks stay.
    void tickAll(const std::function<bool(const ItemPath&)>& passes);
    void untickAll();

    const PathSet& tickedPaths() const { return ticks_.selected(); }
    /// Rows whose path is ticked, hidden ones included, in `rows()` order.
    std::vector<AppRow> tickedRows() const;
    /// Bytes of the ticked rows; an unmeasured row counts 0.
    std::int64_t tickedSize() const;

    /// Makers of the base rows with their counts, by name in the localized order.
    std::vector<MakerCount> makerCounts() const;
    /// The sources that some base row has, in declaration order.
    std::vector<AppSource> sources() const;
    /// Base rows (browser extensions included) not running and not opened for 90 days.
    int notOpenedCount() const;
    std::int64_t notOpenedSize() const;

    /// The team identifier when the signature has one, else the maker's name; nothing without either.
    static std::optional<std::string> makerKey(const AppRow& row);

private:
    std::vector<std::size_t> baseIndices() const;
    std::vector<std::size_t> visibleIndices() const;
    std::vector<AppRow> rowsAt(const std::vector<std::size_t>& indices) const;
    std::vector<ItemPath> visiblePaths() const;
    bool isNotOpenedLately(const AppRow& row) const;
    AppRow* firstRow(const ItemPath& path);
    /// `prune()` after a change of ticks, which changes the shown rows only in the ticked group.
    void pruneTicked();
    /// What a list moved from holds.
    static const std::vector<AppRow>& noRows();

    /// The rows with the collation key of each row's shown name, made once with the rows: the
    /// process's collator never changes, and neither does a name while its row stays.
    struct Rows {
        std::vector<AppRow> rows;
        std::vector<std::string> nameKeys;
        explicit Rows(std::vector<AppRow> from);
    };
    // Shared by the copies of a list until one of them changes its rows: an action that changes only
    // the ticks or the view settings copies none of them.
    std::shared_ptr<Rows> rows_;
    Sort sort_ = Sort::name;
    Group group_ = Group::all();
    std::string search_;
    bool showApple_ = false;
    std::set<std::string> ignored_;
    PathSet open_;
    Ticks ticks_{Ticks::Kind::ticks};
    platform::Date now_;
};

std::string_view rawValue(AppList::Sort sort);
/// Exactly the four case names; nothing for any other text.
std::optional<AppList::Sort> sortNamed(std::string_view raw);

} // namespace uninstall

template <>
struct std::hash<uninstall::AppList::Group> {
    std::size_t operator()(const uninstall::AppList::Group& group) const noexcept { return group.hash(); }
};

template <>
struct std::hash<uninstall::AppList::MakerCount> {
    std::size_t operator()(const uninstall::AppList::MakerCount& count) const noexcept { return count.hash(); }
};
