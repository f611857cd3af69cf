#include "ScreenKeys.h"
#include "Uninstall/app/AppDelegate.h"
#include "Uninstall/app/InstanceServer.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/views/Intents/OpenRequest.h"
#include "UninstallCore/wayin/WayIn.h"
#include "platform/system/Threads.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

QCoreApplication& appTestsApplication()
{
    static int argc = 1;
    static char name[] = "UninstallApp_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// Turns the event loop until `done` or five seconds have passed.
template <typename Done>
bool appTestsSpinUntil(Done done)
{
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

TEST(QtMainExecutor, RunsPostedJobsOnTheMainThreadInOrderFromAnyThread)
{
    QCoreApplication& application = appTestsApplication();
    uninstall::quick::QtMainExecutor main(&application);
    std::vector<int> order;
    std::atomic<bool> offMain{false};
    main.post([&] { order.push_back(1); });
    std::thread poster([&] {
        main.post([&] {
            offMain = QThread::currentThread() != application.thread();
            order.push_back(2);
        });
    });
    poster.join();
    main.post([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty()) << "a post never runs inside the caller";
    ASSERT_TRUE(appTestsSpinUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector{1, 2, 3}));
    EXPECT_FALSE(offMain);
}

TEST(QtMainExecutor, TimersFireAfterTheirTimeUnlessCancelled)
{
    QCoreApplication& application = appTestsApplication();
    uninstall::quick::QtMainExecutor main(&application);
    QElapsedTimer clock;
    clock.start();
    qint64 firedAt = -1;
    bool cancelledFired = false;
    main.after(0.05, [&] { firedAt = clock.elapsed(); });
    const uninstall::TimerToken token = main.after(0.01, [&] { cancelledFired = true; });
    token.cancel();
    ASSERT_TRUE(appTestsSpinUntil([&] { return firedAt >= 0; }));
    EXPECT_GE(firedAt, 50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(cancelledFired);
}

TEST(QuitAnyway, WaitsOnTheEventLoopForTheMoveToEndOrForItsLimit)
{
    QCoreApplication& application = appTestsApplication();
    uninstall::quick::QtMainExecutor main(&application);

    // The move ends after a while: the quit follows it, and the loop kept turning meanwhile.
    bool working = true;
    bool quit = false;
    int turns = 0;
    main.after(0.2, [&] { working = false; });
    uninstall::app::waitUntilIdle(
        main, [&] { return !working; }, [&] { quit = true; }, 5);
    EXPECT_FALSE(quit);
    ASSERT_TRUE(appTestsSpinUntil([&] {
        ++turns;
        return quit;
    }));
    EXPECT_FALSE(working);
    EXPECT_GT(turns, 2);

    // A move that never ends: the quit comes once the limit has passed.
    QElapsedTimer clock;
    clock.start();
    quit = false;
    uninstall::app::waitUntilIdle(
        main, [] { return false; }, [&] { quit = true; }, 0.3);
    ASSERT_TRUE(appTestsSpinUntil([&] { return quit; }));
    EXPECT_GE(clock.elapsed(), 250);
}

TEST(InstanceServer, HandsALaterStartsItemsToTheFirstAndDropsOversizedMessages)
{
    appTestsApplication();
    const QString name = uninstall::app::InstanceServer::socketName(1000, testsupport::TempFolder().path().string());
    std::vector<std::vector<std::string>> received;
    uninstall::app::InstanceServer server(
        [&](std::vector<std::string> items) { received.push_back(std::move(items)); });
    ASSERT_TRUE(server.listen(name));

    const std::vector<std::string> items{"/Applications/Foo.app", "harrowly-uninstall://app?id=com.example.foo"};
    std::atomic<bool> handed{false};
    std::thread later([&] { handed = uninstall::app::InstanceServer::handOver(name, items); });
    ASSERT_TRUE(appTestsSpinUntil([&] { return !received.empty(); }));
    later.join();
    EXPECT_TRUE(handed);
    EXPECT_EQ(received.front(), items);

    std::atomic<bool> tooLongDone{false};
    std::thread tooLong([&] {
        (void)uninstall::app::InstanceServer::handOver(name, {std::string(uninstall::views::longestOpenMessage, 'a')});
        tooLongDone = true;
    });
    ASSERT_TRUE(appTestsSpinUntil([&] { return tooLongDone.load(); }));
    tooLong.join();
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(received.size(), 1u);

    server.close();
    EXPECT_FALSE(uninstall::app::InstanceServer::handOver(name, items, 200)) << "nobody listens any more";
}

// The program itself on a demo Mac inside a home folder of the test's own.
class UninstallProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        appTestsApplication();
        mac_ = home_.path() / "Library/Caches/Tessary/uninstall-fixtures/demo/Mac";
        std::filesystem::create_directories(mac_.parent_path());
        ASSERT_EQ(run(UNINSTALL_DEMO_MAC_PROGRAM, {QString::fromStdString(mac_.string())}), 0);
    }

    // The test's home folder, and Qt's platform: none draws offscreen.
    QProcessEnvironment environment(const QString& platform = QStringLiteral("offscreen")) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home_.path().string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString((home_.path() / "config").string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        return environment;
    }

    int run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        if (!process.waitForFinished(120000))
            return -1;
        errors_ = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    int runUninstall(const QStringList& arguments)
    {
        return run(UNINSTALL_PROGRAM,
                   QStringList{QStringLiteral("--roots"), QString::fromStdString(mac_.string())} + arguments);
    }

    testsupport::TempFolder home_;
    std::filesystem::path mac_;
    QString errors_;
};

TEST_F(UninstallProgram, DrawsItsMainWindowOnTheMacFolderInBothAppearances)
{
    for (const char* appearance : {"light", "dark"}) {
        const auto picture = home_.path() / (std::string(appearance) + ".png");
        ASSERT_EQ(runUninstall({QStringLiteral("--appearance"), QString::fromLatin1(appearance),
                                QStringLiteral("--screenshot"), QString::fromStdString(picture.string())}),
                  0)
            << errors_.toStdString();
        const QImage image(QString::fromStdString(picture.string()));
        ASSERT_FALSE(image.isNull()) << appearance;
        EXPECT_EQ(image.size(), QSize(1080, 720)) << appearance;
        // The window's background follows the appearance.
        const QColor corner = image.pixelColor(image.width() - 2, image.height() - 2);
        if (std::string(appearance) == "dark")
            EXPECT_LT(corner.lightness(), 100);
        else
            EXPECT_GT(corner.lightness(), 150);
    }
}

TEST_F(UninstallProgram, RefusesAPictureItCannotWriteAndAMacOutsideTheFixtureCache)
{
    const auto nowhere = home_.path() / "missing/folder/window.png";
    EXPECT_EQ(runUninstall({QStringLiteral("--screenshot"), QString::fromStdString(nowhere.string())}), 1);
    EXPECT_FALSE(std::filesystem::exists(nowhere));

    const auto outside = home_.path() / "elsewhere";
    std::filesystem::create_directories(outside);
    EXPECT_NE(run(UNINSTALL_PROGRAM,
                  {QStringLiteral("--roots"), QString::fromStdString(outside.string()), QStringLiteral("--screenshot"),
                   QString::fromStdString((home_.path() / "x.png").string())}),
              0);
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "x.png"));
}

// The program on the screen of the xvfb run (UNINSTALL_SCREEN_TESTS=1), typed into as a person types.
TEST_F(UninstallProgram, QuitsWithControlQWhenNothingMoves)
{
    if (qEnvironmentVariable("UNINSTALL_SCREEN_TESTS") != QStringLiteral("1") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs on the screen of the xvfb run";
    QProcess program;
    program.setProcessEnvironment(environment(QStringLiteral("xcb")));
    program.start(UNINSTALL_PROGRAM, {QStringLiteral("--roots"), QString::fromStdString(mac_.string())});
    ASSERT_TRUE(program.waitForStarted());
    const bool typed = screen_keys::typeControlKeyInto("Uninstall", 'q', std::chrono::seconds(60));
    const bool runningUntilTyped = program.state() == QProcess::Running;
    const bool ended = program.waitForFinished(typed ? 20000 : 0);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(typed) << "the main window never took the keyboard: " << program.readAllStandardError().toStdString();
    EXPECT_TRUE(runningUntilTyped);
    ASSERT_TRUE(ended) << "Control-Q did not quit";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

TEST_F(UninstallProgram, LoadsTheAppListAtLaunchAndTakesOpenedAppsAndAppURLs)
{
    const testsupport::ScopedEnvironment environment{{"HOME", home_.path().string()},
                                                     {"XDG_CONFIG_HOME", (home_.path() / "config").string()}};
    // The program marks its first thread as the model's before it builds the model; so does the test.
    platform::thread::markMain();
    auto main = std::make_shared<uninstall::quick::QtMainExecutor>(&appTestsApplication());
    uninstall::app::AppDelegate delegate({"Uninstall", "--roots", mac_.string()}, main);
    const auto& model = delegate.model();

    delegate.finishLaunching();
    ASSERT_TRUE(appTestsSpinUntil([&] { return !model->loading(); }));
    const auto& rows = model->list().rows();
    ASSERT_EQ(rows.size(), 14u) << "every app of the demo Mac";

    // An app path from the command line is chosen.
    const uninstall::ItemPath first((mac_ / "Applications/Clipwise.app").string());
    const uninstall::ItemPath second((mac_ / "Applications/Draftboard.app").string());
    delegate.open({first.string(), "relative/Nothing.app"});
    ASSERT_TRUE(appTestsSpinUntil([&] { return model->selection() == first; }));

    // A URL of the app's own scheme naming an app's path chooses that app.
    const auto request = delegate.open({uninstall::WayIn::path(second).url().string()});
    EXPECT_EQ(request.wayIns.size(), 1u);
    EXPECT_TRUE(appTestsSpinUntil([&] { return model->selection() == second; }));

    // A path that is no app is refused with a word and leaves the choice alone.
    delegate.open({(mac_ / "Applications/Missing.app").string()});
    EXPECT_TRUE(appTestsSpinUntil([&] { return model->message().has_value(); }));
    EXPECT_EQ(model->selection(), second);
}
