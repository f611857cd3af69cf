/*
 * Checks the decisions behind the main window as tables of facts and expected answers: the tiles
 * offered, the header's line and number, the quit question, the panes and the layer that holds the
 * keys. The functions under test take what they need as arguments, so no window is built and their
 * cases can stand in any order. PaneBuilds is the exception: it remembers earlier shows, so its
 * steps have to run in the order given. The two header tables belong together, since the number
 * has to be zero wherever the line gives no count.
 */
#include "Uninstall/views/MainView/MainWindow.h"
#include "Uninstall/views/MainView/Panes.h"
#include "Uninstall/views/MainView/WindowLayer.h"
#include "Uninstall/views/tests/AppsScene.h"

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstall::views;

TEST(MainWindowTiles, ShowExtensionsOnlyWhenKnownAndLeftoversBusyUntilAnswered)
{
    // The first flag says whether the leftovers have been answered, the second whether extensions
    // are known. Without extensions their tile is left out rather than shown empty, and the other
    // four keep their order.
    EXPECT_EQ(viewtests::fieldOf(areaTiles(true, false), &AreaTile::area),
              (std::vector{Area::apps, Area::leftovers, Area::updates, Area::log}));
    // The extensions tile goes in the middle, so the tiles after it shift: updates moves from
    // index 2 to 3. Code that finds a tile by a fixed index has to know which of the two lists it
    // holds.
    EXPECT_EQ(viewtests::fieldOf(areaTiles(true, true), &AreaTile::area),
              (std::vector{Area::apps, Area::leftovers, Area::extensions, Area::updates, Area::log}));

    // Extensions are known in both passes, so the check covers all five tiles. Just the leftovers
    // tile may be busy, and just in the pass where answered is false.
    for (bool answered : {false, true}) {
        const auto tiles = areaTiles(answered, true);
        for (const AreaTile& tile : tiles)
            EXPECT_EQ(tile.busy, tile.area == Area::leftovers && !answered) << tile.title;
    }
    // The indices below hold for the list with extensions: 2 is the extensions tile and 4 the log.
    const auto tiles = areaTiles(true, true);
    EXPECT_EQ(tiles[0], (AreaTile{Area::apps, "Apps", "square.grid.2x2", false}));
    EXPECT_EQ(tiles[2], (AreaTile{Area::extensions, "Extensions", "puzzlepiece.extension", false}));
    EXPECT_EQ(tiles[4].title, "Log");
}

TEST(MainWindowHeader, CountLineFollowsTheAreaAndItsState)
{
    // Absent and empty mean different things here. No leftoverSizes means the search still runs,
    // an empty list that it found nothing; no updatesFound means not checked, 0 that all is up to
    // date. Some facts also outrank others: done beats the area's own line and even
    // readingJournal, loading hides the 12 apps already known, and 3 updates found go unsaid while
    // checks aren't enabled.
    const std::pair<HeaderFacts, const char*> cases[] = {
        {{.area = Area::apps, .loading = true, .shownApps = 12}, "Looking in your Applications folders"},
        {{.area = Area::apps, .shownApps = 12}, "12 apps"},
        {{.area = Area::apps, .shownApps = 1}, "1 app"},
        {{.area = Area::apps, .shownApps = 0}, "0 apps"},
        {{.area = Area::apps, .done = true, .shownApps = 3},
         "Nothing is erased. Everything goes to the Trash, and Put Back in Uninstall returns it."},
        {{.area = Area::leftovers}, "Looking for leftovers"},
        {{.area = Area::leftovers, .leftoverSizes = std::vector<std::int64_t>{}}, "No leftovers found."},
        {{.area = Area::leftovers, .done = true, .leftoverSizes = std::vector<std::int64_t>{}},
         "Nothing is erased. Everything goes to the Trash, and Put Back in Uninstall returns it."},
        {{.area = Area::extensions}, "Browser extensions"},
        {{.area = Area::updates, .updatesFound = 3}, "Off until you allow update checks below."},
        {{.area = Area::updates, .updatesEnabled = true}, "Not checked yet."},
        {{.area = Area::updates, .updatesEnabled = true, .updatesFound = 0},
         "Every app Uninstall could check is up to date."},
        {{.area = Area::updates, .updatesEnabled = true, .updatesFound = 1},
         "1 update found. Tick the apps you want, then update them in 1 click."},
        {{.area = Area::updates, .updatesEnabled = true, .updatesFound = 4},
         "4 updates found. Tick the apps you want, then update them in 1 click."},
        {{.area = Area::log, .runs = 1}, "1 removal kept"},
        {{.area = Area::log, .runs = 0}, "0 removals kept"},
        {{.area = Area::log, .readingJournal = true, .runs = 1}, "Reading the removal log"},
        {{.area = Area::log, .done = true, .readingJournal = true},
         "Nothing is erased. Everything goes to the Trash, and Put Back in Uninstall returns it."},
    };
    for (const auto& [facts, expected] : cases)
        EXPECT_EQ(countLine(facts), expected) << "area " << rawValue(facts.area);

    // The sizes are summed and written by the kit's one formatting.
    const std::string line =
        countLine({.area = Area::leftovers, .leftoverSizes = std::vector<std::int64_t>{1000, 2000}});
    // 1000 and 2000 make 3000, so the size has to contain a 3. The separator and the unit are the
    // formatter's choice, so the test looks for the digit and not for a whole text.
    EXPECT_TRUE(line.starts_with("2 items, ")) << line;
    EXPECT_NE(line.find('3'), std::string::npos) << line;
    EXPECT_TRUE(
        countLine({.area = Area::leftovers, .leftoverSizes = std::vector<std::int64_t>{5}}).starts_with("1 item, "));
}

TEST(MainWindowHeader, CountValueIsTheNumberTheLineCounts)
{
    // A count that is known but not shown gives 0: 12 apps while loading, 3 apps once done, 3
    // updates with checks off. For leftovers the value is the number of items, so sizes 1000 and
    // 2000 give 2 and not 3000.
    const std::pair<HeaderFacts, double> cases[] = {
        {{.area = Area::apps, .shownApps = 12}, 12},
        {{.area = Area::apps, .loading = true, .shownApps = 12}, 0},
        {{.area = Area::apps, .done = true, .shownApps = 3}, 0},
        {{.area = Area::leftovers}, 0},
        {{.area = Area::leftovers, .leftoverSizes = std::vector<std::int64_t>{1000, 2000}}, 2},
        {{.area = Area::extensions}, 0},
        {{.area = Area::updates, .updatesFound = 3}, 0},
        {{.area = Area::updates, .updatesEnabled = true, .updatesFound = 4}, 4},
        {{.area = Area::log, .runs = 7}, 7},
        {{.area = Area::log, .readingJournal = true, .runs = 1}, 0},
    };
    // The message adds the line for the same facts, so a failure shows the number beside the text
    // it should agree with.
    for (const auto& [facts, expected] : cases)
        EXPECT_EQ(countValue(facts), expected) << "area " << rawValue(facts.area) << ": " << countLine(facts);
}

TEST(MainWindowHeader, DisplayNameComesFromTheInformationFileWhenItIsAText)
{
    using platform::PlistDictionary;
    using platform::PlistValue;
    // No file, a file without the key and a value that isn't text all end at the same built-in
    // name. The number 3 is not turned into the text "3".
    EXPECT_EQ(displayName(std::nullopt), "Uninstall");
    EXPECT_EQ(displayName(PlistDictionary{}), "Uninstall");
    EXPECT_EQ(displayName(PlistDictionary{{"CFBundleDisplayName", PlistValue(std::int64_t{3})}}), "Uninstall");
    EXPECT_EQ(displayName(PlistDictionary{{"CFBundleDisplayName", PlistValue(std::string("Uninstall Pro"))}}),
              "Uninstall Pro");
}

TEST(MainWindowQuit, QuestionCountsWhatTheMoveHoldsInAll)
{
    // The question names the total and not what is left: with 150 of 200 done it still says 200.
    // Without any progress the count is 0, which takes the plural.
    EXPECT_EQ(quitQuestion(std::nullopt), "Uninstall is still moving 0 items. Quit anyway?");
    EXPECT_EQ(quitQuestion(Progress{.done = 0, .of = 1}), "Uninstall is still moving 1 item. Quit anyway?");
    EXPECT_EQ(quitQuestion(Progress{.done = 150, .of = 200}), "Uninstall is still moving 200 items. Quit anyway?");
    // A move's question while it moves, the save's once only the save holds the quit.
    EXPECT_EQ(quitQuestion(Progress{.done = 1, .of = 2}, true, true),
              "Uninstall is still moving 2 items. Quit anyway?");
    // The save's wording needs both halves: no move running and a save that holds the quit. With
    // neither, as in the next check, the question falls back to the move's wording with 0 items.
    EXPECT_EQ(quitQuestion(std::nullopt, false, true),
              "Uninstall is still saving the record of what it moved. Quit anyway?");
    EXPECT_EQ(quitQuestion(std::nullopt, false, false), "Uninstall is still moving 0 items. Quit anyway?");
    // Unanswered, the quit the user asked for goes on by itself: the question says so.
    EXPECT_EQ(quitWaitLine(false), "Uninstall quits by itself once it's done, unless you keep going.");
    // The flag adds that the program opens again after the quit; the rest of the sentence is the
    // same.
    EXPECT_EQ(quitWaitLine(true), "Uninstall quits and opens again by itself once it's done, unless you keep going.");
}

TEST(MainWindowPanes, TheShownAreaShowsItsViewOrItsResultInItsPlace)
{
    // Comparing whole sets catches a pane too many as well as a missing one.
    struct Case {
        Area area;
        bool resultShown;
        PaneSet shown;
    };
    // Each area comes twice, without and with a result. Every expected set holds exactly one pane,
    // so a result takes the area's place and never stands beside it.
    const Case cases[] = {
        {.area = Area::apps, .resultShown = false, .shown = {Pane::apps}},
        {.area = Area::apps, .resultShown = true, .shown = {Pane::result}},
        {.area = Area::leftovers, .resultShown = false, .shown = {Pane::leftovers}},
        {.area = Area::leftovers, .resultShown = true, .shown = {Pane::result}},
        {.area = Area::extensions, .resultShown = false, .shown = {Pane::extensions}},
        {.area = Area::extensions, .resultShown = true, .shown = {Pane::result}},
        {.area = Area::updates, .resultShown = false, .shown = {Pane::updates}},
        {.area = Area::updates, .resultShown = true, .shown = {Pane::result}},
        {.area = Area::log, .resultShown = false, .shown = {Pane::log}},
        // A put back from the log that left items in the Trash shows what stayed in the log's place, not
        // drawn over its list.
        {.area = Area::log, .resultShown = true, .shown = {Pane::result}},
    };
    // EXPECT_TRUE prints just the expression, so the message has to name the area and the flag of
    // the failing case.
    for (const Case& c : cases)
        EXPECT_TRUE(shownPanes(c.area, c.resultShown) == c.shown)
            << rawValue(c.area) << (c.resultShown ? " with its result" : "");
}

TEST(MainWindowPanes, APaneIsBuiltOnItsFirstShowAndKept)
{
    // The areas as a user goes through them: the window's start, a move and its result, the log, the
    // apps again.
    const std::pair<PaneSet, PaneSet> steps[] = {
        {{Pane::apps}, {Pane::apps}},
        {{Pane::apps}, {Pane::apps}},
        {{Pane::updates}, {Pane::apps, Pane::updates}},
        {{Pane::leftovers}, {Pane::apps, Pane::updates, Pane::leftovers}},
        {{Pane::result}, {Pane::apps, Pane::updates, Pane::leftovers, Pane::result}},
        {{Pane::log}, {Pane::apps, Pane::updates, Pane::leftovers, Pane::result, Pane::log}},
        {{Pane::apps}, {Pane::apps, Pane::updates, Pane::leftovers, Pane::result, Pane::log}},
    };
    // One object goes through all the steps, because each expected set is the sum of the shows
    // before it. Showing apps a second time adds nothing, and the last step shows one pane while
    // all five built so far stay.
    PaneBuilds builds;
    EXPECT_TRUE(builds.built() == PaneSet{}) << "nothing is built before the window shows a pane";
    int step = 0;
    for (const auto& [shown, built] : steps) {
        // What show returns has to be the set after the call, the same one built gives when asked
        // next.
        EXPECT_TRUE(builds.show(shown) == built) << "step " << step;
        EXPECT_TRUE(builds.built() == built) << "step " << step;
        ++step;
    }
    EXPECT_FALSE(builds.built().has(Pane::extensions)) << "a pane never shown is never built";
}

TEST(MainWindowLayers, TheTopmostSheetOrAMenuOverItHoldsTheKeys)
{
    using enum WindowLayer;
    // A case pairs the sheets that are up with the one layer that should hold the keys.
    struct Case {
        SheetsShown shown;
        WindowLayer holder;
    };
    // From the bottom up the order is content, access sheet, confirmation, message, quit question.
    // With a dot a name is a field of SheetsShown; without one it is the WindowLayer value that
    // using enum brings into scope.
    const Case cases[] = {
        {.shown = {}, .holder = content},
        {.shown = {.accessSheet = true}, .holder = accessSheet},
        {.shown = {.confirmation = true}, .holder = confirmation},
        {.shown = {.message = true}, .holder = message},
        {.shown = {.quitQuestion = true}, .holder = quitQuestion},
        // A question asked over a sheet is answered first; the quit question stands over everything.
        {.shown = {.accessSheet = true, .message = true}, .holder = message},
        {.shown = {.accessSheet = true, .confirmation = true}, .holder = confirmation},
        {.shown = {.confirmation = true, .message = true}, .holder = message},
        {.shown = {.accessSheet = true, .confirmation = true, .message = true, .quitQuestion = true},
         .holder = quitQuestion},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysLayer(c.shown), c.holder) << rawValue(c.holder);
        // Two layers pass in each case: the holder and the menus, which may take the keys over
        // whatever is up. keysLayer itself never answers menus in these cases.
        for (const WindowLayer layer : allWindowLayers)
            EXPECT_EQ(mayHaveKeys(c.shown, layer), layer == c.holder || layer == menus)
                << rawValue(layer) << " under " << rawValue(c.holder);
    }
}
