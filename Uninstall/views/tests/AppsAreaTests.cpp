/*
 * Checks what surrounds the app list in the sidebar: the Show and Sort menus, what the body draws,
 * the tick line, the search, and the keys of the list. The menu tests compute sections and labels
 * from an AppList value. The others write through writeShow, writeSearch, writeTicks or
 * pressAppListKey, then read the published list and the selection back from the model. Two states
 * meet in the key tests, the model's chosen app and the cursor inside the list's ticks, and much
 * of what they check is which of the two a key starts from.
 */
#include "Uninstall/views/AppsArea/AppsArea.h"

#include "Uninstall/views/tests/AppsScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

using namespace uninstall;
using namespace uninstall::views;
using tessary::ui::ListKey;
using viewtests::AppsScene;
using viewtests::sceneApp;

namespace {

// The source and Apple's signature are set apart from each other, because an app signed by Apple
// can come from the App Store and must then be left out of that source's count.
AppRow appsAreaSourced(const std::string& name, AppSource source, bool appleSigned = false)
{
    AppRow row = sceneApp(name);
    row.identity.source = source;
    row.identity.signature.isApple = appleSigned;
    return row;
}

// Counted back from the same fixed time that the scene gives its list, so 100 days ago is 100 days
// for the list too.
AppRow appsAreaOpened(const std::string& name, double daysAgo)
{
    AppRow row = sceneApp(name);
    row.lastSeen = LastSeen::opened(platform::Date{viewtests::sceneNow - daysAgo * 86'400});
    return row;
}

// Names in the order the list shows them, after its group, search and hidden apps have been
// applied, so a comparison checks both the filter and the sort.
std::vector<std::string> appsAreaShown(const UninstallModel& model)
{
    std::vector<std::string> names;
    for (const AppRow& row : model.list().visibleRows())
        names.push_back(row.identity.name);
    return names;
}

// A name without a row in the scene gives a path that the list does not know, which the last test
// uses on purpose.
ItemPath appsAreaPath(const std::string& name) { return ItemPath("/Applications/" + name + ".app"); }

} // namespace

TEST(ShowChoice, MapsToTheListsGroupAndReadsTickedAndCopiesAsAllApps)
{
    // Each pair has to hold in both directions, choice to group and group to choice, and the
    // choice must also come back from its own id. A choice that fails the last step could not be
    // found again from the id a menu hands back.
    const std::pair<ShowChoice, AppList::Group> both[] = {
        {ShowChoice::of(AppSource::steam), AppList::Group::source(AppSource::steam)},
        {ShowChoice::ofMaker("TEAM1"), AppList::Group::maker("TEAM1")},
        {ShowChoice::all(), AppList::Group::all()},
        {ShowChoice::lately(), AppList::Group::notOpenedLately()},
    };
    for (const auto& [choice, group] : both) {
        EXPECT_EQ(choice.group(), group) << choice.id();
        EXPECT_EQ(ShowChoice::reading(group), choice) << choice.id();
        EXPECT_EQ(ShowChoice::named(choice.id()), choice) << choice.id();
    }
    // These two groups have no choice of their own, so going from group to choice and back does
    // not return them.
    EXPECT_EQ(ShowChoice::reading(AppList::Group::ticked()), ShowChoice::all());
    EXPECT_EQ(ShowChoice::reading(AppList::Group::copies()), ShowChoice::all());
    // A maker's id is text of other apps' files: any text after the prefix, a colon included.
    EXPECT_EQ(ShowChoice::named("maker:a:b"), ShowChoice::ofMaker("a:b"));
    // An id that is not known gives no choice instead of falling back to all apps. "ticked" is a
    // group of the list but still not something to choose here.
    for (const char* unknown : {"", "source:nowhere", "ticked", "All"})
        EXPECT_FALSE(ShowChoice::named(unknown)) << unknown;
    // Maker ids are compared letter by letter, case included.
    EXPECT_NE(ShowChoice::ofMaker("a"), ShowChoice::ofMaker("A"));
    // Both are choices of a source, so a hash of the kind of choice alone would make them equal;
    // the source itself has to go into it.
    EXPECT_NE(std::hash<ShowChoice>{}(ShowChoice::of(AppSource::steam)),
              std::hash<ShowChoice>{}(ShowChoice::of(AppSource::appStore)));
}

TEST(ShowMenu, LeavesOutASectionWithNothingToChoose)
{
    AppsScene scene({appsAreaOpened("Old", 100), appsAreaOpened("Recent", 3)});
    const AppList list = scene->list();
    // The condition the test rests on: with a maker in the list, a third section would rightly be
    // there.
    ASSERT_TRUE(list.makerCounts().empty()) << "no app of the scene names its maker";
    const auto sections = showSections(list);
    ASSERT_EQ(sections.size(), 2u) << "no Maker heading, and no divider before it";
    EXPECT_EQ(sections.back().heading, "From");
    for (const auto& section : sections)
        EXPECT_FALSE(section.entries.empty());
}

TEST(ShowMenu, ListsSourcesAndMakersWithCountsThatKeepHiddenAppsAndLeaveOutApples)
{
    AppRow store = appsAreaSourced("Ledger", AppSource::appStore);
    // The team identifier is what makes Ledger count toward a maker, and it is the id looked up
    // further down.
    store.identity.signature.teamID = "TEAMLEDGER";
    AppRow hiddenStore = appsAreaSourced("Hidden", AppSource::appStore);
    AppRow appleStore = appsAreaSourced("Pages", AppSource::appStore, true);
    AppRow steam = appsAreaSourced("Quest", AppSource::steam);
    AppRow extension = appsAreaSourced("Translate", AppSource::browserExtension);
    // Old and Older make up the 2 of Not Opened Lately. Recent was opened 3 days ago, and the apps
    // without a known last use do not count there. The same three opened apps have no source set,
    // which gives Downloaded its 3.
    AppsScene scene({store, hiddenStore, appleStore, steam, extension, appsAreaOpened("Old", 100),
                     appsAreaOpened("Older", 400), appsAreaOpened("Recent", 3)});
    AppList list = scene->list();
    // Hides the app by its identifier in this copy only; the model's own list is not written. The
    // App Store count stays at Ledger and Hidden, 2.
    list.setIgnored({hiddenStore.identity.bundleID});

    const auto sections = showSections(list);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0], (ShowSection{.heading = std::nullopt,
                                        .entries = {{ShowChoice::all(), "All Apps"},
                                                    {ShowChoice::lately(), "Not Opened Lately (2)"}}}));
    // The hidden app counts; Apple's app of the same source does not; extensions get no entry.
    EXPECT_EQ(sections[1], (ShowSection{.heading = "From",
                                        .entries = {{ShowChoice::of(AppSource::appStore), "App Store (2)"},
                                                    {ShowChoice::of(AppSource::steam), "Steam games (1)"},
                                                    {ShowChoice::of(AppSource::other), "Downloaded (3)"}}}));
    ASSERT_EQ(sections[2].heading, "Maker");
    const auto makers = list.makerCounts();
    // One entry for each maker the list counts. The front entry is then compared with the front
    // maker, so the menu starts with the list's first.
    ASSERT_EQ(sections[2].entries.size(), makers.size());
    EXPECT_EQ(sections[2].entries.front().choice, ShowChoice::ofMaker(makers.front().id));

    const auto ledger = std::ranges::find(makers, std::string("TEAMLEDGER"), &AppList::MakerCount::id);
    ASSERT_NE(ledger, makers.end());
    EXPECT_EQ(showLabel(ShowChoice::ofMaker("TEAMLEDGER"), list), ledger->name + " (1)")
        << "a maker with an entry reads its name and count";
    // An id that no maker of the list has serves as its own label, without a count and with its
    // characters unchanged.
    EXPECT_EQ(showLabel(ShowChoice::ofMaker("<b>nobody</b>"), list), "<b>nobody</b>");
    EXPECT_EQ(showLabel(ShowChoice::reading(AppList::Group::copies()), list), "All Apps");
}

TEST(SortMenu, OffersEveryOrderWithItsName)
{
    const auto entries = sortEntries();
    ASSERT_EQ(entries.size(), AppList::allSorts.size());
    // The first and the fourth entry are checked by position, so the order of the menu is pinned
    // along with the names.
    EXPECT_EQ(entries[0], (std::pair{AppList::Sort::name, std::string("Name")}));
    EXPECT_EQ(entries[3], (std::pair{AppList::Sort::lastUpdated, std::string("Last updated")}));
}

TEST(Sidebar, BodyShowsTheFirstLoadsPulseThenTheListOrNothingMatches)
{
    struct Case {
        bool loading;
        // rows counts the whole list, shown what the group and the search leave of it.
        std::size_t rows, shown;
        SidebarBody body;
    };
    // The pulse is drawn only while loading with no rows at all. A reload over 5 rows keeps
    // showing the list, and a finished load with 0 rows says that there is nothing to show.
    const Case cases[] = {
        {true, 0, 0, SidebarBody::loading},        {true, 5, 5, SidebarBody::list},
        {true, 5, 0, SidebarBody::nothingToShow},  {false, 0, 0, SidebarBody::nothingToShow},
        {false, 5, 0, SidebarBody::nothingToShow}, {false, 5, 2, SidebarBody::list},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sidebarBody(c.loading, c.rows, c.shown), c.body) << c.loading << " " << c.rows << " " << c.shown;
}

TEST(Sidebar, TickLineOffersTickAllShownOnlyOutsideAllApps)
{
    AppsScene scene({sceneApp("Alpha"), sceneApp("Beta"), sceneApp("Gamma")});
    // Without a tick there is no line, rather than one that reads "0 ticked".
    EXPECT_FALSE(tickLine(scene->list()));
    scene->toggleTick(appsAreaPath("Alpha"));
    scene->toggleTick(appsAreaPath("Gamma"));
    EXPECT_EQ(tickLine(scene->list()), (TickLine{.count = "2 ticked", .tickAllShown = false}));
    // Narrowing the list leaves the ticks alone, so the count stays at 2 while the offer to tick
    // what is shown appears.
    writeShow(*scene, ShowChoice::lately());
    EXPECT_EQ(tickLine(scene->list()), (TickLine{.count = "2 ticked", .tickAllShown = true}));
}

TEST(Sidebar, SearchNarrowsAtOnceAndClearSearchPublishesTheSearchThenTheGroup)
{
    // Foo falls under Not Opened Lately with its 200 days. Bar has no known last use and comes
    // back only when the group is cleared too.
    AppsScene scene({appsAreaOpened("Foo", 200), sceneApp("Bar")});
    writeShow(*scene, ShowChoice::lately());
    writeSearch(*scene, "zzz");
    EXPECT_TRUE(appsAreaShown(*scene).empty());
    EXPECT_EQ(sidebarBody(false, scene->list().rows().size(), scene->list().visibleRows().size()),
              SidebarBody::nothingToShow);

    // The hub speaks before each write: at the second notice the first write is in place.
    std::vector<std::pair<std::string, AppList::Group>> before;
    // Other fields may be announced as well, so the listener keeps to the list and notes its state
    // at each notice.
    const auto listener = scene->fields().listen([&](Field field) {
        if (field == Field::list)
            before.emplace_back(scene->list().search(), scene->list().group());
    });
    clearSearch(*scene);
    // The listener holds a reference to before, which is destroyed ahead of the scene, so it is
    // taken off while both still exist.
    scene->fields().ignore(listener);
    ASSERT_EQ(before.size(), 2u);
    // At the second notice the search is already empty and the group still stands, which proves
    // two writes in that order. One write for both would have given a single notice.
    EXPECT_EQ(before[1], (std::pair{std::string(), AppList::Group::notOpenedLately()}));
    EXPECT_EQ(scene->list().group(), AppList::Group::all());
    EXPECT_EQ(appsAreaShown(*scene), (std::vector<std::string>{"Bar", "Foo"}));
}

TEST(AppListKeys, EscapeUnticksAllOrPassesOnAndReturnOnlyFlipsTheRemovedList)
{
    AppsScene scene({sceneApp("Alpha"), sceneApp("Beta")});
    // False means that the key was not used and goes on to whoever has the focus.
    EXPECT_FALSE(pressAppListKey(*scene, ListKey::escape, false, false)) << "nothing ticked: the field takes it";

    // Beta is chosen and unticked, so a Return that ticked the chosen row would show up as a
    // second tick.
    scene->selection.set(appsAreaPath("Beta"));
    scene->toggleTick(appsAreaPath("Alpha"));
    EXPECT_TRUE(pressAppListKey(*scene, ListKey::enter, false, false));
    EXPECT_TRUE(scene->showRemoved());
    EXPECT_EQ(scene->list().tickedPaths().size(), 1u) << "Return ticks nothing";
    EXPECT_TRUE(pressAppListKey(*scene, ListKey::enter, false, false));
    EXPECT_FALSE(scene->showRemoved());

    // With a tick in place Escape is used up here, and it clears the chosen app together with the
    // ticks.
    EXPECT_TRUE(pressAppListKey(*scene, ListKey::escape, false, false));
    EXPECT_TRUE(scene->list().tickedPaths().empty());
    EXPECT_EQ(scene->selection(), std::nullopt);
}

TEST(AppListKeys, ArrowsChooseFromTheChosenAppAndSpaceTicksOnlyWhatProtectionAllows)
{
    // Sorted by name: Alpha, Beta, Safari (Apple's, refused).
    AppsScene scene({sceneApp("Beta"), sceneApp("Safari", "com.apple.Safari"), sceneApp("Alpha")});
    // Entering the list from the find field: the first Down chooses the first row.
    EXPECT_TRUE(pressAppListKey(*scene, ListKey::down, false, false));
    EXPECT_EQ(scene->selection(), appsAreaPath("Alpha"));
    EXPECT_TRUE(pressAppListKey(*scene, ListKey::down, false, false));
    EXPECT_EQ(scene->selection(), appsAreaPath("Beta"));

    // A click chose Safari elsewhere: Up starts there.
    scene->selection.set(appsAreaPath("Safari"));
    // Starting from Beta, the row the keys had reached before, Up would have given Alpha.
    EXPECT_TRUE(pressAppListKey(*scene, ListKey::up, false, false));
    EXPECT_EQ(scene->selection(), appsAreaPath("Beta"));

    // Space ticks the row under the cursor, never a refused one.
    EXPECT_TRUE(pressAppListKey(*scene, ListKey::space, false, false));
    EXPECT_EQ(scene->list().tickedPaths(), (AppList::PathSet{appsAreaPath("Beta")}));
    EXPECT_TRUE(pressAppListKey(*scene, ListKey::down, false, false));
    // Down has moved to Safari. Space still counts as used there, so it does not reach the window,
    // but the ticks stay as they were.
    EXPECT_TRUE(pressAppListKey(*scene, ListKey::space, false, false));
    EXPECT_EQ(scene->list().tickedPaths(), (AppList::PathSet{appsAreaPath("Beta")}));
    // Left and Right belong to the window in a column.
    EXPECT_FALSE(pressAppListKey(*scene, ListKey::left, false, false));
}

TEST(AppListKeys, AMovedCursorChoosesItsAppButAStillOneLeavesTheChoice)
{
    AppsScene scene({sceneApp("Alpha"), sceneApp("Beta")});
    AppList::Ticks same = scene->list().ticks();
    // There is a cursor as soon as the list shows a row, on the first one until something moves
    // it.
    const auto cursor = *same.current();
    same.toggle(cursor);
    // The tick is published, but the cursor is where it was, so the choice is not touched.
    // Otherwise ticking a row would also choose it.
    writeTicks(*scene, same);
    EXPECT_EQ(scene->selection(), std::nullopt) << "the cursor stayed on Alpha";
    EXPECT_EQ(scene->list().tickedPaths(), (AppList::PathSet{appsAreaPath("Alpha")}));

    AppList::Ticks moved = scene->list().ticks();
    // One row down from Alpha. Because the cursor now differs from the published one, writing it
    // also chooses Beta.
    moved.move(1, false);
    writeTicks(*scene, moved);
    EXPECT_EQ(scene->selection(), appsAreaPath("Beta"));
    EXPECT_EQ(scene->list().ticks().current(), appsAreaPath("Beta"));
}

TEST(AppListKeys, TheMarkedRowIsTheOneTheKeysActOn)
{
    struct Case {
        const char* what;
        // Brings a new scene into the state that the case describes, before the marked row is
        // asked for.
        std::function<void(UninstallModel&)> set;
        std::optional<std::string> marked;
    };
    // Sorted by name: Alpha, Beta, Gamma.
    const Case cases[] = {
        {"nothing chosen: the cursor on the first row", [](UninstallModel&) {}, "Alpha"},
        {"Beta chosen", [](UninstallModel& model) { model.selection.set(appsAreaPath("Beta")); }, "Beta"},
        {"Beta chosen, then Gamma ticked by a click",
         [](UninstallModel& model) {
             // The choice outranks the row that was ticked last: Gamma has the newest tick, yet
             // the keys still act on Beta.
             model.selection.set(appsAreaPath("Beta"));
             model.toggleTick(appsAreaPath("Gamma"));
         },
         "Beta"},
        {"Alpha ticked, then Down twice",
         [](UninstallModel& model) {
             model.toggleTick(appsAreaPath("Alpha"));
             // Nothing is chosen yet, so the first Down chooses Alpha itself and the second goes
             // on to Beta. Moving on at once would have ended on Gamma.
             pressAppListKey(model, ListKey::down, false, false);
             pressAppListKey(model, ListKey::down, false, false);
         },
         "Beta"},
        {"the chosen app searched away",
         [](UninstallModel& model) {
             // Beta stays out of the list that "Gam" leaves, so the mark cannot rest on it and
             // falls to Gamma, the one row shown.
             model.selection.set(appsAreaPath("Beta"));
             writeSearch(model, "Gam");
         },
         "Gamma"},
        {"nothing shown", [](UninstallModel& model) { writeSearch(model, "zzz"); }, std::nullopt},
    };
    for (const Case& c : cases) {
        AppsScene scene({sceneApp("Gamma"), sceneApp("Alpha"), sceneApp("Beta")});
        c.set(*scene);
        const auto marked = keyRow(scene->list(), scene->selection());
        EXPECT_EQ(marked, c.marked ? std::optional(appsAreaPath(*c.marked)) : std::nullopt) << c.what;
        // With no row shown there is nothing for Space to flip, and the path below must not be
        // read.
        if (!marked)
            continue;
        // Space flips the tick of the marked row, and of no other.
        AppList::PathSet expected = scene->list().tickedPaths();
        // A flip by hand: erase gives 0 when the path was not ticked, and then it is added. For
        // Alpha ticked and Beta marked, {Alpha} becomes {Alpha, Beta}.
        if (!expected.erase(*marked))
            expected.insert(*marked);
        EXPECT_TRUE(pressAppListKey(*scene, ListKey::space, false, false)) << c.what;
        EXPECT_EQ(scene->list().tickedPaths(), expected) << c.what;
    }
}

TEST(AppListTicks, TickableOnlyForRowsProtectionAllows)
{
    AppsScene scene({sceneApp("Alpha"), sceneApp("Safari", "com.apple.Safari")});
    const Protection protection = protectionOf(*scene);
    EXPECT_TRUE(tickable(scene->list(), protection, appsAreaPath("Alpha")));
    EXPECT_FALSE(tickable(scene->list(), protection, appsAreaPath("Safari")));
    // A path without a row is refused like a protected one, so a stale path cannot be ticked.
    EXPECT_FALSE(tickable(scene->list(), protection, appsAreaPath("Nowhere")));
}
