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
#include <string>
#include <vector>

TEST(UpdateNotices, ACheckThatFindsAnUpdateBehindOtherWindowsPostsOneNoticeAndInFrontNone)
{
    if (qEnvironmentVariable("UNINSTALL_NOTICES_RUN") != QStringLiteral("1"))
        GTEST_SKIP() << "runs on a private session bus (its own test run)";
    app_tests::application();
    platform::thread::markMain();
    testsupport::NotificationServer server;
    ASSERT_TRUE(server.registered());

    testsupport::FixtureMac mac;
    mac.app("Feed", "com.example.feed")
        .info("CFBundleShortVersionString", "1.0")
        .info("SUFeedURL", "https://feeds.example/feed.xml")
        .signature(R"({"team": "ABCD123456", "notarized": true})");
    const testsupport::TempFolder state;
    const auto context = tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(),
                                                       {}, {"uninstall", "--state-dir", state.string()}, true);
    const auto main = std::make_shared<uninstall::quick::QtMainExecutor>(QCoreApplication::instance());
    const auto notifier = std::make_shared<tessary::ui::DesktopNotifier>(QStringLiteral("Uninstall"));

    for (const bool active : {false, true}) {
        uninstall::Places::Parts env;
        env.fs = mac.fs();
        env.roots = mac.roots();
        env.signatures = mac.signatures();
        env.selfID = "com.example.uninstall";
        env.fetch = [](const platform::URL& url) -> std::optional<platform::Bytes> {
            if (url.string() != "https://feeds.example/feed.xml")
                return std::nullopt;
            return platform::bytesOf(
                R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><item>)"
                R"(<enclosure url="https://feeds.example/Feed.zip" length="52000000" sparkle:version="2.0"/>)"
                R"(</item></channel></rss>)");
        };
        const auto model = uninstall::UninstallModel::make(context, uninstall::Places(std::move(env)), main);
        model->installed.set(mac.installed());
        model->updates().updateNotices = std::make_shared<uninstall::app::DesktopUpdateNotices>(notifier, main);
        model->updates().applicationActive = active;
        const auto before = server.shown().size();

        model->setUpdateChecks(true);
        model->checkUpdates();
        ASSERT_TRUE(app_tests::spinUntil([&] { return !model->checkingUpdates(); }, 20000)) << active;
        ASSERT_TRUE(model->updateReport());
        EXPECT_EQ(model->updateReport()->found.size(), 1u);
        ASSERT_TRUE(uninstall::Task::waitForAll(std::chrono::seconds(10)));
        // A notice takes a turn of the queue and a round trip on the bus: one that is coming comes soon.
        app_tests::spinUntil([&] { return server.shown().size() > before; }, active ? 1000 : 10000);
        const std::vector<QString> summaries = server.summaries();
        EXPECT_EQ(std::vector<QString>(summaries.begin() + static_cast<std::ptrdiff_t>(before), summaries.end()),
                  active ? std::vector<QString>{} : std::vector<QString>{QStringLiteral("1 update found")});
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
    testsupport::NotificationServer server;
    ASSERT_TRUE(server.registered());

    testsupport::FixtureMac mac;
    mac.app("Feed", "com.example.feed")
        .info("CFBundleShortVersionString", "1.0")
        .info("SUFeedURL", "https://feeds.example/feed.xml")
        .signature(R"({"team": "ABCD123456", "notarized": true})");
    const std::filesystem::path runs = std::filesystem::path(uninstall::Environments::fixtureCache().string()) /
                                       "runs" / ("notices-" + platform::UUID::random().string().substr(0, 8));
    const std::filesystem::path folder = runs / "tree";
    testsupport::DiskMac::write(mac, folder);
    const testsupport::TempFolder state;
    const auto context = tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(),
                                                       {}, {"uninstall", "--state-dir", state.string()}, true);
    const auto main = std::make_shared<uninstall::quick::QtMainExecutor>(QCoreApplication::instance());
    const auto notifier = std::make_shared<tessary::ui::DesktopNotifier>(QStringLiteral("Uninstall"));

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
        c.env.fetch = [](const platform::URL& url) -> std::optional<platform::Bytes> {
            if (url.string() != "https://feeds.example/feed.xml")
                return std::nullopt;
            return platform::bytesOf(
                R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><item>)"
                R"(<enclosure url="https://feeds.example/Feed.zip" length="52000000" sparkle:version="2.0"/>)"
                R"(</item></channel></rss>)");
        };
        // The fixture Mac holds the same app.
        if (c.env.isFixture) {
            const std::filesystem::path tree = c.env.roots.home.parent().parent().string();
            testsupport::DiskMac::write(mac, tree);
            laid.push_back(tree.parent_path());
        }
        const auto model = uninstall::UninstallModel::make(context, uninstall::Places(std::move(c.env)), main);
        bool loaded = false;
        model->load([&] { loaded = true; });
        ASSERT_TRUE(app_tests::spinUntil([&] { return loaded; }, 30000));
        model->updates().updateNotices = std::make_shared<uninstall::app::DesktopUpdateNotices>(notifier, main);
        model->updates().applicationActive = false;
        const auto before = server.shown().size();

        model->setUpdateChecks(true);
        model->checkUpdates();
        ASSERT_TRUE(app_tests::spinUntil([&] { return !model->checkingUpdates(); }, 20000));
        ASSERT_TRUE(model->updateReport());
        EXPECT_EQ(model->updateReport()->found.size(), 1u);
        ASSERT_TRUE(uninstall::Task::waitForAll(std::chrono::seconds(10)));
        app_tests::spinUntil([&] { return server.shown().size() > before; }, c.posted.empty() ? 2000 : 10000);
        const std::vector<QString> summaries = server.summaries();
        EXPECT_EQ(std::vector<QString>(summaries.begin() + static_cast<std::ptrdiff_t>(before), summaries.end()),
                  c.posted);
    }
    std::error_code ignored;
    for (const auto& made : laid)
        std::filesystem::remove_all(made, ignored);
}
