// The notices of update checks on the desktop: a model over a Mac whose one app offers an update,
// checked while the application is behind other windows and while it is in front, its notices posted
// through the desktop's notifier to a notification server of the test's own on a private session bus.
#include "TessaryKit/look/AccentPair.h"
#include "TessaryUI/notices/DesktopNotifier.h"
#include "Uninstall/app/DesktopUpdateNotices.h"
#include "Uninstall/app/tests/EventLoop.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "platform/system/Threads.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/notices/NotificationServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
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
