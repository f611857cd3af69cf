// The updates area's rules: which parts of the pane show and are on, the report block's notes and bulk
// line, Tick All Shown, and the result card's figure, line and skipped apps.

#include "Uninstall/views/FlowBar/FlowBar.h"
#include "Uninstall/views/UpdatesView/UpdatesView.h"
#include "Uninstall/views/tests/AppsScene.h"
#include "UninstallCore/updates/SystemUpdate.h"

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstall::views;
namespace S = UpdateSteps;

// reportBlock works from the report and the ticked findings it is handed, so these cases need no
// scene or model.
TEST(UpdatesView, TheReportBlockNotesTheCheckAndCountsAppsAlone)
{
    struct Case {
        UpdateReport report;
        bool offline;
        std::vector<std::string> footnotes;
    };
    // The found list stays empty, so what differs between the cases comes from the three counts
    // alone.
    const auto counts = [](std::int64_t unlisted, std::int64_t asked, std::int64_t noAnswer) {
        UpdateReport report;
        report.unlisted = unlisted;
        report.asked = asked;
        report.noAnswer = noAnswer;
        return report;
    };
    // Offline means that feeds were asked and none answered: 3 of 3 is offline, 0 of 0 is not.
    // With 2 of 5 silent the block is online and a footnote gives the number. When offline, the
    // footnote on silent feeds is dropped, but the one on unlisted apps stays.
    const std::vector<Case> cases{
        {.report = counts(0, 3, 3), .offline = true, .footnotes = {}},
        {.report = counts(0, 0, 0), .offline = false, .footnotes = {}},
        {.report = counts(0, 5, 2),
         .offline = false,
         .footnotes = {"2 update feeds didn't answer. Check again later."}},
        {.report = counts(1, 1, 1),
         .offline = true,
         .footnotes = {"1 app updates itself or has no update feed. Uninstall can't see its updates."}},
    };
    for (const auto& test : cases) {
        const auto block = reportBlock(test.report, {});
        EXPECT_EQ(block.offline, test.offline) << test.report.asked;
        // Holds for the offline cases too, since it goes with the empty list of findings.
        EXPECT_TRUE(block.upToDate);
        EXPECT_FALSE(block.showsList);
        EXPECT_EQ(block.footnotes, test.footnotes) << test.report.asked;
    }

    const auto a = viewtests::sceneFinding("A", UpdateFinding::Source::feed, UpdateRoute::Install{});
    const auto b = viewtests::sceneFinding("B", UpdateFinding::Source::brew, UpdateRoute::BrewInTerminal{"b"});
    const auto macOS = UpdateFinding::make(SystemUpdate::macOSApp(), UpdateFinding::Source::macOS, "26.2",
                                           {.route = UpdateRoute::SoftwareUpdate{}});
    // Two of three findings are ticked, yet the line says 1 of 2: macOS is left out of both
    // numbers, while b counts in the total although it has no tick.
    const auto block = reportBlock(UpdateReport{.found = {a, b, macOS}}, {a, macOS});
    EXPECT_EQ(block.bulkLine, "1 of 2 ticked");
    EXPECT_TRUE(block.showsList);
    EXPECT_FALSE(block.upToDate);
}

TEST(UpdatesView, ThePaneShowsTheReportOnlyWithChecksOnAndKeepsButtonsOffWhileBusy)
{
    viewtests::AppsScene scene({});
    auto& model = *scene.model;
    const auto a = viewtests::sceneFinding("A", UpdateFinding::Source::feed, UpdateRoute::Install{});
    const auto b = viewtests::sceneFinding("B", UpdateFinding::Source::brew, UpdateRoute::BrewInTerminal{"b"});
    const auto macOS = UpdateFinding::make(SystemUpdate::macOSApp(), UpdateFinding::Source::macOS, "26.2",
                                           {.route = UpdateRoute::SoftwareUpdate{}});
    model.setUpdateChecks(true);
    // Checks are on, but no report has been published, and that alone keeps the block away.
    EXPECT_FALSE(updatesPane(model).report) << "nothing checked";
    model.publishReport(UpdateReport{.found = {a, b, macOS}});
    // Off: whatever report the model still holds stays hidden.
    model.updateSettings.set(UpdateSettings{.enabled = false});
    EXPECT_FALSE(updatesPane(model).report) << "checks off";
    // The settings are changed directly, so the model still holds its report and the block returns
    // without another publish.
    model.updateSettings.set(UpdateSettings{.enabled = true});
    auto pane = updatesPane(model);
    ASSERT_TRUE(pane.report);
    EXPECT_EQ(pane.report->bulkLine, "1 of 2 ticked");
    EXPECT_TRUE(pane.checkAgainEnabled && pane.bulkCheckAgainEnabled && pane.bulkBarEnabled && pane.switchEnabled &&
                pane.untickEnabled);

    // Tick All Shown ticks macOS's finding too, never the one for Terminal.
    model.setUpdateTicks(tickAllShown(model));
    // tickAllShown returns the ticks to set and leaves the model to setUpdateTicks. The paths come
    // back in row order, apps before macOS here.
    EXPECT_EQ(model.updateTicks().selectedInRowOrder(), (std::vector<ItemPath>{a.app.path, macOS.app.path}));

    // A check turns off both Check Again buttons and leaves the bulk bar and the switch on. The
    // pane is read again after each change, as it does not follow the model.
    model.checkingUpdates.set(true);
    pane = updatesPane(model);
    EXPECT_FALSE(pane.checkAgainEnabled || pane.bulkCheckAgainEnabled);
    EXPECT_TRUE(pane.bulkBarEnabled && pane.switchEnabled);
    model.checkingUpdates.set(false);
    // The checking flag is cleared first, so what is off now is due to the run alone. The pane's
    // own Check Again stays on, unlike the one in the bulk line.
    model.updatingNow.set(true);
    pane = updatesPane(model);
    EXPECT_FALSE(pane.bulkCheckAgainEnabled || pane.bulkBarEnabled || pane.switchEnabled);
    EXPECT_TRUE(pane.checkAgainEnabled);
    model.updatingNow.set(false);
    // Even a result without outcomes brings up the card.
    model.updateDone.set(UpdateDone{});
    EXPECT_TRUE(updatesPane(model).showsCard);
}

TEST(UpdatesView, TheCardSumsTheRunUpAndIsBuiltAnewOnceOldVersionsAreBack)
{
    const ItemPath foo("/Applications/Foo.app"), bar("/Applications/Bar.app"), baz("/Applications/Baz.app"),
        gone("/Applications/Gone.app");
    const UpdatesCard nothing = updatesCard(UpdateDone{});
    EXPECT_EQ(nothing.value, 0);
    EXPECT_EQ(figureText(nothing.value), "0 apps");
    EXPECT_EQ(nothing.line, "Nothing changed.");
    EXPECT_FALSE(nothing.offersPutBack);

    // Each outcome tests another path: bar was updated and carries a swap, baz was updated without
    // one, foo was handed to the App Store, and gone was stopped and has no entry in names.
    UpdateDone done{.outcomes = {{bar, S::Updated{"2.0"}, UpdateRun::Swap{AppIdentity{}, ItemPath("/T/Bar.app")}},
                                 {baz, S::Updated{"3.0"}, std::nullopt},
                                 {foo, S::Opened{UpdateFinding::Note::appStore}, std::nullopt},
                                 {gone, S::Stopped{}, std::nullopt}},
                    .names = {{bar, "Bar"}, {baz, "Baz"}, {foo, "Foo"}},
                    .storeApp = "Foo",
                    .byBrew = 1};
    auto card = updatesCard(done);
    EXPECT_EQ(card.identity, 0);
    // The figure counts bar, baz and foo, while the line counts only the two updated apps and
    // gives foo a sentence of its own. The stopped app is in neither.
    EXPECT_EQ(figureText(card.value), "3 apps");
    EXPECT_EQ(card.line, "2 apps updated. Foo is open in the App Store. Press Update there.");
    // With no name on record, the skipped app goes by the last part of its path.
    EXPECT_EQ(card.skipped, (std::vector<UpdateSkip>{{"Gone.app", "Stopped"}}));
    EXPECT_TRUE(card.offersPutBack);

    // The outcomes stay as they were. The figure now follows putBack, 2 in place of 3, and byBrew
    // supplies the second sentence. The new identity is what makes the card count as another one.
    done.putBack = 2;
    card = updatesCard(done);
    EXPECT_EQ(card.identity, 1);
    EXPECT_EQ(figureText(card.value), "2 apps");
    EXPECT_EQ(card.line, "The old versions of 2 apps are back. 1 app Homebrew updated stays on its new version.");
    EXPECT_FALSE(card.offersPutBack);
}

TEST(UpdatesFlowBar, ChecksAndUpdatesThroughTheModel)
{
    viewtests::AppsScene scene({});
    scene.model->setUpdateChecks(true);
    scene.model->area.set(Area::updates);
    // The bar's action is worked out from the model on each call. With no findings it starts a
    // check; after the publish below, the same call starts the update.
    perform(*scene.model, flowBar(FlowFacts::of(*scene.model)).run);
    EXPECT_TRUE(scene.model->checkingUpdates());
    // The check has to end before the report is published, so that its own result cannot land on
    // top of it.
    ASSERT_TRUE(scene.main->runUntil([&] { return !scene.model->checkingUpdates(); }, 30));
    const auto a = viewtests::sceneFinding("A", UpdateFinding::Source::feed, UpdateRoute::Install{});
    scene.model->publishReport(UpdateReport{.found = {a}});
    perform(*scene.model, flowBar(FlowFacts::of(*scene.model)).run);
    EXPECT_EQ(scene.model->updateJobs(), std::vector<ItemPath>{a.app.path});
    EXPECT_TRUE(scene.main->runUntil([&] { return !scene.model->updatingNow(); }, 30));
}
