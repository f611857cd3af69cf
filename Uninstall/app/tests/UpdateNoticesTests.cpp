// The notices of update checks on the desktop: a model over a Mac whose one app offers an update,
// checked while the application is behind other windows and while it is in front, its notices posted
// through the desktop's notifier to a notification server of the test's own on a private session bus.
#include "TessaryKit/look/AccentPair.h"
#include "TessaryUI/notices/DesktopNotifier.h"
#include "Uninstall/app/DesktopUpdateNotices.h"
#include "Uninstall/app/tests/EventLoop.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "platform/base/UUID.h"
#include "platform/system/Threads.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/notices/NotificationServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The notification server of the test's own, and a Mac whose one app offers an update in its feed, with
// what a model over it needs; made once the application object is.
struct FeedMac {
    testsupport::NotificationServer server;
    testsupport::FixtureMac mac;
    const testsupport::TempFolder state;
    const std::shared_ptr<tessary::ui::AppContext> context =
        tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                      {"uninstall", "--state-dir", state.string()}, true);
    const std::shared_ptr<uninstall::quick::QtMainExecutor> main =
        std::make_shared<uninstall::quick::QtMainExecutor>(QCoreApplication::instance());
    const std::shared_ptr<tessary::ui::DesktopNotifier> notifier =
        std::make_shared<tessary::ui::DesktopNotifier>(QStringLiteral("Uninstall"));

    FeedMac()
    {
        mac.app("Feed", "com.example.feed")
            .info("CFBundleShortVersionString", "1.0")
            .info("SUFeedURL", "https://feeds.example/feed.xml")
            .signature(R"({"team": "ABCD123456", "notarized": true})");
    }

    static std::optional<platform::Bytes> feed(const platform::URL& url)
    {
        if (url.string() != "https://feeds.example/feed.xml")
            return std::nullopt;
        return platform::bytesOf(
            R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><item>)"
            R"(<enclosure url="https://feeds.example/Feed.zip" length="52000000" sparkle:version="2.0"/>)"
            R"(</item></channel></rss>)");
    }

    /// Checks for updates with the application in front (`active`) or behind other windows: the check
    /// finds the one update, and the notices it posts are `posted`. A notice takes a turn of the queue
    /// and a round trip on the bus: one that is coming comes within `wait` milliseconds.
    void expectNoticesOfACheck(uninstall::UninstallModel& model, bool active, int wait,
                               const std::vector<QString>& posted)
    {
        model.updates().updateNotices = std::make_shared<uninstall::app::DesktopUpdateNotices>(notifier, main);
        model.updates().applicationActive = active;
        const auto before = server.shown().size();

        model.setUpdateChecks(true);
        model.checkUpdates();
        ASSERT_TRUE(app_tests::spinUntil([&] { return !model.checkingUpdates(); }, 20000));
        ASSERT_TRUE(model.updateReport());
        EXPECT_EQ(model.updateReport()->found.size(), 1u);
        ASSERT_TRUE(uninstall::Task::waitForAll(std::chrono::seconds(10)));
        app_tests::spinUntil([&] { return server.shown().size() > before; }, wait);
        const std::vector<QString> summaries = server.summaries();
        EXPECT_EQ(std::vector<QString>(summaries.begin() + static_cast<std::ptrdiff_t>(before), summaries.end()),
                  posted);
    }
};

} // namespace

TEST(UpdateNotices, ACheckThatFindsAnUpdateBehindOtherWindowsPostsOneNoticeAndInFrontNone)
{
    if (qEnvironmentVariable("UNINSTALL_NOTICES_RUN") != QStringLiteral("1"))
        GTEST_SKIP() << "runs on a private session bus (its own test run)";
    app_tests::application();
    platform::thread::markMain();
    FeedMac feedMac;
    ASSERT_TRUE(feedMac.server.registered());

    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        uninstall::Places::Parts env;
        env.fs = feedMac.mac.fs();
        env.roots = feedMac.mac.roots();
        env.signatures = feedMac.mac.signatures();
        env.selfID = "com.example.uninstall";
        env.fetch = FeedMac::feed;
        const auto model =
            uninstall::UninstallModel::make(feedMac.context, uninstall::Places(std::move(env)), feedMac.main);
        model->installed.set(feedMac.mac.installed());
        ASSERT_NO_FATAL_FAILURE(feedMac.expectNoticesOfACheck(
            *model, active, active ? 1000 : 10000,
            active ? std::vector<QString>{} : std::vector<QString>{QStringLiteral("1 update found")}));
    }
}

// A Mac in a folder that a user opens ("--roots") is the user's Mac: a check behind other windows posts
// its notice there as on the live system. The fixture Mac that a test host lays posts none.
TEST(UpdateNotices, AUsersMacInAFolderPostsTheNoticeAndATestsFixtureNone)
{
    if (qEnvironmentVariable("UNINSTALL_NOTICES_RUN") != QStringLiteral("1"))
        GTEST_SKIP() << "runs on a private session bus (its own test run)";
    app_tests::application();
    platform::thread::markMain();
    FeedMac feedMac;
    ASSERT_TRUE(feedMac.server.registered());

    const std::filesystem::path runs = std::filesystem::path(uninstall::Environments::fixtureCache().string()) /
                                       "runs" / ("notices-" + platform::UUID::random().string().substr(0, 8));
    const std::filesystem::path folder = runs / "tree";
    testsupport::DiskMac::write(feedMac.mac, folder);

    struct Case {
        const char* name;
        uninstall::Places::Parts env;
        std::vector<QString> posted;
    };
    Case cases[] = {
        {"a user's Mac in a folder",
         uninstall::Environments::make({"uninstall", "--roots", folder.string()}, true, "com.example.uninstall", false),
         {QStringLiteral("1 update found")}},
        {"the test host's fixture Mac", uninstall::Environments::fixture(), {}},
    };
    std::vector<std::filesystem::path> laid = {runs};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.env.fetch = FeedMac::feed;
        // The fixture Mac holds the same app.
        if (c.env.isFixture) {
            const std::filesystem::path tree = c.env.roots.home.parent().parent().string();
            testsupport::DiskMac::write(feedMac.mac, tree);
            laid.push_back(tree.parent_path());
        }
        const auto model =
            uninstall::UninstallModel::make(feedMac.context, uninstall::Places(std::move(c.env)), feedMac.main);
        bool loaded = false;
        model->load([&] { loaded = true; });
        ASSERT_TRUE(app_tests::spinUntil([&] { return loaded; }, 30000));
        ASSERT_NO_FATAL_FAILURE(
            feedMac.expectNoticesOfACheck(*model, false, c.posted.empty() ? 2000 : 10000, c.posted));
    }
    std::error_code ignored;
    for (const auto& made : laid)
        std::filesystem::remove_all(made, ignored);
}
