/*
 * Checks the app list as a model without a window: rows go in with a fixed current time, and
 * group, search, sort, ignored identifiers and running apps decide which are shown and in what
 * order. Ticks are held by path beside those rows, so they outlast a filter that hides their row,
 * but not the removal of the row itself. After most changes a helper confirms that the tick
 * selection follows the shown rows. Later cases cover sizes and last uses arriving late, and rows
 * shared between copies of a list. A short case at the end covers the list of dropped apps.
 */
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/applist/DropList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

using namespace uninstall;
using platform::Date;

namespace {

// A fixed moment, so ages in the cases are exact to the second and do not depend on the clock.
const Date now = Date::fromReferenceDate(700'000'000);
constexpr double day = 86'400;

/// An app at /Applications/<name>.app; `change` sets whatever else a case needs.
AppRow row(
    const std::string& name, const std::string& bundleID, std::optional<std::int64_t> size = std::nullopt,
    std::optional<LastSeen> lastSeen = std::nullopt,
    const std::function<void(AppIdentity&)>& change = [](AppIdentity&) {})
{
    AppIdentity identity;
    identity.path = ItemPath("/Applications/" + name + ".app");
    identity.bundleID = bundleID;
    identity.name = name;
    // Runs after the path, identifier and name are set, so a case can override those too.
    change(identity);
    return AppRow(std::move(identity), size, lastSeen);
}

// Builds the path just as `row` does. The list finds rows by path, so the two must stay in step.
ItemPath pathOf(const std::string& name) { return ItemPath("/Applications/" + name + ".app"); }

// Gives the bundle's own name, not the display name, so a row shown under another title still
// appears here as it was written in the case.
std::vector<std::string> names(const std::vector<AppRow>& rows)
{
    std::vector<std::string> result;
    for (const auto& each : rows)
        result.push_back(each.identity.name);
    return result;
}

std::vector<std::string> shown(const AppList& list) { return names(list.visibleRows()); }

// Ticked rows come in the order of the list's rows, whatever the sort, and include hidden ones.
std::vector<std::string> tickedNames(const AppList& list) { return names(list.tickedRows()); }

/// The tick selection's rows are the visible paths, in order.
void expectTicksFollowVisibleRows(const AppList& list)
{
    // Order matters as much as content: a range click ticks what lies between two rows of the
    // selection, so an outdated order would tick the wrong apps.
    std::vector<ItemPath> visible;
    for (const auto& each : list.visibleRows())
        visible.push_back(each.identity.path);
    EXPECT_EQ(list.ticks().rows(), visible);
    EXPECT_EQ(list.shownCount(), visible.size());
}

// Holds the text by value, because the returned change runs after this call has ended.
auto team(const std::string& teamID)
{
    return [teamID](AppIdentity& app) { app.signature.teamID = teamID; };
}

auto source(AppSource from)
{
    return [from](AppIdentity& app) { app.source = from; };
}

} // namespace

TEST(AppList, FiltersByGroup)
{
    AppList list(
        {
            row("Alpha", "com.one.alpha", 10, LastSeen::opened(now.adding(-100 * day)), team("ONE")),
            row("Beta", "com.one.beta", 20, LastSeen::opened(now.adding(-10 * day)), team("ONE")),
            row("Copy", "com.example.copy", 1, std::nullopt,
                [](AppIdentity& app) { app.copyright = "\u00A9 2020 Copy Makers"; }),
            row("Copy 2", "COM.EXAMPLE.COPY", 2),
            row("Game", "game.steam.1", 3, std::nullopt, source(AppSource::steam)),
            row("Extension", "extension.chrome.abc", 4, LastSeen::opened(now.adding(-200 * day)),
                [](AppIdentity& app) {
                    app.source = AppSource::browserExtension;
                    app.signature.teamID = "ONE";
                }),
            row("Notes", "com.apple.Notes", 5, std::nullopt, source(AppSource::apple)),
        },
        now);
    struct Case {
        const char* what;
        AppList::Group group;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"all", AppList::Group::all(), {"Alpha", "Beta", "Copy", "Copy 2", "Game"}},
        {"not opened lately", AppList::Group::notOpenedLately(), {"Alpha"}},
        {"a source", AppList::Group::source(AppSource::steam), {"Game"}},
        {"browser extensions", AppList::Group::source(AppSource::browserExtension), {"Extension"}},
        {"Apple's apps while hidden", AppList::Group::source(AppSource::apple), {}},
        {"a maker by team", AppList::Group::maker("ONE"), {"Alpha", "Beta"}},
        {"a maker by name", AppList::Group::maker("Copy Makers"), {"Copy"}},
        {"copies in two letter cases", AppList::Group::copies(), {"Copy", "Copy 2"}},
        {"ticked, nothing ticked", AppList::Group::ticked(), {}},
    };
    // One list goes through all the groups, so each must replace the one before it and leave
    // nothing of it behind.
    for (const auto& [what, group, expected] : cases) {
        list.setGroup(group);
        EXPECT_EQ(shown(list), expected) << what;
        expectTicksFollowVisibleRows(list);
    }
    EXPECT_EQ(list.notOpenedCount(), 2); // the extension counts although no group but its own shows it
    // Alpha's 10 and the extension's 4. Beta was opened 10 days ago and does not count.
    EXPECT_EQ(list.notOpenedSize(), 14);

    // `tickAll` reaches shown rows, and the extension is shown in no group but its own, so ticking
    // everything takes two steps. The ticked group then lists the extension among the ordinary
    // apps.
    list.setGroup(AppList::Group::all());
    list.tickAll([](const ItemPath&) { return true; });
    list.setGroup(AppList::Group::source(AppSource::browserExtension));
    list.tickAll([](const ItemPath&) { return true; });
    list.setGroup(AppList::Group::ticked());
    EXPECT_EQ(shown(list), (std::vector<std::string>{"Alpha", "Beta", "Copy", "Copy 2", "Extension", "Game"}));
}

TEST(AppList, HidesAppleAppsAndIgnoredIdentifiers)
{
    // Notes is Apple's by its source and Signed by its signature; either is enough to hide a row.
    AppList list({row("Mine", "com.Example.Mine"), row("Notes", "com.apple.Notes", {}, {}, source(AppSource::apple)),
                  row("Signed", "com.apple.signed", {}, {}, [](AppIdentity& app) { app.signature.isApple = true; })},
                 now);
    EXPECT_EQ(shown(list), std::vector<std::string>{"Mine"});
    list.setShowApple(true);
    EXPECT_EQ(shown(list), (std::vector<std::string>{"Mine", "Notes", "Signed"}));
    EXPECT_EQ(list.sources(), (std::vector<AppSource>{AppSource::apple, AppSource::other}));
    // Given in lower case while the row says "com.Example.Mine": identifiers are ignored whatever
    // their letter case. The base rows lose the app as well, not just the filtered ones.
    list.setIgnored({"com.example.mine"});
    EXPECT_EQ(shown(list), (std::vector<std::string>{"Notes", "Signed"}));
    EXPECT_EQ(names(list.baseRows()), (std::vector<std::string>{"Notes", "Signed"}));
    expectTicksFollowVisibleRows(list);
}

TEST(AppList, CountsOnlyOpenedDatesNinetyDaysOld)
{
    // 7,776,000 seconds are 90 days, and the bound itself counts: one second less and the app is
    // left out. A last use of another kind does not count even at 1000 days, nor does an unknown
    // one.
    AppList list({row("Bound", "com.a.bound", 100, LastSeen::opened(now.adding(-7'776'000))),
                  row("Second Late", "com.a.late", 200, LastSeen::opened(now.adding(-7'775'999))),
                  row("Used", "com.a.used", 300, LastSeen::used(now.adding(-1000 * day))),
                  row("Recent", "com.a.recent", 400, LastSeen::openedRecently(now.adding(-1000 * day))),
                  row("Unknown", "com.a.unknown", 500),
                  row("Running", "com.a.running", 600, LastSeen::opened(now.adding(-365 * day)))},
                 now);
    // A running app is in use, so its date of a year ago does not put it in the group. Once it is
    // no longer open, the date counts again.
    list.setOpen({pathOf("Running")});
    list.setGroup(AppList::Group::notOpenedLately());
    EXPECT_EQ(shown(list), std::vector<std::string>{"Bound"});
    EXPECT_EQ(list.notOpenedCount(), 1);
    EXPECT_EQ(list.notOpenedSize(), 100);
    list.setOpen({});
    EXPECT_EQ(shown(list), (std::vector<std::string>{"Bound", "Running"}));
}

TEST(AppList, SortsFourWays)
{
    // Values are tied on purpose, so each sort has to show its second criterion as well. Three
    // sizes are 5, two last uses lie 50 seconds back, and two modification dates lie 10 seconds
    // back. "App 9" has size 0, which must rank above the unknown size of "Unsized".
    const std::vector<AppRow> rows{
        row("App 10", "com.a.ten", 5, LastSeen::used(now.adding(-50)),
            [](AppIdentity& app) { app.modified = now.adding(-10); }),
        row("alpha", "com.a.alpha", 5, LastSeen::opened(now.adding(-50)),
            [](AppIdentity& app) { app.modified = now.adding(-10); }),
        row("Zeta", "com.a.zeta", 5, std::nullopt, [](AppIdentity& app) { app.modified = now.adding(-5); }),
        row("App 9", "com.a.nine", 0, LastSeen::openedRecently(now.adding(-10))),
        row("Unsized", "com.a.unsized", std::nullopt, std::nullopt),
        row("Old Runner", "com.a.runner", 7, LastSeen::opened(now.adding(-365 * day))),
        row("Bundle", "com.a.display", 1, std::nullopt, [](AppIdentity& app) { app.displayName = "Shown As"; }),
    };
    AppList list(rows, now);
    // Zeta has no last use at all, so its place near the top of the last-opened order comes from
    // running alone.
    list.setOpen({pathOf("Old Runner"), pathOf("Zeta")});
    struct Case {
        AppList::Sort sort;
        std::vector<std::string> expected;
    };
    // By name, digits count as numbers, so "App 9" precedes "App 10", and letter case is ignored.
    // "Bundle" stands among the S names because it is sorted by its display name, "Shown As".
    const Case cases[] = {
        {AppList::Sort::name, {"alpha", "App 9", "App 10", "Old Runner", "Bundle", "Unsized", "Zeta"}},
        // Equal sizes fall back to plain text order: upper-case letters before lower-case ones.
        {AppList::Sort::size, {"Old Runner", "App 10", "Zeta", "alpha", "Bundle", "App 9", "Unsized"}},
        // Running apps first, by name; then later dates first, equal dates by name; unknown last.
        {AppList::Sort::lastOpened, {"Old Runner", "Zeta", "App 9", "alpha", "App 10", "Bundle", "Unsized"}},
        {AppList::Sort::lastUpdated, {"Zeta", "alpha", "App 10", "App 9", "Old Runner", "Bundle", "Unsized"}},
    };
    for (const auto& [sort, expected] : cases) {
        list.setSort(sort);
        EXPECT_EQ(shown(list), expected) << rawValue(sort);
        expectTicksFollowVisibleRows(list);
    }
}

TEST(AppList, SearchesFiveTexts)
{
    // All but the first row hold "notes" in a different text: display name, name behind another
    // display name, identifier, signer and team. The order expected below is that of the shown
    // titles, so ByDisplay sorts as "My Notes" and NotesByName as "Other".
    AppList list(
        {
            row("Plain", "com.example.plain"),
            row("ByDisplay", "com.example.display", {}, {}, [](AppIdentity& app) { app.displayName = "My Notes"; }),
            row("NotesByName", "com.example.name", {}, {}, [](AppIdentity& app) { app.displayName = "Other"; }),
            row("ById", "com.example.NOTES"),
            row("ByMaker", "com.example.maker", {}, {},
                [](AppIdentity& app) { app.signature.signer = "Developer ID Application: Notesmith (T1)"; }),
            row("ByTeam", "com.example.team", {}, {}, team("XNOTESX")),
        },
        now);
    // Spaces and tabs around the text are dropped, and letter case is ignored.
    list.setSearch("  NOTES \t");
    EXPECT_EQ(shown(list), (std::vector<std::string>{"ById", "ByMaker", "ByTeam", "ByDisplay", "NotesByName"}));
    expectTicksFollowVisibleRows(list);
    // A search of blanks alone is no search, and all six rows return.
    list.setSearch("   ");
    EXPECT_EQ(shown(list).size(), 6u);
    // A line break is not trimmed: it stays part of the text, which then matches nothing. The tick
    // selection has to empty along with the shown rows.
    list.setSearch("\nnotes");
    EXPECT_TRUE(shown(list).empty());
    EXPECT_TRUE(list.ticks().rows().empty());
}

TEST(AppList, KeepsTicksOfHiddenRows)
{
    AppList list({row("Notes", "com.example.notes", 100), row("Mail", "com.example.mail", 50),
                  row("Maps", "com.example.maps", 7)},
                 now);
    list.toggleTick(pathOf("Notes"));
    list.toggleTick(pathOf("Maps"));
    // Hides both ticked rows. Their ticks and sizes still count: 100 and 7 make 107.
    list.setSearch("mail");
    EXPECT_EQ(shown(list), std::vector<std::string>{"Mail"});
    EXPECT_EQ(tickedNames(list), (std::vector<std::string>{"Notes", "Maps"}));
    EXPECT_EQ(list.tickedSize(), 107);

    // A hidden row is unticked through the tick set; a path that is no row never becomes ticked.
    list.toggleTick(pathOf("Maps"));
    list.toggleTick(pathOf("Nothing"));
    EXPECT_EQ(tickedNames(list), std::vector<std::string>{"Notes"});
    EXPECT_EQ(list.tickedPaths().size(), 1u);

    list.setSearch("");
    list.setGroup(AppList::Group::ticked());
    EXPECT_EQ(shown(list), std::vector<std::string>{"Notes"});
    expectTicksFollowVisibleRows(list);

    // Notes is gone from the new rows, so its tick goes too, and the ticked group that showed it
    // becomes empty.
    list.setRows({row("Mail", "com.example.mail"), row("Maps", "com.example.maps")});
    EXPECT_TRUE(list.tickedPaths().empty());
    EXPECT_TRUE(shown(list).empty());
}

TEST(AppList, UntickingManyAtOnceDropsShownAndHiddenTicksAndKeepsTheRest)
{
    AppList list({row("Notes", "com.example.notes"), row("Mail", "com.example.mail"), row("Maps", "com.example.maps"),
                  row("Music", "com.example.music")},
                 now);
    for (const char* name : {"Notes", "Mail", "Maps", "Music"})
        list.toggleTick(pathOf(name));
    // Leaves Mail and Maps shown and hides Notes and Music, so the next call has one ticked path
    // of either sort.
    list.setSearch("ma");
    EXPECT_EQ(shown(list), (std::vector<std::string>{"Mail", "Maps"}));

    // Shown and hidden alike, and paths that were never ticked or are no row, in one step.
    list.untick({pathOf("Mail"), pathOf("Notes"), pathOf("Nothing")});
    EXPECT_EQ(tickedNames(list), (std::vector<std::string>{"Maps", "Music"}));
    expectTicksFollowVisibleRows(list);
    // Only shown ticks: unticked where they lie.
    list.untick({pathOf("Maps")});
    EXPECT_EQ(tickedNames(list), std::vector<std::string>{"Music"});
    // An empty set changes nothing; it does not mean untick everything.
    list.untick({});
    EXPECT_EQ(tickedNames(list), std::vector<std::string>{"Music"});

    list.setSearch("");
    list.setGroup(AppList::Group::ticked());
    list.untick({pathOf("Music")});
    EXPECT_TRUE(shown(list).empty()) << "the ticked group follows";
    expectTicksFollowVisibleRows(list);
}

TEST(AppList, ClicksAndTicksAll)
{
    AppList list(
        {row("A", "com.example.a"), row("B", "com.example.b"), row("C", "com.example.c"), row("D", "com.example.d")},
        now);
    list.clickTick(pathOf("B"), false, false);
    // The first flag extends from the last clicked row: B was clicked, so D ticks C as well.
    list.clickTick(pathOf("D"), true, false);
    EXPECT_EQ(tickedNames(list), (std::vector<std::string>{"B", "C", "D"}));
    list.untickAll();
    EXPECT_TRUE(list.tickedPaths().empty());
    // The filter is asked by path, whose name includes the ".app" ending.
    list.tickAll([](const ItemPath& path) { return path.name() != "C.app"; });
    EXPECT_EQ(tickedNames(list), (std::vector<std::string>{"A", "B", "D"}));

    // Ticks set while C holds the cursor but only A is shown: the cursor goes to A.
    list.ticks().toggle(pathOf("C"));
    list.setSearch("com.example.a");
    // Replaces the ticks: B and D were ticked and are not named, so they go. C is hidden but has a
    // row and stays, while "Gone" has none and is dropped.
    list.setTicks({pathOf("A"), pathOf("C"), pathOf("Gone")});
    EXPECT_EQ(tickedNames(list), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(list.ticks().current(), pathOf("A"));
    EXPECT_EQ(list.tickedPaths().size(), 2u);
}

TEST(AppList, DropsStaleTicks)
{
    AppList list({row("A", "com.example.a"), row("B", "com.example.b")}, now);
    // With the second flag set, a click flips that one row and leaves the others, so A stays
    // ticked when B is clicked.
    list.ticks().click(pathOf("A"), false, true);
    list.ticks().click(pathOf("B"), false, true);
    // Rows change behind the ticks' back; the ticks are cleaned on request.
    AppList shorter({row("A", "com.example.a")}, now);
    // Brings over the whole selection, with B's tick and the longer list's rows. Both must be put
    // right by the next call.
    shorter.ticks() = list.ticks();
    shorter.dropStaleTicks();
    EXPECT_EQ(shorter.tickedPaths(), AppList::PathSet{pathOf("A")});
    expectTicksFollowVisibleRows(shorter);
}

TEST(AppList, MergesRowsKeepingWhatWasLearnt)
{
    AppList list({row("Sized", "com.a.sized", 100, LastSeen::used(now)), row("Replaced", "com.a.replaced", 5)}, now);
    // The incoming order wins, and so does an incoming value; the old one fills the gap where none
    // comes. Replaced goes from 5 to 9, while Sized arrives without measures and keeps 100 and its
    // last use.
    list.setRows({row("Replaced", "com.a.replaced", 9, LastSeen::opened(now)), row("Sized", "com.a.sized"),
                  row("New", "com.a.new")});
    EXPECT_EQ(list.rows(),
              (std::vector<AppRow>{row("Replaced", "com.a.replaced", 9, LastSeen::opened(now)),
                                   row("Sized", "com.a.sized", 100, LastSeen::used(now)), row("New", "com.a.new")}));

    list.setSize(42, pathOf("New"));
    list.setOpened(now.adding(-5), pathOf("New"));
    // Measures may arrive for an app that has left the list. They are ignored and must not create
    // a row.
    list.setSize(1, pathOf("Missing"));
    list.setLastSeen(LastSeen::used(now), pathOf("Missing"));
    EXPECT_EQ(list.rows().back(), row("New", "com.a.new", 42, LastSeen::opened(now.adding(-5))));
    EXPECT_EQ(list.rows().size(), 3u);
    // No date clears what was known, unlike a merge, where a missing value keeps it.
    list.setOpened(std::nullopt, pathOf("New"));
    EXPECT_FALSE(list.rows().back().lastSeen);
}

TEST(AppList, TicksChangeTheShownRowsOnlyInTheTickedGroup)
{
    AppList list({row("C", "com.example.c"), row("A", "com.example.a"), row("B", "com.example.b")}, now);
    // The group starts empty, so A is ticked without being shown and then appears there once the
    // group is chosen again.
    list.setGroup(AppList::Group::ticked());
    list.toggleTick(pathOf("A")); // not shown: goes through the tick set
    list.setGroup(AppList::Group::all());
    list.toggleTick(pathOf("C"));
    list.setGroup(AppList::Group::ticked());
    EXPECT_EQ(shown(list), (std::vector<std::string>{"A", "C"}));
    expectTicksFollowVisibleRows(list);

    // Each way of changing ticks while the ticked group shows them.
    const std::pair<const char*, std::function<void(AppList&)>> changes[] = {
        {"click a shown row", [](AppList& l) { l.clickTick(pathOf("C"), false, true); }},
        {"toggle a row not shown", [](AppList& l) { l.toggleTick(pathOf("C")); }},
        {"untick all", [](AppList& l) { l.untickAll(); }},
    };
    // The changes run one after another on the same list, so each result builds on the one before.
    // From A and C ticked, the click removes C, the toggle brings it back, and the last step
    // clears both.
    const std::vector<std::string> after[] = {{"A"}, {"A", "C"}, {}};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i].second(list);
        EXPECT_EQ(shown(list), after[i]) << changes[i].first;
        expectTicksFollowVisibleRows(list);
    }

    // Elsewhere the shown rows stay as they were.
    list.setGroup(AppList::Group::all());
    list.tickAll([](const ItemPath& path) { return path != pathOf("B"); });
    EXPECT_EQ(shown(list), (std::vector<std::string>{"A", "B", "C"}));
    // Ticked rows follow the order in which the rows were given, C before A, while the shown rows
    // above are sorted by name.
    EXPECT_EQ(tickedNames(list), (std::vector<std::string>{"C", "A"}));
    expectTicksFollowVisibleRows(list);
}

TEST(AppList, ASizeOrLastUseArrivingReordersTheShownRowsWhereTheSortOrGroupReadsIt)
{
    const Date longAgo = now.adding(-200 * day);
    struct Case {
        const char* name;
        AppList::Sort sort;
        AppList::Group group;
        std::vector<std::string> before, after;
    };
    // The same three changes meet each sort and group: C gets size 3, B is opened now, and A moves
    // to 200 days ago. By size, 2, 1, unknown becomes 3, 2, 1, so C goes from last to first. In
    // the unopened group B and A change places. The sort by name reads none of these and stays as
    // it was.
    const Case cases[] = {
        {"by size", AppList::Sort::size, AppList::Group::all(), {"B", "A", "C"}, {"C", "B", "A"}},
        {"by last opened", AppList::Sort::lastOpened, AppList::Group::all(), {"A", "B", "C"}, {"B", "A", "C"}},
        {"not opened lately", AppList::Sort::name, AppList::Group::notOpenedLately(), {"B"}, {"A"}},
        {"by name", AppList::Sort::name, AppList::Group::all(), {"A", "B", "C"}, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        AppList list({row("A", "com.example.a", 1, LastSeen::opened(now.adding(-day))),
                      row("B", "com.example.b", 2, LastSeen::opened(longAgo)), row("C", "com.example.c")},
                     now);
        list.setSort(c.sort);
        list.setGroup(c.group);
        EXPECT_EQ(shown(list), c.before) << c.name;
        // Copied before the changes, so both ways of applying them start from the same rows and
        // can be compared at the end.
        AppList atOnce = list;
        list.setSize(3, pathOf("C"));
        list.setLastSeen(LastSeen::opened(now), pathOf("B"));
        list.setOpened(longAgo, pathOf("A"));
        EXPECT_EQ(shown(list), c.after) << c.name;
        expectTicksFollowVisibleRows(list);

        // The same measures in one step: a size not found keeps the row's own, a last use always
        // replaces it, and a path without a row is given back.
        const auto missing =
            atOnce.setMeasures({{.path = pathOf("C"), .size = 3, .lastSeen = std::nullopt},
                                {.path = pathOf("Gone"), .size = 5, .lastSeen = std::nullopt},
                                {.path = pathOf("B"), .size = std::nullopt, .lastSeen = LastSeen::opened(now)},
                                {.path = pathOf("A"), .size = std::nullopt, .lastSeen = LastSeen::opened(longAgo)}});
        // The caller learns which measures found no row; the others are applied all the same.
        EXPECT_EQ(missing, std::vector<ItemPath>{pathOf("Gone")}) << c.name;
        EXPECT_EQ(atOnce.rows(), list.rows()) << c.name;
        EXPECT_EQ(shown(atOnce), c.after) << c.name;
        expectTicksFollowVisibleRows(atOnce);
    }
}

TEST(AppList, CopiesKeepTheirOwnRowsAndNameOrder)
{
    const AppList first({row("Beta", "com.example.beta", 1), row("Alpha", "com.example.alpha", 2)}, now);
    // Rows may be shared between copies, so a change to the second must not show through in the
    // first, which is checked next.
    AppList second = first;
    second.setSize(99, pathOf("Beta"));
    second.setLastSeen(LastSeen::used(now), pathOf("Alpha"));
    EXPECT_EQ(first.rows()[0].size, 1);
    EXPECT_FALSE(first.rows()[1].lastSeen);
    EXPECT_EQ(second.rows()[0].size, 99);
    EXPECT_EQ(shown(second), (std::vector<std::string>{"Alpha", "Beta"}));

    // New rows bring new names, sorted as such; the copy it came from keeps its own.
    AppList third = second;
    // Zulu carries Beta's identifier under a new name and path. Sort keys remembered from the old
    // rows would put it in the wrong place.
    third.setRows({row("Zulu", "com.example.beta"), row("Mike", "com.example.mike"), row("Echo", "com.example.echo")});
    EXPECT_EQ(shown(third), (std::vector<std::string>{"Echo", "Mike", "Zulu"}));
    EXPECT_EQ(shown(second), (std::vector<std::string>{"Alpha", "Beta"}));
    // The shown rows must still be right after a move, when they can no longer rely on the list
    // they came from.
    AppList moved = std::move(third);
    EXPECT_EQ(shown(moved), (std::vector<std::string>{"Echo", "Mike", "Zulu"}));

    // Rows held from a list are its own until it changes them, which it then does in rows of its own.
    AppList alone({row("Beta", "com.example.beta", 1)}, now);
    const auto held = alone.sharedRows();
    // The same object, not an equal one: handing out the rows does not copy them.
    EXPECT_EQ(held.get(), &alone.rows());
    // While `held` shares the rows, the list has to write to a separate set. Both ways of changing
    // measures are tried, and `held` keeps size 1 and no last use.
    alone.setSize(7, pathOf("Beta"));
    alone.setMeasures({{.path = pathOf("Beta"), .size = 8, .lastSeen = LastSeen::used(now)}});
    EXPECT_EQ((*held)[0].size, 1);
    EXPECT_FALSE((*held)[0].lastSeen);
    EXPECT_EQ(alone.rows()[0].size, 8);
    // What is handed out now is the list's current rows, not the set `held` still owns.
    EXPECT_EQ(alone.sharedRows().get(), &alone.rows());
}

TEST(AppList, CountsAppsByMaker)
{
    AppList list(
        {
            row("One", "com.a.one", {}, {},
                [](AppIdentity& app) {
                    app.signature.teamID = "TEAM1";
                    app.copyright = "\u00A9 Same Name";
                }),
            row("Two", "com.a.two", {}, {},
                [](AppIdentity& app) {
                    app.signature.teamID = "TEAM2";
                    app.copyright = "\u00A9 Same Name";
                }),
            row("Three", "com.a.three", {}, {},
                [](AppIdentity& app) {
                    app.signature.teamID = "TEAM1";
                    app.copyright = "\u00A9 Another Name";
                }),
            row("Keyless", "com.a.keyless"),
            row("Named", "com.a.named", {}, {}, [](AppIdentity& app) { app.copyright = "\u00A9 Acme"; }),
            row("Team Only", "com.a.teamonly", {}, {}, team("ZTEAM")),
        },
        now);
    // TEAM1 is shown under the name of One, the earlier row, not Three's. A team without a name is
    // shown by its identifier, and Keyless, having neither, gets no entry. Entries are in order of
    // the shown name, the key deciding between the two "Same Name" entries.
    EXPECT_EQ(list.makerCounts(),
              (std::vector<AppList::MakerCount>{
                  {"Acme", "Acme", 1}, {"TEAM1", "Same Name", 2}, {"TEAM2", "Same Name", 1}, {"ZTEAM", "ZTEAM", 1}}));
    // An empty key must not gather the apps without a maker.
    list.setGroup(AppList::Group::maker(""));
    EXPECT_TRUE(shown(list).empty());
}

TEST(AppList, NamesSortsAndGroupsByValue)
{
    for (AppList::Sort sort : AppList::allSorts)
        EXPECT_EQ(sortNamed(rawValue(sort)), sort);
    EXPECT_FALSE(sortNamed("Name"));
    EXPECT_EQ(rawValue(AppList::Sort::lastOpened), "lastOpened");

    // Includes two sources and two makers, so groups that differ just in the value they carry are
    // told apart as well.
    const std::vector<AppList::Group> groups{AppList::Group::all(),
                                             AppList::Group::notOpenedLately(),
                                             AppList::Group::ticked(),
                                             AppList::Group::source(AppSource::steam),
                                             AppList::Group::source(AppSource::apple),
                                             AppList::Group::maker("A"),
                                             AppList::Group::maker("B"),
                                             AppList::Group::copies()};
    for (std::size_t i = 0; i < groups.size(); ++i)
        for (std::size_t j = 0; j < groups.size(); ++j)
            EXPECT_EQ(groups[i] == groups[j], i == j);
    // Two groups built separately but equal must hash alike to work as keys.
    EXPECT_EQ(std::hash<AppList::Group>{}(AppList::Group::maker("A")),
              std::hash<AppList::Group>{}(AppList::Group::maker("A")));
    EXPECT_EQ(AppList::Group::source(AppSource::steam).sourceValue(), AppSource::steam);
    // A group that carries no maker gives nothing, not an empty text.
    EXPECT_FALSE(AppList::Group::all().makerKey());
}

TEST(AppRow, DerivesItsMakerAndOpenedDate)
{
    const AppRow made = AppRow::withOpened(row("A", "com.a").identity, 5, now);
    EXPECT_EQ(made.lastSeen, LastSeen::opened(now));
    // Without a date there is no last use at all, rather than one of unknown date.
    EXPECT_FALSE(AppRow::withOpened(row("A", "com.a").identity, 5, std::nullopt).lastSeen);
    EXPECT_EQ(row("A", "com.a", {}, {}, [](AppIdentity& app) { app.source = AppSource::apple; }).maker(), "Apple");
    // The date is the same; the kind of last use is enough to make the rows differ.
    EXPECT_NE(made, AppRow(made.identity, 5, LastSeen::used(now)));
    EXPECT_EQ(made.id(), pathOf("A"));
}

TEST(DropList, AddsEachPathOnce)
{
    DropList drops;
    EXPECT_TRUE(drops.add(row("A", "com.a")));
    // The path decides: another identifier and a size do not make it a new app, and the row added
    // first is kept unchanged.
    EXPECT_FALSE(drops.add(row("A", "com.other", 5)));
    EXPECT_TRUE(drops.add(row("B", "com.b")));
    EXPECT_EQ(names(drops.rows), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(drops.rows.front().identity.bundleID, "com.a");
}
