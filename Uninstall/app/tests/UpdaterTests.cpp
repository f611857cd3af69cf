/*
 * Tests the updater that stands between an update framework and the application, first over a
 * framework that only records its calls, then over FeedUpdates, which fetches and reads a feed.
 * Updater::make asks the framework for a controller; a request to check goes down through that
 * controller, and what it learns comes back as turns of the main executor. That executor is a
 * ManualExecutor, so a result shows only after a test has run the queue, and a schedule passes by
 * advancing it instead of by waiting.
 */
#include "Uninstall/app/FeedUpdates.h"
#include "Uninstall/app/Updater.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/executor/Task.h"
#include "bindings/network/TestNetwork.h"
#include "testsupport/LocalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using uninstall::ManualExecutor;
using uninstall::app::FeedUpdates;
using uninstall::app::UpdateController;
using uninstall::app::Updater;
using uninstall::app::UpdaterDelegate;

namespace {

// The one version fills both version entries, so a feed item is compared with the same number that
// the user is told. The default gives the "You have 2.0" in the sentences expected below.
tessary::OwnerConfig updaterConfig(const std::string& feed, const std::string& key, const std::string& version = "2.0")
{
    tessary::OwnerConfig config;
    config.info = {{"CFBundleName", "Uninstall"},
                   {"CFBundleVersion", version},
                   {"CFBundleShortVersionString", version},
                   {"SUFeedURL", feed},
                   {"SUPublicEDKey", key}};
    return config;
}

// A framework that records how its controller was made and what was asked of it.
struct RecordingFramework : uninstall::app::UpdateFramework {
    // Holds a plain reference to the framework, so the framework has to outlive the updater that
    // is given this controller. The tests declare the framework first for that reason.
    struct Controller : UpdateController {
        RecordingFramework& owner;
        explicit Controller(RecordingFramework& owner) : owner(owner) {}
        void checkForUpdates() override { ++owner.checks; }
        void observeCanCheck(std::function<void(bool)> changed) override
        {
            // The callback is kept so that a test can send further values through it, and is
            // called with true at once so that the updater has a first value to follow.
            owner.canCheck = std::move(changed);
            owner.canCheck(true);
        }
    };
    std::unique_ptr<UpdateController> standardController(bool startingUpdater,
                                                         std::weak_ptr<UpdaterDelegate> delegate) override
    {
        started = startingUpdater;
        this->delegate = delegate;
        ++made;
        return std::make_unique<Controller>(*this);
    }
    int made = 0;
    bool started = false;
    // Weak, so that recording the delegate doesn't keep the updater alive: the test that drops its
    // updater needs it to be really gone.
    std::weak_ptr<UpdaterDelegate> delegate;
    std::function<void(bool)> canCheck;
    int checks = 0;
};

// Three kinds of item for a running 2.0: 2.1 is newer and on no channel, 2.5 is newer still but on
// the beta channel, and 1.9 is older. The answer is 2.1, neither the highest number nor simply any
// item.
const char* const updaterFeed = R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
  <item><sparkle:version>2.1</sparkle:version><sparkle:shortVersionString>2.1</sparkle:shortVersionString></item>
  <item><sparkle:version>2.5</sparkle:version><sparkle:channel>beta</sparkle:channel></item>
  <item><sparkle:version>1.9</sparkle:version></item>
</channel></rss>)";

} // namespace

TEST(Updater, WithoutBothEntriesNothingOfTheFrameworkIsMade)
{
    const std::pair<std::string, std::string> cases[] = {{"PLACEHOLDER", "key"},
                                                         {"https://example.test/feed.xml", ""},
                                                         {"https://example.test/feed.xml", "PLACEHOLDER-KEY"},
                                                         {"", ""}};
    for (const auto& [feed, key] : cases) {
        RecordingFramework framework;
        auto main = std::make_shared<ManualExecutor>();
        const auto updater = Updater::make(updaterConfig(feed, key), framework, main);
        // Asking for a check and then draining the queue makes the zeros below mean something: no
        // work is left waiting that could still make a controller.
        Updater::checkNow(updater);
        main->runPending();
        EXPECT_EQ(framework.made, 0) << feed << " " << key;
        EXPECT_FALSE(updater->configured());
        EXPECT_FALSE(updater->canCheck());
        EXPECT_EQ(framework.checks, 0);
    }
}

TEST(Updater, FollowsTheControllerOneHopLater)
{
    RecordingFramework framework;
    auto main = std::make_shared<ManualExecutor>();
    auto updater = Updater::make(updaterConfig("https://example.test/feed.xml", "a2V5"), framework, main);
    int changes = 0;
    // Set before the queue first runs, so the first value of canCheck is counted too.
    updater->onChange = [&] { ++changes; };
    ASSERT_EQ(framework.made, 1);
    EXPECT_TRUE(framework.started);
    EXPECT_EQ(framework.delegate.lock().get(), updater.get());
    EXPECT_TRUE(updater->configured());

    // Each value reaches the updater only after a turn of the main queue.
    EXPECT_FALSE(updater->canCheck());
    main->runPending();
    EXPECT_TRUE(updater->canCheck());
    // Plays the framework's part: the value is sent, yet the updater keeps the old one until the
    // queue runs.
    framework.canCheck(false);
    EXPECT_TRUE(updater->canCheck());
    main->runPending();
    EXPECT_FALSE(updater->canCheck());

    Updater::checkNow(updater);
    EXPECT_EQ(framework.checks, 1);
    updater->didFindUpdate("2.1");
    EXPECT_EQ(updater->newerVersion(), std::nullopt);
    main->runPending();
    EXPECT_EQ(updater->newerVersion(), "2.1");
    updater->didFindNoUpdate();
    main->runPending();
    EXPECT_EQ(updater->newerVersion(), std::nullopt);
    // One change for each value that landed: canCheck to true, canCheck to false, the newer
    // version to 2.1, and back to none. Asking for a check adds none by itself.
    EXPECT_EQ(changes, 4);

    // A check asked through an updater that is gone does nothing.
    const std::weak_ptr<Updater> gone = updater;
    // The framework is still alive here, so its count can show that the request went nowhere: it
    // stays at the 1 from before.
    updater.reset();
    Updater::checkNow(gone);
    EXPECT_EQ(framework.checks, 1);
}

TEST(FeedUpdates, ReadsTheFeedAgainstTheRunningVersion)
{
    const platform::Bytes feed(updaterFeed, updaterFeed + std::char_traits<char>::length(updaterFeed));
    // An unfinished tag stands for a feed that came but can't be read; the missing value in the
    // last case stands for one that never came. Both must end as failed, which is not the same
    // outcome as finding nothing newer.
    const platform::Bytes broken{'<', 'r', 's', 's'};
    struct Case {
        std::optional<platform::Bytes> feed;
        const char* running;
        FeedUpdates::Outcome outcome;
    };
    const Case cases[] = {
        {feed, "2.0", {.newer = "2.1"}},
        {feed, "2.1", {}}, // the beta channel's 2.5 is never offered
        {feed, "3.0", {}},
        {broken, "2.0", {.failed = true}},
        {std::nullopt, "2.0", {.failed = true}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(FeedUpdates::read(each.feed, each.running), each.outcome) << each.running;
}

TEST(FeedUpdates, ChecksOnlyWhenAskedAndSaysWhatTheFeedHolds)
{
    testsupport::LocalServer server;
    // Sends requests for example.test to the local server's port and has its certificate authority
    // accepted, so the https addresses below work without a real host. It has to last as long as
    // checks may run.
    uninstall::network::TestNetwork::Scope routes{
        {.authorityPEM = testsupport::LocalServer::authorityPEM(), .hosts = {"example.test"}, .port = server.port()}};
    server.answer("/feed.xml", testsupport::LocalServer::Answer::ok(updaterFeed));
    // One byte over the ceiling, the smallest body that is too long.
    server.answer("/huge.xml", testsupport::LocalServer::Answer::ok(std::string(FeedUpdates::feedCeiling + 1, ' ')));
    struct Case {
        const char* path;
        const char* newer;
        const char* sentence;
    };
    // No answer is set for /missing.xml. A null version means that none may be left after the
    // check.
    const Case cases[] = {
        {"/feed.xml", "2.1", "Uninstall 2.1 is available. You have 2.0. It doesn't update itself on this system."},
        {"/missing.xml", nullptr,
         "Couldn't check for a newer version of Uninstall: its update feed didn't answer or "
         "couldn't be read. Try again later."},
        {"/huge.xml", nullptr,
         "Couldn't check for a newer version of Uninstall: its update feed didn't answer or "
         "couldn't be read. Try again later."},
    };
    for (const Case& each : cases) {
        // The server lives through all the cases and its requests add up, so each case counts from
        // here.
        const auto asked = server.requests().size();
        auto main = std::make_shared<ManualExecutor>();
        // Declared before the framework, whose callback writes into it by reference.
        std::vector<std::string> shown;
        FeedUpdates framework(updaterConfig(std::string("https://example.test") + each.path, "a2V5"), main,
                              [&](std::string sentence) { shown.push_back(std::move(sentence)); });
        auto updater =
            Updater::make(updaterConfig(std::string("https://example.test") + each.path, "a2V5"), framework, main);
        main->runPending();
        EXPECT_TRUE(updater->canCheck());
        EXPECT_EQ(server.requests().size(), asked) << "no check starts by itself";

        updater->didFindUpdate("9.9"); // a stale finding, which a check that finds none clears
        main->runPending();
        Updater::checkNow(updater);
        Updater::checkNow(updater); // a second while the first runs is no check at all
        // The sentence alone isn't enough to wait for: canCheck turning true again shows that the
        // check is over, so the counts below are final.
        ASSERT_TRUE(main->runUntil([&] { return !shown.empty() && updater->canCheck(); }, 20)) << each.path;
        main->runPending();
        EXPECT_EQ(server.requests().size(), asked + 1) << each.path;
        // For the two failing paths this also shows that a failed check clears the stale 9.9.
        EXPECT_EQ(updater->newerVersion(), each.newer ? std::optional<std::string>(each.newer) : std::nullopt)
            << each.path;
        EXPECT_EQ(shown, std::vector<std::string>{each.sentence});
    }
}

TEST(FeedUpdates, AStartedUpdaterChecksOnItsScheduleAndSpeaksOnlyOfANewerVersion)
{
    testsupport::LocalServer server;
    uninstall::network::TestNetwork::Scope routes{
        {.authorityPEM = testsupport::LocalServer::authorityPEM(), .hosts = {"example.test"}, .port = server.port()}};
    server.answer("/feed.xml", testsupport::LocalServer::Answer::ok(updaterFeed));
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"2.0", "2.1"},
        // Nothing newer: the scheduled check finds it without a word.
        {"3.0", std::nullopt},
    };
    for (const auto& [version, newer] : cases) {
        const auto config = updaterConfig("https://example.test/feed.xml", "a2V5", version);
        auto main = std::make_shared<ManualExecutor>();
        std::vector<std::string> shown;
        // The last argument is the interval between scheduled checks, which the steps of 59, 1 and
        // 60 below are measured against.
        FeedUpdates framework(
            config, main, [&](std::string sentence) { shown.push_back(std::move(sentence)); }, FeedUpdates::live(), 60);
        auto updater = Updater::make(config, framework, main);
        main->runPending();
        const auto asked = server.requests().size();
        main->advance(59);
        EXPECT_EQ(server.requests().size(), asked) << "not before its time";

        for (int round = 1; round <= 2; ++round) {
            // The first round adds 1 to the 59 already passed and reaches 60; the second adds a
            // full interval and reaches 120. Two rounds show that the schedule repeats.
            main->advance(round == 1 ? 1 : 60);
            // The server counts a request before its answer has been handled, so the wait also
            // needs canCheck to be true again.
            ASSERT_TRUE(
                main->runUntil([&] { return server.requests().size() == asked + round && updater->canCheck(); }, 20))
                << version << " round " << round;
            main->runPending();
            EXPECT_EQ(updater->newerVersion(), newer) << version;
        }
        // Each round that finds 2.1 speaks, even though the second finds the same version as the
        // first: two rounds, two sentences.
        EXPECT_EQ(shown.size(), newer ? 2u : 0u) << version;

        // Once the updater is gone its schedule ends.
        updater.reset();
        // Two more intervals, with the framework itself still alive. Waiting for all tasks lets a
        // fetch that had wrongly begun reach the server before the count is read.
        main->advance(120);
        ASSERT_TRUE(uninstall::Task::waitForAll(std::chrono::seconds(10)));
        EXPECT_EQ(server.requests().size(), asked + 2) << version;
    }
}
