// What the shown updates wait for: the open apps among the ticked ones, and findings whose apps
// changed since the check, looked at again when the application becomes active.

#include "Uninstall/model/tests/ModelScene.h"

#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <gtest/gtest.h>

using namespace uninstall;
using modeltests::ModelScene;

namespace {

// Three installed apps at version 1.0 with an update to 2.0 each, one for each way it can go:
// installed here from a feed, upgraded by Homebrew, or only opened.
struct UpdatesScene {
    ModelScene scene;
    testsupport::FixtureMac mac;
    std::shared_ptr<testsupport::TestUpdateDoor> door = std::make_shared<testsupport::TestUpdateDoor>();
    AppIdentity feedApp, brewApp, openedApp;

    UpdatesScene()
    {
        // The version is written before the identity is taken. The three identities are kept from
        // here on, so they describe the apps as they were at the check, even when a test changes a
        // bundle later.
        const auto bundle = [&](std::string_view name, std::string_view id) {
            auto app = mac.app(name, id);
            app.info("CFBundleShortVersionString", "1.0");
            return mac.identity(app);
        };
        feedApp = bundle("Feed", "com.example.feed");
        brewApp = bundle("Brewed", "com.example.brewed");
        openedApp = bundle("Opened", "com.example.opened");
    }

    std::shared_ptr<UninstallModel> make()
    {
        Places::Parts env = scene.places();
        env.fs = mac.fs();
        env.signatures = mac.signatures();
        env.roots = mac.roots();
        env.updateDoor = door;
        return scene.make(std::move(env));
    }

    UpdateReport report() const
    {
        UpdateReport found;
        found.found = {
            UpdateFinding::make(feedApp, UpdateFinding::Source::feed, "2.0", {.route = UpdateRoute::Install{}}),
            UpdateFinding::make(brewApp, UpdateFinding::Source::brew, "2.0", {.route = UpdateRoute::Brew{"brewed"}}),
            UpdateFinding::make(openedApp, UpdateFinding::Source::appStore, "2.0", {.route = UpdateRoute::OpenApp{}}),
        };
        return found;
    }

    // The rows are set first, as `selectAll` ticks the rows that are there. All three findings get
    // ticked, also the one that only opens its app.
    static tessary::ListSelection<ItemPath> ticked(const UpdateReport& report)
    {
        tessary::ListSelection<ItemPath> ticks(tessary::ListSelection<ItemPath>::Kind::ticks);
        std::vector<ItemPath> rows;
        for (const auto& finding : report.found)
            rows.push_back(finding.app.path);
        ticks.setRows(rows);
        ticks.selectAll();
        return ticks;
    }
};

} // namespace

TEST(ShownUpdates, NamesTheOpenAppsAmongTheTickedOnesThatInstallHere)
{
    UpdatesScene updates;
    // Feed and Opened are running, Brewed is not.
    updates.door->ops.running = [&](const AppIdentity& app) { return app.path != updates.brewApp.path; };
    const auto model = updates.make();
    model->updateReport.set(updates.report());
    model->updateTicks.set(UpdatesScene::ticked(*model->updateReport()));
    ASSERT_TRUE(updates.scene.main->runUntil([&] { return !model->openForUpdate().empty(); }, 10));
    // Opened is ticked and running as well, but its update only opens the app, so it isn't named.
    // Brewed installs here but is not open.
    EXPECT_EQ(model->openForUpdate(), std::vector<std::string>{"Feed"});

    // Unticking the open app refreshes it away; an equal set of ticks asks nothing.
    auto ticks = model->updateTicks();
    ticks.toggle(updates.feedApp.path);
    model->updateTicks.set(ticks);
    ASSERT_TRUE(updates.scene.main->runUntil([&] { return model->openForUpdate().empty(); }, 10));
    // The same ticks are set once more below; an unchanged token shows that no new look at the
    // open apps was started.
    const auto token = model->updates().openToken();
    model->updateTicks.set(ticks);
    EXPECT_EQ(model->updates().openToken(), token);
}

TEST(ShownUpdates, BecomingActiveDropsTheFindingsOfAppsThatChanged)
{
    UpdatesScene updates;
    const auto model = updates.make();
    const auto report = updates.report();
    model->updateReport.set(report);
    model->updateTicks.set(UpdatesScene::ticked(report));
    // A step for the app that changes and one for an app that doesn't, to show that only the first
    // is dropped with its finding.
    model->updateSteps.set(
        {{updates.brewApp.path, UpdateSteps::Waiting{}}, {updates.feedApp.path, UpdateSteps::Waiting{}}});
    // Homebrew updated its app meanwhile: that finding goes; the others' apps are as they were.
    updates.mac.app("Brewed", "com.example.brewed").info("CFBundleShortVersionString", "2.0");

    // Nothing happens while a result card shows.
    model->updateDone.set(UpdateDone{});
    model->appEvents().deliver(AppEvent::becameActive);
    // The condition is never true, so the call gives the main queue 0.2 seconds in which a wrong
    // refresh would show, and then returns false.
    EXPECT_FALSE(updates.scene.main->runUntil([] { return false; }, 0.2));
    EXPECT_EQ(model->updateReport()->found.size(), 3u);

    model->updateDone.set(std::nullopt);
    model->appEvents().deliver(AppEvent::becameActive);
    ASSERT_TRUE(updates.scene.main->runUntil([&] { return model->updateReport()->found.size() == 2; }, 10));
    // The changed app must leave the ticks and the rows both; a tick without a row would still
    // count as chosen.
    EXPECT_FALSE(model->updateTicks().isSelected(updates.brewApp.path));
    EXPECT_FALSE(model->updateTicks().isShown(updates.brewApp.path));
    EXPECT_TRUE(model->updateTicks().isSelected(updates.feedApp.path));
    EXPECT_EQ(model->updateSteps().size(), 1u);
    EXPECT_TRUE(model->updateSteps().contains(updates.feedApp.path));
}
