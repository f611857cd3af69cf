// Checking for updates of other apps and installing them: the check's report and ticks, the switch,
// the notices, a run's steps and result card, putting old versions back and closing the card.

#include "Uninstall/model/tests/ModelScene.h"

#include "TessaryUI/DoingPieces/Announce.h"
#include "UninstallCore/updates/Homebrew.h"
#include "UninstallCore/updates/SystemUpdate.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace uninstall;
using modeltests::ModelScene;
namespace S = UpdateSteps;
namespace F = UpdateFailures;

namespace {

/// Holds callers until it opens; counts who came.
class CheckLatch {
public:
    // Counts the caller and wakes `reached` before it blocks, all under one lock, so a test that
    // sees the count knows that the caller is held or about to be. After `open` the condition
    // stays true, and later callers pass straight through.
    void wait()
    {
        std::unique_lock guard(lock_);
        ++arrived_;
        came_.notify_all();
        shut_.wait(guard, [&] { return open_; });
    }
    void open()
    {
        const std::lock_guard guard(lock_);
        open_ = true;
        shut_.notify_all();
    }
    /// Waits until `count` callers have come, at most ten seconds; whether they have. Nothing posts to
    /// the main queue meanwhile, so it is not run.
    bool reached(int count) const
    {
        std::unique_lock guard(lock_);
        // Satisfied by more callers than asked for too, so a test that needs an exact number has
        // to count the calls elsewhere.
        return came_.wait_for(guard, std::chrono::seconds(10), [&] { return arrived_ >= count; });
    }

private:
    // Mutable, like `came_`, because `reached` is const and still has to lock and wait.
    mutable std::mutex lock_;
    std::condition_variable shut_;
    mutable std::condition_variable came_;
    bool open_ = false;
    int arrived_ = 0;
};

/// Notices as the user answers them.
struct NoticeRecorder final : UpdateNotices {
    bool grants = true;
    // Notices can be posted from a background task, so adding to the list is guarded. The tests
    // read it after waiting for all tasks to end.
    std::mutex lock;
    std::vector<std::pair<std::string, std::string>> posted;

    bool authorize() override { return grants; }
    void post(const std::string& identifier, const std::string& title) override
    {
        const std::lock_guard guard(lock);
        posted.emplace_back(identifier, title);
    }
};

// Written into the app's SUFeedURL and compared in the fetch below, so the feed is answered only
// while both use this same text.
constexpr const char* feedAddress = "https://feeds.example/feed.xml";

// A Sparkle feed with a single item, with the version set into the enclosure's attribute:
// `offerFeed("2.0")` ends in sparkle:version="2.0" and the closing tags.
std::string offerFeed(std::string_view version)
{
    return R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><item>)"
           R"(<enclosure url="https://feeds.example/Feed.zip" length="52000000" sparkle:version=")" +
           std::string(version) + "\"/></item></channel></rss>";
}

struct UpdateCheckScene {
    ModelScene scene;
    testsupport::FixtureMac mac;
    std::shared_ptr<testsupport::TestUpdateDoor> door = std::make_shared<testsupport::TestUpdateDoor>();
    std::shared_ptr<NoticeRecorder> notices = std::make_shared<NoticeRecorder>();
    // Guards the two lists below, which the fetch and the Homebrew call fill while a check runs.
    std::mutex askedLock;
    std::vector<std::string> asked;
    std::vector<std::vector<std::string>> brewAsked;
    /// Closed: each fetch waits here until the test opens it.
    std::shared_ptr<CheckLatch> fetchLatch;
    AppIdentity feedApp;

    UpdateCheckScene()
    {
        auto feed = mac.app("Feed", "com.example.feed");
        feed.info("CFBundleShortVersionString", "1.0").info("SUFeedURL", feedAddress);
        feed.signature(R"({"team": "ABCD123456", "notarized": true})");
        // Taken once the version, the feed and the signature are in place, so that the identity is
        // that of the finished bundle.
        feedApp = mac.identity(feed);
        // The application itself is never checked.
        mac.app("Uninstall", "com.example.uninstall")
            .info("CFBundleShortVersionString", "1.0")
            .info("SUFeedURL", "https://feeds.example/self.xml");
        // Notes the arguments and returns no run at all, as where Homebrew gives no answer. Tests
        // that need an answer put their own function in its place.
        door->ops.brew = [this](const std::vector<std::string>& arguments, double,
                                std::stop_token) -> std::optional<UpdateDoor::BrewRun> {
            const std::lock_guard guard(askedLock);
            brewAsked.push_back(arguments);
            return std::nullopt;
        };
    }

    std::shared_ptr<UninstallModel> make(bool live = false)
    {
        Places::Parts env = scene.places(live);
        env.fs = mac.fs();
        env.signatures = mac.signatures();
        env.roots = mac.roots();
        env.updateDoor = door;
        env.fetch = [this](const platform::URL& url) -> std::optional<platform::Bytes> {
            {
                // The lock ends with this block, before the wait at the latch. Held any longer, it
                // would block the other calls that note what they were asked while this one waits.
                const std::lock_guard guard(askedLock);
                asked.push_back(url.string());
            }
            // Looked up at each fetch, so a test can put the latch in place after the model has
            // been made.
            if (fetchLatch)
                fetchLatch->wait();
            if (url.string() == feedAddress)
                return platform::bytesOf(offerFeed("2.0"));
            return std::nullopt;
        };
        auto model = scene.make(std::move(env));
        model->updates().updateNotices = notices;
        // The list of apps is set directly, so the check has its apps without a load before it.
        model->installed.set(mac.installed());
        return model;
    }

    void macOSWaiting()
    {
        // One recommended update named macOS in the system's own preferences file, enough for a
        // check to report macOS beside the apps.
        mac.plist(SystemUpdate::plistPath(mac.roots()),
                  {{"RecommendedUpdates", platform::PlistArray{platform::PlistDictionary{{"Identifier", "macOS"}}}}});
    }

    bool idle(UninstallModel& model)
    {
        return scene.main->runUntil([&] { return !model.checkingUpdates(); }, 20);
    }
};

// Gives an empty list both when there is no report and when the report is empty, so a test to
// which the difference matters looks at the report itself.
std::vector<ItemPath> foundPaths(const UninstallModel& model)
{
    std::vector<ItemPath> paths;
    if (model.updateReport())
        for (const auto& finding : model.updateReport()->found)
            paths.push_back(finding.app.path);
    return paths;
}

} // namespace

// Follows one check from switched off to its report: a second request during the check is ignored,
// and macOS's own update is listed without a tick.
TEST(UpdateChecks, ACheckRunsOnceAndTicksOnlyWhatInstallsHere)
{
    UpdateCheckScene updates;
    updates.macOSWaiting();
    const auto model = updates.make();

    // Off: nothing is asked.
    model->checkUpdates();
    EXPECT_FALSE(model->checkingUpdates());

    model->setUpdateChecks(true);
    EXPECT_TRUE(UpdateSettings::read(*updates.scene.context->defaults).enabled);
    // Holds the check inside its fetch, so that the second request below surely comes while the
    // first is still running.
    updates.fetchLatch = std::make_shared<CheckLatch>();
    model->checkUpdates();
    EXPECT_TRUE(model->checkingUpdates());
    model->checkUpdates();
    ASSERT_TRUE(updates.fetchLatch->reached(1));
    updates.fetchLatch->open();
    ASSERT_TRUE(updates.idle(*model));

    // One address, once: the second request started no check of its own, and the application's own
    // feed was never fetched.
    EXPECT_EQ(updates.asked, std::vector<std::string>{feedAddress});
    EXPECT_EQ(foundPaths(*model), (std::vector<ItemPath>{updates.feedApp.path, SystemUpdate::macOSApp().path}));
    EXPECT_EQ(model->updateTicks().rows(), foundPaths(*model));
    // Both findings are rows, but only Feed is ticked, since the update of macOS isn't installed
    // by this program.
    EXPECT_EQ(model->updateTicks().selectedInRowOrder(), std::vector<ItemPath>{updates.feedApp.path});
    ASSERT_EQ(model->tickedUpdates().size(), 1u);
    EXPECT_EQ(model->updateActionTitle(), "Update 1 App");
    EXPECT_TRUE(model->canRunUpdate(updates.feedApp.path));
    EXPECT_FALSE(model->canRunUpdate(ItemPath("/Applications/Other.app")));
    // Homebrew was asked its first question only: it gave no answer.
    EXPECT_EQ(updates.brewAsked.size(), 1u);
    // The test environments post no notice.
    ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(10)));
    EXPECT_TRUE(updates.notices->posted.empty());
}

TEST(UpdateChecks, SwitchingChecksOffDropsARunningCheckAndAllItShowed)
{
    UpdateCheckScene updates;
    const auto model = updates.make();
    model->setUpdateChecks(true);
    // Published by hand, with a failed step below, so that there is a report, a tick and a step
    // for the switch to drop while a new check runs.
    model->publishReport(UpdateReport{.found = {UpdateFinding::make(updates.feedApp, UpdateFinding::Source::feed, "2.0",
                                                                    {.route = UpdateRoute::Install{}})}});
    model->updateSteps.set({{updates.feedApp.path, S::Failed{F::Download{}}}});
    updates.fetchLatch = std::make_shared<CheckLatch>();
    model->checkUpdates();
    ASSERT_TRUE(updates.fetchLatch->reached(1));

    model->setUpdateChecks(false);
    EXPECT_FALSE(model->checkingUpdates());
    EXPECT_FALSE(model->updateReport());
    EXPECT_TRUE(model->updateTicks().rows().empty());
    EXPECT_TRUE(model->updateTicks().selected().empty());
    EXPECT_TRUE(model->updateSteps().empty());
    EXPECT_FALSE(UpdateSettings::read(*updates.scene.context->defaults).enabled);

    // The stopped check ends without publishing, even once checks are on again.
    model->setUpdateChecks(true);
    updates.fetchLatch->open();
    ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(10)));
    // A report from the old check would be handed over on the main queue, so what is waiting there
    // has to run before its absence means anything.
    updates.scene.main->runPending();
    EXPECT_FALSE(model->updateReport());
    EXPECT_FALSE(model->checkingUpdates());
}

TEST(UpdateChecks, AFailingHomebrewIsNotAskedAgainAndGivesNoCaskFinding)
{
    UpdateCheckScene updates;
    updates.door->ops.brew = [&](const std::vector<std::string>& arguments, double,
                                 std::stop_token) -> std::optional<UpdateDoor::BrewRun> {
        const std::lock_guard guard(updates.askedLock);
        updates.brewAsked.push_back(arguments);
        // The output is well-formed and names no casks, so the exit status alone says that the
        // call failed.
        return UpdateDoor::BrewRun{.status = 1, .output = R"({"casks":[]})"};
    };
    const auto model = updates.make();
    model->setUpdateChecks(true);
    model->checkUpdates();
    ASSERT_TRUE(updates.idle(*model));
    // A single call in the whole check, the question about the installed casks; after its failure
    // nothing more is asked of Homebrew. The feed's finding comes through all the same.
    EXPECT_EQ(updates.brewAsked, std::vector<std::vector<std::string>>{Homebrew::infoArguments});
    EXPECT_EQ(foundPaths(*model), std::vector<ItemPath>{updates.feedApp.path});
}

TEST(UpdateChecks, OutsideTheTestEnvironmentsAFoundAppUpdateIsNoticedInTheBackgroundWhenTheUserAllows)
{
    struct Case {
        bool grants;
        bool appFeed;
        std::vector<std::pair<std::string, std::string>> posted;
        bool active = false;
    };
    const std::vector<Case> cases{
        {.grants = true, .appFeed = true, .posted = {{"updates", "1 update found"}}},
        {.grants = false, .appFeed = true, .posted = {}},
        // Only macOS's own update: nothing to tell.
        {.grants = true, .appFeed = false, .posted = {}},
        // The window in front shows the findings.
        {.grants = true, .appFeed = true, .posted = {}, .active = true},
    };
    for (const auto& test : cases) {
        UpdateCheckScene updates;
        updates.macOSWaiting();
        updates.notices->grants = test.grants;
        // Puts the app at 2.0 already, the very version the feed offers, so the feed gives no
        // finding and only macOS's update remains.
        if (!test.appFeed)
            updates.mac.app("Feed", "com.example.feed").info("CFBundleShortVersionString", "2.0");
        const auto model = updates.make(true);
        model->updates().applicationActive = test.active;
        model->setUpdateChecks(true);
        model->checkUpdates();
        ASSERT_TRUE(updates.idle(*model));
        ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(10)));
        // With the feed these are Feed and macOS, two findings, yet the notice speaks of 1 update:
        // macOS's own is not counted in it.
        EXPECT_EQ(model->updateReport()->found.size(), test.appFeed ? 2u : 1u);
        EXPECT_EQ(updates.notices->posted, test.posted) << test.grants << test.appFeed << test.active;
    }
}

TEST(UpdateDone, CountsAndFailuresComeFromTheStepsAlone)
{
    // Makes an outcome for one fixed app, since the counts look at the steps. Only with `swapped`
    // does it carry the old version's place, without which nothing can be put back.
    const auto outcome = [](UpdateStep step, bool swapped = false) {
        UpdateRun::Outcome made{ItemPath("/Applications/A.app"), std::move(step), std::nullopt};
        if (swapped)
            made.swap = UpdateRun::Swap{AppIdentity{}, ItemPath("/Users/u/.Trash/A.app")};
        return made;
    };
    const UpdateDone empty;
    EXPECT_EQ((std::array{empty.updatedCount(), empty.storeOpenedCount(), empty.appOpenedCount(), empty.openedCount()}),
              (std::array<std::int64_t, 4>{}));
    EXPECT_TRUE(empty.failed().empty());
    EXPECT_FALSE(empty.canPutBack());

    const UpdateDone run{.outcomes = {outcome(S::Updated{"2.0"}), outcome(S::Opened{UpdateFinding::Note::appStore}),
                                      outcome(S::Opened{UpdateFinding::Note::softwareUpdate}),
                                      outcome(S::Failed{F::Download{}}), outcome(S::Stopped{})}};
    // One updated and one opened in the App Store. Software Update counts among the opened ones
    // but as neither a store nor an app opened, hence 1, 1, 0 and 2.
    EXPECT_EQ((std::array{run.updatedCount(), run.storeOpenedCount(), run.appOpenedCount(), run.openedCount()}),
              (std::array<std::int64_t, 4>{1, 1, 0, 2}));
    // A stopped update is listed with the failed ones, in the order of the run.
    EXPECT_EQ(run.failed(), (std::vector<UpdateRun::Outcome>{run.outcomes[3], run.outcomes[4]}));
    EXPECT_FALSE(run.canPutBack());

    UpdateDone swapped{.outcomes = {outcome(S::Failed{F::Move{}}), outcome(S::Updated{"2.0"}, true)}};
    // One swap is enough, even beside a failed update without one.
    EXPECT_TRUE(swapped.canPutBack());
    // Zero apps put back still means that it was tried: the value being set closes the offer,
    // whatever its number.
    swapped.putBack = 0;
    EXPECT_FALSE(swapped.canPutBack());
}

namespace {

struct UpdateRunScene : UpdateCheckScene {
    std::vector<std::string> announced;
    // Atomic, as the exchange runs in a background task while the test reads the count.
    std::atomic<int> exchanges{0};
    std::shared_ptr<CheckLatch> exchangeLatch;

    UpdateRunScene()
    {
        door->ops.open = [](const platform::URL&, std::stop_token) { return true; };
        // Every cask upgrades but "broken".
        door->ops.brew = [](const std::vector<std::string>& arguments, double,
                            std::stop_token) -> std::optional<UpdateDoor::BrewRun> {
            // The third argument is the name of the cask; the size is checked first, so that a
            // shorter command isn't read past its end.
            if (arguments.size() > 2 && arguments[2] == "broken")
                return UpdateDoor::BrewRun{.status = 1, .output = "Error: nope\n"};
            return UpdateDoor::BrewRun{.status = 0, .output = ""};
        };
        door->ops.exchange = [this](const ItemPath&, const ItemPath&) -> platform::Result<void, UpdateDoor::Error> {
            // Counted before the wait, so an exchange held at the latch is included.
            ++exchanges;
            if (exchangeLatch)
                exchangeLatch->wait();
            return {};
        };
        // The listener is shared by the whole process and captures this scene, so the destructor
        // has to take it away again, and two such scenes can't listen at the same time.
        tessary::ui::Announce::listener() = [this](const std::string& text) { announced.push_back(text); };
    }
    ~UpdateRunScene() { tessary::ui::Announce::listener() = nullptr; }

    UpdateFinding finding(std::string_view name, UpdateFinding::Source source, UpdateRoute::Route route)
    {
        auto bundle = mac.app(name, "com.example." + std::string(name));
        bundle.info("CFBundleShortVersionString", "1.0");
        return UpdateFinding::make(mac.identity(bundle), source, "2.0", {.route = std::move(route)});
    }

    // Publishes the findings directly in place of a check. Checks are switched on first, since a
    // report belongs to checks that are on and goes away when they are switched off.
    std::shared_ptr<UninstallModel> ready(const std::vector<UpdateFinding>& found, bool live = false)
    {
        auto model = make(live);
        model->setUpdateChecks(true);
        model->publishReport(UpdateReport{.found = found});
        return model;
    }

    bool done(UninstallModel& model)
    {
        return scene.main->runUntil([&] { return model.updateDone().has_value(); }, 20);
    }
};

} // namespace

TEST(UpdateInstalls, EachStepPublishesInOrderThenTheCardWithTheStoreApp)
{
    // With one App Store app the card names it, with two it names none, so both counts are run.
    for (const int storeApps : {1, 2}) {
        UpdateRunScene updates;
        std::vector<UpdateFinding> found{
            updates.finding("Store", UpdateFinding::Source::appStore, UpdateRoute::AppStore{7}),
            updates.finding("Brewed", UpdateFinding::Source::brew, UpdateRoute::Brew{"brewed"}),
            updates.finding("Feed", UpdateFinding::Source::feed, UpdateRoute::Install{}),
        };
        if (storeApps == 2)
            found.push_back(updates.finding("Shop", UpdateFinding::Source::appStore, UpdateRoute::AppStore{8}));
        const auto model = updates.ready(found);
        // The steps each app went through, in order and without repeats.
        std::map<ItemPath, std::vector<UpdateStep>> seen;
        std::vector<std::pair<bool, bool>> atCard;
        const auto listener = model->fields().listen([&](Field field) {
            // Told before each write: the steps written so far are those of the last write.
            if (field == Field::updateDone)
                atCard.emplace_back(model->updatingNow(), model->updateJobs().empty());
        });
        // Each write replaces the steps of all apps, so a step is added only where it differs from
        // the last one seen for that app.
        model->updateSteps.afterWrite([&](const auto&) {
            for (const auto& [path, step] : model->updateSteps())
                if (seen[path].empty() || !(seen[path].back() == step))
                    seen[path].push_back(step);
        });

        model->runUpdates(model->tickedUpdates());
        ASSERT_TRUE(model->updatingNow());
        EXPECT_EQ(model->updateJobs().size(), found.size());
        // Asked again while the run is going. A second run would clear the card once more and show
        // up as further entries in `atCard`.
        model->runUpdates(model->tickedUpdates());
        ASSERT_TRUE(updates.done(*model));
        model->fields().ignore(listener);

        // The card cleared at the start, then the card of the run, written once the run has ended.
        EXPECT_EQ(atCard, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
        // Matched to the findings by position; the fourth is used only when there are two store
        // apps.
        const std::vector<UpdateStep> ends{S::Opened{UpdateFinding::Note::appStore}, S::Updated{"2.0"},
                                           S::Failed{F::Download{}}, S::Opened{UpdateFinding::Note::appStore}};
        for (std::size_t i = 0; i < found.size(); ++i) {
            const auto& steps = seen[found[i].app.path];
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.front(), UpdateStep(S::Waiting{})) << i;
            EXPECT_EQ(steps.back(), ends[i]) << i;
            EXPECT_EQ(model->updateDone()->outcomes[i].step, ends[i]) << i;
        }
        const auto& card = *model->updateDone();
        EXPECT_EQ(card.byBrew, 1);
        EXPECT_EQ(card.names.at(found[1].app.path), "Brewed");
        if (storeApps == 1) {
            EXPECT_EQ(card.storeApp, "Store");
            EXPECT_EQ(updates.announced,
                      std::vector<std::string>{"1 app updated. Store is open in the App Store. Press Update there."});
        } else {
            EXPECT_EQ(card.storeApp, std::nullopt);
        }
        EXPECT_FALSE(model->updatingNow());
        EXPECT_TRUE(model->updateJobs().empty());
    }
}

TEST(UpdateInstalls, ARunEndingInTheBackgroundIsNoticedOutsideTheTestEnvironments)
{
    for (const bool active : {true, false}) {
        UpdateRunScene updates;
        const auto model =
            updates.ready({updates.finding("Brewed", UpdateFinding::Source::brew, UpdateRoute::Brew{"brewed"})}, true);
        model->updates().applicationActive = active;
        // The path under which the fixture puts the app "Brewed"; the run looks the finding up by
        // it.
        model->runUpdate(updates.mac.roots().applications.front().appending("Brewed.app"));
        ASSERT_TRUE(updates.done(*model));
        ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(10)));
        const std::vector<std::pair<std::string, std::string>> expected{{"updates.run", "1 app updated."}};
        // A notice only when the application isn't in front, while the announcement below is made
        // in both cases.
        EXPECT_EQ(updates.notices->posted, active ? decltype(expected){} : expected);
        EXPECT_EQ(updates.announced, std::vector<std::string>{"1 app updated."});
    }
}

TEST(UpdateInstalls, ClosingTheCardDropsTheFinishedFindingsAndKeepsTheFailedStep)
{
    UpdateRunScene updates;
    // Two casks that upgrade, one that Homebrew fails on, and one that has to be done in Terminal
    // and is therefore neither ticked nor run here.
    const std::vector<UpdateFinding> found{
        updates.finding("One", UpdateFinding::Source::brew, UpdateRoute::Brew{"one"}),
        updates.finding("Broken", UpdateFinding::Source::brew, UpdateRoute::Brew{"broken"}),
        updates.finding("Two", UpdateFinding::Source::brew, UpdateRoute::Brew{"two"}),
        updates.finding("Terminal", UpdateFinding::Source::brew, UpdateRoute::BrewInTerminal{"terminal"}),
    };
    const auto model = updates.ready(found);
    EXPECT_FALSE(model->canRunUpdate(found[3].app.path));
    model->runUpdates(model->tickedUpdates());
    ASSERT_TRUE(updates.done(*model));
    // Kept to see that closing the card starts a new load of the app list, as the updated apps
    // have changed on disk.
    const auto loads = model->appList().loadNumber();

    model->closeUpdateDone();
    EXPECT_FALSE(model->updateDone());
    EXPECT_EQ(foundPaths(*model), (std::vector<ItemPath>{found[1].app.path, found[3].app.path}));
    EXPECT_EQ(model->updateTicks().selectedInRowOrder(), std::vector<ItemPath>{found[1].app.path});
    // The failure carries Homebrew's output without its line end: "Error: nope\n" becomes "Error:
    // nope". The steps of the finished casks are gone.
    EXPECT_EQ(model->updateSteps(),
              (std::map<ItemPath, UpdateStep>{{found[1].app.path, S::Failed{F::Brew{"Error: nope"}}}}));
    EXPECT_GT(model->appList().loadNumber(), loads);

    // Once the old versions are back, every finding stays.
    model->updateDone.set(UpdateDone{.outcomes = {{found[1].app.path, S::Updated{"2.0"}, std::nullopt}}, .putBack = 1});
    model->closeUpdateDone();
    EXPECT_EQ(foundPaths(*model), (std::vector<ItemPath>{found[1].app.path, found[3].app.path}));
}

TEST(UpdateInstalls, OldVersionsComeBackOnceWhateverIsAskedMeanwhile)
{
    UpdateRunScene updates;
    const auto app = updates.finding("Feed", UpdateFinding::Source::feed, UpdateRoute::Install{});
    const auto model = updates.ready({app});
    // A finished run set by hand, with one swap to undo, so no update has to run first.
    model->updateDone.set(UpdateDone{
        .outcomes = {{app.app.path, S::Updated{"2.0"}, UpdateRun::Swap{app.app, ItemPath("/Applications/Old.app")}}}});
    updates.exchangeLatch = std::make_shared<CheckLatch>();
    model->putBackOldVersions();
    // The first request is now inside its exchange, and the second one below surely meets it
    // there.
    ASSERT_TRUE(updates.exchangeLatch->reached(1));
    model->putBackOldVersions();
    updates.exchangeLatch->open();
    ASSERT_TRUE(updates.scene.main->runUntil([&] { return model->updateDone()->putBack.has_value(); }, 10));
    // Lets all tasks end and then runs what they left for the main queue, so a second exchange or
    // announcement would have happened by the time of the checks.
    ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(10)));
    updates.scene.main->runPending();

    EXPECT_EQ(updates.exchanges, 1);
    EXPECT_EQ(model->updateDone()->putBack, 1);
    EXPECT_FALSE(model->updateDone()->canPutBack());
    EXPECT_EQ(updates.announced, std::vector<std::string>{"The old version of 1 app is back."});
    // Asked once more after it is done: nothing starts, and the count of exchanges stays at one.
    model->putBackOldVersions();
    EXPECT_FALSE(model->updates().puttingBack());
    ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(10)));
    EXPECT_EQ(updates.exchanges, 1);
}
