/*
 * Pins down how the bar's line, button, call and busy state follow from a plain set of facts. Most
 * tests fill a FlowFacts by hand and pass it to flowBar, or to busyLine for the busy part alone,
 * so no window or model is needed. A single test goes through a scene instead: it reads the facts
 * from it, stops the search the bar offers to stop, then reads the facts anew. Fields left out
 * keep their defaults, so each case names just what should matter to its result.
 */
#include "Uninstall/views/FlowBar/FlowBar.h"
#include "Uninstall/views/tests/AppsScene.h"

#include <gtest/gtest.h>

#include <limits>

using namespace uninstall;
using namespace uninstall::views;

namespace {

// A move of Foo in the apps area, 2 of 4 items gone.
FlowFacts movingFoo()
{
    // The two areas must be equal for the move to show as busy; tests copy these facts and change
    // one field at a time to see which one decides.
    return {.area = Area::apps,
            .working = true,
            .workingArea = Area::apps,
            .progress = Progress{2, 4},
            .workingNames = {"Foo"},
            .visibleRows = 3};
}

} // namespace

TEST(FlowBarApps, NamesTheChosenAppWhileItsFilesAreFoundAndForceQuitsStuckApps)
{
    const FlowFacts finding{.area = Area::apps, .finding = true, .chosenName = "Foo", .visibleRows = 3};
    const FlowBarValue bar = flowBar(finding);
    EXPECT_EQ(bar.line, "Foo");
    // U+2068 and U+2069 isolate the name, so that one written right to left cannot reorder the
    // words around it. The line above is the name alone, with nothing around it to protect, and
    // has no marks.
    EXPECT_EQ(bar.action, "Uninstall \u2068Foo\u2069");
    EXPECT_EQ(bar.run, FlowCall::uninstall);
    EXPECT_FALSE(bar.returnKey);
    EXPECT_FALSE(bar.enabled) << "the model says whether it may run";

    FlowFacts ticked = finding;
    ticked.tickedApps = 2;
    // The 3 is the number of visible rows, not the 2 ticks: while the files are still being found,
    // a batch falls back to the row count.
    EXPECT_EQ(flowBar(ticked).line, "3 apps") << "a ticked batch is not the chosen app";

    // The finding flag is still set here, so this also shows that a stuck app takes precedence
    // over the search and enables a button that was off.
    FlowFacts stuck = finding;
    stuck.stuck = {"Foo"};
    const FlowBarValue quit = flowBar(stuck);
    EXPECT_EQ(quit.line, "\u2068Foo\u2069 is still open. It may be asking you to save.");
    EXPECT_EQ(quit.action, "Force Quit and Uninstall");
    EXPECT_TRUE(quit.enabled);
    EXPECT_EQ(quit.run, FlowCall::forceQuitUninstall);
    // The second name changes the grammar too: "is" and "It" become "are" and "They".
    stuck.stuck = {"Foo", "Bar"};
    EXPECT_EQ(flowBar(stuck).line,
              "\u2068Foo\u2069 and \u2068Bar\u2069 are still open. They may be asking you to save.");
}

TEST(FlowBarApps, LineAndButtonFollowTheSummary)
{
    using Button = RemovalSummary::Button;
    // The row counts differ from the summaries' numbers, to show which one the line used. One name
    // is written out and two become "2 apps", while an empty list of names falls back to the 4
    // rows and leaves its 3000 bytes unsaid. Sizes use decimal units, 2'500'000 bytes being 2.5
    // MB, and a size of zero is still written.
    const std::tuple<FlowFacts, const char*, const char*> cases[] = {
        {{.area = Area::apps, .loading = true}, "Looking in your Applications folders", "Uninstall"},
        {{.area = Area::apps, .visibleRows = 1}, "1 app", "Uninstall"},
        {{.area = Area::apps,
          .summary = FlowFacts::Summary{{"Foo"}, 2'500'000, Button::uninstall("Foo")},
          .visibleRows = 9},
         "\u2068Foo\u2069, 2.5 MB",
         "Uninstall \u2068Foo\u2069"},
        {{.area = Area::apps,
          .summary = FlowFacts::Summary{{"Foo", "Bar"}, 0, Button::quitAndUninstallMany(1, 2)},
          .visibleRows = 9},
         "2 apps, 0 KB",
         "Quit 1 App and Uninstall 2"},
        {{.area = Area::apps, .summary = FlowFacts::Summary{{}, 3000, Button::removeLeftovers(1)}, .visibleRows = 4},
         "4 apps",
         "Remove 1 Leftover"},
    };
    for (const auto& [facts, line, action] : cases) {
        const FlowBarValue bar = flowBar(facts);
        EXPECT_EQ(bar.line, line);
        EXPECT_EQ(bar.action, action) << line;
        EXPECT_FALSE(bar.busy) << line;
    }
}

TEST(FlowBarBusy, AMoveShowsOnlyInItsAreaWithProgressAndStop)
{
    FlowFacts facts = movingFoo();
    // Absent progress and a progress of 0 of 0 are different states: the first has no value at
    // all, the second has the value 0.
    facts.progress.reset();
    EXPECT_EQ(busyLine(facts), (FlowBusy{"Checking items before the move", std::nullopt, FlowStop::move}))
        << "before any progress the items are looked at: no value, but Stop";
    facts.progress = Progress{2, 4};
    EXPECT_EQ(busyLine(facts), (FlowBusy{"Uninstalling \u2068Foo\u2069", 0.5, FlowStop::move}));
    facts.progress = Progress{0, 0};
    EXPECT_EQ(busyLine(facts)->value, 0.0) << "a progress of nothing shows 0";
    // 5 of 4 would be 1.25, beyond a full bar, so the value is held at 1.
    facts.progress = Progress{5, 4};
    EXPECT_EQ(busyLine(facts)->value, 1.0) << "more done than counted at the start stops the bar full";

    // Missing progress wins over names, and names win over item counts. The item sentence takes
    // the total, not what is done: 1 of 7 reads "7 items".
    const std::tuple<std::vector<std::string>, std::optional<Progress>, const char*> sentences[] = {
        {{"Foo", "Bar", "Baz"}, Progress{0, 9}, "Uninstalling 3 apps"},
        {{}, Progress{0, 1}, "Moving 1 item to the Trash"},
        {{}, Progress{1, 7}, "Moving 7 items to the Trash"},
        {{}, Progress{0, 0}, "Moving 0 items to the Trash"},
        {{}, std::nullopt, "Checking items before the move"},
        {{"Foo", "Bar"}, std::nullopt, "Checking items before the move"},
    };
    for (const auto& [names, progress, sentence] : sentences) {
        FlowFacts moving = movingFoo();
        moving.workingNames = names;
        moving.progress = progress;
        EXPECT_EQ(busyLine(moving)->sentence, sentence);
    }

    // The progress of 2 of 4 and the name Foo are still set, yet neither shows: putting back has
    // no value and no Stop. Quitting, below, ignores the progress likewise.
    FlowFacts putBack = movingFoo();
    putBack.workingIsPutBack = true;
    EXPECT_EQ(busyLine(putBack), (FlowBusy{"Putting items back", std::nullopt, FlowStop::none}));
    FlowFacts quitting = movingFoo();
    quitting.quittingNames = std::vector<std::string>{"Foo", "Bar"};
    EXPECT_EQ(busyLine(quitting),
              (FlowBusy{"Quitting \u2068Foo\u2069 and \u2068Bar\u2069", std::nullopt, FlowStop::none}));

    // Every other area keeps its own bar, with the buttons that wait for the move off.
    for (Area other : {Area::leftovers, Area::extensions, Area::log}) {
        // Each area gets what its own button needs, so the running move is the one thing left that
        // can turn it off. Clearing that flag alone must turn the same button on.
        FlowFacts elsewhere = movingFoo();
        elsewhere.area = other;
        elsewhere.leftoversAnswered = true;
        elsewhere.leftoverPlan = PlanCounts{1, 3, 100};
        elsewhere.extensionTicks = 1;
        elsewhere.extensionPlan = PlanCounts{1, 1, 100};
        elsewhere.canPutBackLast = true;
        const FlowBarValue bar = flowBar(elsewhere);
        EXPECT_FALSE(bar.busy) << rawValue(other);
        EXPECT_FALSE(bar.enabled) << rawValue(other);
        elsewhere.working = false;
        EXPECT_TRUE(flowBar(elsewhere).enabled) << rawValue(other);
    }
}

TEST(FlowBarLeftovers, CountsTheTicksAndStopsTheSearch)
{
    // An answered search without a plan counts as zero of zero; without the answered flag, as
    // below, the same area is still searching.
    const FlowBarValue none = flowBar({.area = Area::leftovers, .leftoversAnswered = true});
    EXPECT_EQ(none.line, "0 of 0 ticked, 0 KB");
    EXPECT_EQ(none.action, "Remove 0 Leftovers");
    EXPECT_FALSE(none.enabled);
    EXPECT_TRUE(none.returnKey);
    EXPECT_FALSE(none.busy);

    const FlowBarValue searching = flowBar({.area = Area::leftovers});
    EXPECT_EQ(searching.busy,
              (FlowBusy{"Looking for files left by apps that are gone", std::nullopt, FlowStop::leftoverSearch}));

    // The plan holds ticked, total and bytes in that order: 1 of 4, and 12'000 bytes as 12 KB. The
    // button's noun follows the ticked count, hence "1 Leftover".
    const FlowBarValue ticked =
        flowBar({.area = Area::leftovers, .leftoversAnswered = true, .leftoverPlan = PlanCounts{1, 4, 12'000}});
    EXPECT_EQ(ticked.line, "1 of 4 ticked, 12 KB");
    EXPECT_EQ(ticked.action, "Remove 1 Leftover");
    EXPECT_TRUE(ticked.enabled);
    EXPECT_EQ(ticked.run, FlowCall::confirmSureLeftovers);
}

TEST(FlowBarLeftovers, StopEndsTheSearchWithNothingFound)
{
    viewtests::AppsScene scene({viewtests::sceneApp("Foo")});
    scene->area.set(Area::leftovers);
    const FlowBarValue searching = flowBar(FlowFacts::of(*scene));
    // Must be an ASSERT, since the next step dereferences the busy value.
    ASSERT_TRUE(searching.busy);
    stop(*scene, searching.busy->stop);
    EXPECT_EQ(scene->leftovers(), std::vector<Match>{}) << "the pane leaves its searching state";
    // A bar value is a snapshot, so the facts are read again after the stop. The empty result
    // counts as an answer, which gives the zero counts instead of the searching line.
    const FlowBarValue stopped = flowBar(FlowFacts::of(*scene));
    EXPECT_FALSE(stopped.busy);
    EXPECT_EQ(stopped.line, "0 of 0 ticked, 0 KB");
}

TEST(FlowBarExtensions, NeedsABuiltPlanWithTicks)
{
    FlowFacts facts{.area = Area::extensions, .extensionTicks = 2, .extensions = 5, .extensionActionTitle = "Remove 2"};
    FlowBarValue bar = flowBar(facts);
    EXPECT_EQ(bar.line, "2 of 5 ticked, 0 KB");
    EXPECT_FALSE(bar.enabled) << "the plan is still being built";
    // The plan adds the size and enables the button, but the total stays the 5 extensions of the
    // facts, not the plan's own 2.
    facts.extensionPlan = PlanCounts{2, 2, 4000};
    bar = flowBar(facts);
    EXPECT_EQ(bar.line, "2 of 5 ticked, 4 KB");
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.action, "Remove 2");
    EXPECT_EQ(bar.run, FlowCall::removeExtensions);

    // Stuck apps replace the button even with a plan ready, and the call differs from the one the
    // apps area makes.
    facts.stuck = {"Chrome"};
    bar = flowBar(facts);
    EXPECT_EQ(bar.action, "Force Quit and Uninstall");
    EXPECT_EQ(bar.run, FlowCall::forceQuitRemoveExtensions);
}

TEST(FlowBarUpdates, RunsChecksAndCountsJobs)
{
    // The sentence names the job under way, finished plus one, while the value is the finished
    // share: 0 of 3 reads "1 of 3" at 0.0. With all 3 finished the number stays at 3 instead of
    // reaching 4.
    FlowFacts running{.area = Area::updates, .updatingNow = true, .updateJobs = 3, .updatesEnabled = true};
    FlowBarValue bar = flowBar(running);
    EXPECT_EQ(bar.line, "Updating 1 of 3");
    EXPECT_EQ(bar.busy, (FlowBusy{"Updating 1 of 3", 0.0, FlowStop::updateRun}));
    EXPECT_FALSE(bar.enabled);
    running.updateJobsFinished = 3;
    EXPECT_EQ(flowBar(running).busy, (FlowBusy{"Updating 3 of 3", 1.0, FlowStop::updateRun}));
    running.updateJobs = 0;
    running.updateJobsFinished = 0;
    EXPECT_EQ(flowBar(running).busy->value, 0.0);

    // The last case is used again by its index after the loop, so the order matters. Its check in
    // progress leaves the line as it was and only turns the button off.
    const std::tuple<FlowFacts, const char*, bool> idle[] = {
        {{.area = Area::updates}, "Update checks are off. Nothing is sent.", false},
        {{.area = Area::updates, .updatesEnabled = true}, "Not checked yet.", true},
        {{.area = Area::updates, .updatesEnabled = true, .hasUpdateReport = true},
         "Every app Uninstall could check is up to date.",
         true},
        {{.area = Area::updates, .updatesEnabled = true, .checkingUpdates = true}, "Not checked yet.", false},
    };
    for (const auto& [facts, line, enabled] : idle) {
        bar = flowBar(facts);
        EXPECT_EQ(bar.line, line);
        EXPECT_EQ(bar.action, "Check Now");
        EXPECT_EQ(bar.enabled, enabled) << line;
        EXPECT_EQ(bar.run, FlowCall::checkUpdates);
    }
    EXPECT_EQ(flowBar(std::get<0>(idle[3])).busy, (FlowBusy{"Asking about updates", std::nullopt, FlowStop::none}));

    FlowFacts found{.area = Area::updates,
                    .updatesEnabled = true,
                    .hasUpdateReport = true,
                    .updatesFound = true,
                    .tickedUpdateApps = 2,
                    .anyUpdateTicked = true,
                    .tickedUpdateSizes = {std::nullopt, std::nullopt},
                    .updateActionTitle = "Update 2 Apps"};
    bar = flowBar(found);
    EXPECT_EQ(bar.line, "2 apps") << "no download size without sizes";
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.run, FlowCall::runUpdates);
    // One known size is enough for a download figure; the unknown one adds nothing to it.
    found.tickedUpdateSizes = {1'500'000, std::nullopt};
    EXPECT_EQ(flowBar(found).line, "2 apps, 1.5 MB to download");
}

TEST(FlowBarUpdates, FeedSizesAddWithoutOverflow)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // Unknown and negative sizes are skipped: -5 and 7 give 7, not 2. Two times
    // 9'000'000'000'000'000'000 passes the largest value of about 9.22e18 and stops there, since
    // signed overflow is undefined. In the last case, adding the negative would have given 4.
    const std::pair<std::vector<std::optional<std::int64_t>>, std::int64_t> cases[] = {
        {{}, 0},
        {{1, std::nullopt, 2}, 3},
        {{-5, 7}, 7},
        {{most, 1}, most},
        {{9'000'000'000'000'000'000, 9'000'000'000'000'000'000}, most},
        {{most, -most, 4}, most},
    };
    for (const auto& [sizes, sum] : cases)
        EXPECT_EQ(knownSizeSum(sizes), sum);
}

TEST(FlowBarLog, PutsBackTheLastRunWhenTheModelWould)
{
    // A kept run does not enable the button by itself; that takes canPutBackLast, set below.
    FlowFacts facts{.area = Area::log, .runs = 1};
    FlowBarValue bar = flowBar(facts);
    EXPECT_EQ(bar.line, "1 removal kept");
    EXPECT_EQ(bar.action, "Put Back Last Removal");
    EXPECT_FALSE(bar.enabled);
    EXPECT_TRUE(bar.returnKey);
    facts.runs = 3;
    facts.canPutBackLast = true;
    bar = flowBar(facts);
    EXPECT_EQ(bar.line, "3 removals kept");
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.run, FlowCall::putBackLast);

    // While the journal of earlier starts is read, the runs counted so far are not the log's.
    facts.readingJournal = true;
    // The runs are still 3 here, so the flag alone replaces the count.
    bar = flowBar(facts);
    EXPECT_EQ(bar.line, "Reading the removal log");
}
