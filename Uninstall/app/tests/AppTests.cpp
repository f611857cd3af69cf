#include "ScreenKeys.h"
#include "TessaryKit/system/SystemVersion.h"
#include "Uninstall/app/AppDelegate.h"
#include "Uninstall/app/InstanceServer.h"
#include "Uninstall/app/PendingQuit.h"
#include "Uninstall/app/QuitAndReopen.h"
#include "Uninstall/app/tests/EventLoop.h"
#include "Uninstall/app/tests/WindowClose.h"
#include "Uninstall/app/tests/XWindowPicture.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/quick/MainView/MainWindowModel.h"
#include "Uninstall/views/Intents/CommandLine.h"
#include "Uninstall/views/Intents/OpenRequest.h"
#include "UninstallCore/wayin/WayIn.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Threads.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

TEST(QtMainExecutor, RunsPostedJobsOnTheMainThreadInOrderFromAnyThread)
{
    QCoreApplication& application = app_tests::application();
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
    ASSERT_TRUE(app_tests::spinUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector{1, 2, 3}));
    EXPECT_FALSE(offMain);
}

TEST(QtMainExecutor, TimersFireAfterTheirTimeUnlessCancelled)
{
    QCoreApplication& application = app_tests::application();
    uninstall::quick::QtMainExecutor main(&application);
    QElapsedTimer clock;
    clock.start();
    qint64 firedAt = -1;
    bool cancelledFired = false;
    main.after(0.05, [&] { firedAt = clock.elapsed(); });
    const uninstall::TimerToken token = main.after(0.01, [&] { cancelledFired = true; });
    token.cancel();
    ASSERT_TRUE(app_tests::spinUntil([&] { return firedAt >= 0; }));
    EXPECT_GE(firedAt, 50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(cancelledFired);
}

TEST(QuitAnyway, WaitsOnTheEventLoopForTheMoveToEndOrForItsLimit)
{
    QCoreApplication& application = app_tests::application();
    uninstall::quick::QtMainExecutor main(&application);

    // The move ends after a while: the quit follows it, and the loop kept turning meanwhile.
    bool working = true;
    bool quit = false;
    int turns = 0;
    main.after(0.2, [&] { working = false; });
    uninstall::app::waitUntilIdle(
        main, [&] { return !working; }, [&] { quit = true; }, 5);
    EXPECT_FALSE(quit);
    ASSERT_TRUE(app_tests::spinUntil([&] {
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
    ASSERT_TRUE(app_tests::spinUntil([&] { return quit; }));
    EXPECT_GE(clock.elapsed(), 250);
}

namespace {

// The quit rule over a move and a journal's save of the test's own, on a main queue the test turns.
struct QuitScene {
    bool working = false;
    bool owed = false;
    bool asking = false;
    int quits = 0;
    int wentOn = 0;
    int dropped = 0;
    std::vector<std::function<void()>> afterSave;
    std::function<void()> look;
    std::shared_ptr<uninstall::ManualExecutor> main = std::make_shared<uninstall::ManualExecutor>();
    uninstall::app::PendingQuit wait{
        {
            .working = [this] { return working; },
            .owesSave = [this] { return owed; },
            .afterOwedSave = [this](std::function<void()> then) { afterSave.push_back(std::move(then)); },
            .watchWork =
                [this](std::function<void()> seen) {
                    look = std::move(seen);
                    return std::function<void()>([this] { look = nullptr; });
                },
            .ask = [this](bool asked) { asking = asked; },
            .asking = [this] { return asking; },
            .quit =
                [this] {
                    // The system's quit asks the rule again.
                    if (wait.request())
                        ++quits;
                },
        },
        main,
        1};

    QuitScene()
    {
        wait.onGoingOn = [this] { ++wentOn; };
        wait.onDropped = [this] { ++dropped; };
    }
    // The model's question goes as its move ends.
    void moveEnds(bool owesSave)
    {
        working = false;
        owed = owesSave;
        asking = false;
        if (look)
            look();
    }
    void saved()
    {
        owed = false;
        for (auto& then : std::exchange(afterSave, {}))
            then();
    }
};

} // namespace

// A quit the rule refuses is not lost: unanswered, it goes on once the move has ended and the save it
// owes is done; Keep Going drops it; and each later quit is asked again, never dropped (a second quit
// while the save runs, after Keep Going, quits once it is saved).
TEST(PendingQuit, AQuitAskedForGoesOnOnceNothingIsOwedUnlessTheUserKeepsGoing)
{
    {
        QuitScene scene;
        EXPECT_TRUE(scene.wait.request()) << "nothing owed: the quit goes at once";
    }
    {
        // Unanswered over a move: it goes on when the move ends.
        QuitScene scene;
        scene.working = true;
        EXPECT_FALSE(scene.wait.request());
        EXPECT_TRUE(scene.asking);
        scene.moveEnds(false);
        EXPECT_EQ(scene.quits, 1);
        EXPECT_EQ(scene.wentOn, 1);
        EXPECT_FALSE(scene.asking);
    }
    {
        // Keep Going drops it: the move's end quits nothing.
        QuitScene scene;
        scene.working = true;
        EXPECT_FALSE(scene.wait.request());
        scene.wait.keepGoing();
        EXPECT_FALSE(scene.asking);
        EXPECT_EQ(scene.dropped, 1);
        scene.moveEnds(false);
        EXPECT_EQ(scene.quits, 0);
    }
    {
        // The move ends owing the save: the quit waits for it, asks after a second, and goes on once saved.
        QuitScene scene;
        scene.working = true;
        EXPECT_FALSE(scene.wait.request());
        scene.moveEnds(true);
        EXPECT_EQ(scene.quits, 0);
        EXPECT_FALSE(scene.asking);
        scene.main->advance(1.1);
        EXPECT_TRUE(scene.asking) << "the save's question";
        scene.saved();
        EXPECT_EQ(scene.quits, 1);
        EXPECT_FALSE(scene.asking);
    }
    {
        // Asked while the save runs, kept going, then asked again: asked again at once, and carried out.
        QuitScene scene;
        scene.owed = true;
        EXPECT_FALSE(scene.wait.request());
        EXPECT_FALSE(scene.asking) << "a quick save asks nothing";
        scene.main->advance(1.1);
        EXPECT_TRUE(scene.asking);
        scene.wait.keepGoing();
        EXPECT_FALSE(scene.wait.request());
        EXPECT_TRUE(scene.asking) << "the second quit asks again";
        scene.saved();
        EXPECT_EQ(scene.quits, 1) << "the second quit is carried out";
    }
    {
        // Kept going and not asked again: the save's end quits nothing.
        QuitScene scene;
        scene.owed = true;
        EXPECT_FALSE(scene.wait.request());
        scene.main->advance(1.1);
        scene.wait.keepGoing();
        scene.saved();
        EXPECT_EQ(scene.quits, 0);
    }
    {
        // A move that starts before the save's end: the quit waits for it too.
        QuitScene scene;
        scene.owed = true;
        EXPECT_FALSE(scene.wait.request());
        scene.working = true;
        scene.saved();
        EXPECT_EQ(scene.quits, 0);
        EXPECT_TRUE(scene.asking);
        scene.moveEnds(false);
        EXPECT_EQ(scene.quits, 1);
    }
    {
        // Quit Anyway: every quit goes from then on, and nothing waits.
        QuitScene scene;
        scene.working = true;
        EXPECT_FALSE(scene.wait.request());
        scene.wait.quitAnyway();
        EXPECT_TRUE(scene.wait.request());
        scene.moveEnds(false);
        EXPECT_EQ(scene.wentOn, 0);
    }
}

TEST(InstanceServer, HandsALaterStartsItemsToTheFirstWhichSaysWhatItTookAndDropsOversizedMessages)
{
    app_tests::application();
    const QString name = uninstall::app::InstanceServer::socketName(1000, testsupport::TempFolder().path().string());
    std::vector<std::vector<std::string>> received;
    uninstall::app::InstanceServer server(
        [&](std::vector<std::string> items) { received.push_back(std::move(items)); });
    ASSERT_TRUE(server.listen(name));
    // A hand-over from another thread, answered while this one serves its events.
    const auto handOver = [&](const std::vector<std::string>& items) {
        std::atomic<bool> done{false};
        std::optional<std::size_t> taken;
        std::thread later([&] {
            taken = uninstall::app::InstanceServer::handOver(name, items);
            done = true;
        });
        EXPECT_TRUE(app_tests::spinUntil([&] { return done.load(); }, 20000));
        later.join();
        return taken;
    };

    const std::vector<std::string> items{"/Applications/Foo.app", "harrowly-uninstall://app?id=com.example.foo"};
    EXPECT_EQ(handOver(items), 2u);
    EXPECT_EQ(received, std::vector<std::vector<std::string>>{items});

    EXPECT_EQ(handOver({std::string(uninstall::views::longestOpenMessage, 'a')}), 0u);
    EXPECT_EQ(received.size(), 1u);

    // A start that knows no answer sends its message and hangs up: what it sent is taken all the same.
    QLocalSocket older;
    older.connectToServer(name);
    ASSERT_TRUE(older.waitForConnected(1000));
    const std::string message = uninstall::views::encodeOpenMessage({"/Applications/Older.app"});
    older.write(message.data(), static_cast<qint64>(message.size()));
    older.flush();
    older.disconnectFromServer();
    EXPECT_TRUE(app_tests::spinUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received.back(), std::vector<std::string>{"/Applications/Older.app"});

    server.close();
    EXPECT_EQ(uninstall::app::InstanceServer::handOver(name, items, 200), std::nullopt) << "nobody listens any more";
}

// Quit and Reopen over a one-copy lock and socket of the test's own, recording its steps: whether the new
// copy starts with this one let go of the lock and no longer answering later starts.
class QuitAndReopenSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_tests::application();
        name_ = uninstall::app::InstanceServer::socketName(1000, folder_.path().string());
        auto claim = uninstall::app::InstanceServer::claim(name_, {}, 1000);
        ASSERT_TRUE(claim.lock.has_value());
        lock_ = std::move(claim.lock);
        ASSERT_TRUE(server_.listen(name_));
    }

    // Whether a later start reaches this copy, asked from another thread while this one serves events.
    bool answers()
    {
        std::atomic<bool> done{false};
        std::atomic<bool> handed{false};
        std::thread later([&] {
            handed = uninstall::app::InstanceServer::handOver(name_, {"/Applications/Foo.app"}, 300).value_or(0) == 1;
            done = true;
        });
        app_tests::spinUntil([&] { return done.load(); });
        later.join();
        return handed.load();
    }

    uninstall::app::QuitAndReopen reopen()
    {
        return uninstall::app::QuitAndReopen({
            .mayQuit =
                [this] {
                    steps.push_back("ask");
                    return allowed;
                },
            .stopAnswering =
                [this] {
                    steps.push_back("stop answering");
                    server_.close();
                    lock_.reset();
                },
            .startNew =
                [this] {
                    steps.push_back(!lock_ && !answers() ? "start free" : "start while answering");
                    return true;
                },
            .quit = [this] { steps.push_back("quit"); },
        });
    }

    bool locked() const { return lock_.has_value(); }

    bool allowed = false;
    std::vector<std::string> steps;

private:
    testsupport::TempFolder folder_;
    QString name_;
    std::optional<platform::process::ProcessLock> lock_;
    uninstall::app::InstanceServer server_{[](std::vector<std::string>) {}};
};

TEST_F(QuitAndReopenSteps, OnlyAnAllowedQuitLetsGoOfTheOneCopyAndStartsTheNewOne)
{
    auto reopen = this->reopen();
    // A move runs: the quit is refused, and this copy stays the one that answers.
    EXPECT_FALSE(reopen.request());
    EXPECT_EQ(steps, std::vector<std::string>{"ask"});
    EXPECT_TRUE(locked());
    EXPECT_TRUE(answers()) << "a refused quit leaves the socket to later starts";

    allowed = true;
    steps.clear();
    EXPECT_TRUE(reopen.request());
    EXPECT_EQ(steps, (std::vector<std::string>{"ask", "stop answering", "start free", "quit"}));
}

// A refused reopen waits with the quit: Quit Anyway quits and starts the new copy the user asked for;
// Keep Going drops it, so that a later Quit Anyway of a plain quit starts nothing. The window hears
// whether a reopen waits.
TEST_F(QuitAndReopenSteps, QuitAnywayAfterARefusedReopenStartsTheNewCopy)
{
    auto reopen = this->reopen();
    EXPECT_FALSE(reopen.request());
    EXPECT_TRUE(reopen.waiting());
    steps.clear();
    reopen.quitAnyway();
    EXPECT_EQ(steps, (std::vector<std::string>{"stop answering", "start free", "quit"}));
    EXPECT_FALSE(reopen.waiting());

    auto dropped = this->reopen();
    EXPECT_FALSE(dropped.request());
    dropped.questionGone();
    EXPECT_FALSE(dropped.waiting());
    steps.clear();
    dropped.quitAnyway();
    EXPECT_EQ(steps, std::vector<std::string>{"quit"}) << "a plain quit after Keep Going reopens nothing";
}

// A reopen refused while the journal's save is owed starts the new copy when the quit goes on after the
// save; a plain quit going on that way starts nothing.
TEST_F(QuitAndReopenSteps, AReopenThatWaitedForTheSaveStartsTheNewCopyAsTheQuitGoesOn)
{
    auto reopen = this->reopen();
    EXPECT_FALSE(reopen.request());
    steps.clear();
    reopen.quitting();
    EXPECT_EQ(steps, (std::vector<std::string>{"stop answering", "start free"}));
    EXPECT_FALSE(reopen.waiting());
    EXPECT_FALSE(locked());

    steps.clear();
    reopen.quitting();
    EXPECT_TRUE(steps.empty()) << "a quit that nobody asked to reopen starts nothing";
}

// The program itself on a demo Mac inside a home folder of the test's own.
class UninstallProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_tests::application();
        mac_ = home_.path() / "Library/Caches/Tessary/uninstall-fixtures/demo/Mac";
        std::filesystem::create_directories(mac_.parent_path());
        ASSERT_EQ(run(UNINSTALL_DEMO_MAC_PROGRAM, {QString::fromStdString(mac_.string())}), 0);
    }

    // A demo Mac for the program run inside this process, whose fixture cache is the first home's of the
    // process: the Mac lies there, and goes again after with every folder made for it.
    struct ProcessMac {
        ProcessMac(std::filesystem::path mac, std::filesystem::path made) : mac(std::move(mac)), made(std::move(made))
        {
        }
        std::filesystem::path mac;
        std::filesystem::path made;
        ProcessMac(const ProcessMac&) = delete;
        ProcessMac& operator=(const ProcessMac&) = delete;
        ~ProcessMac() { std::filesystem::remove_all(made); }
    };
    std::unique_ptr<ProcessMac> processMac(const std::string& name)
    {
        const std::filesystem::path cache = uninstall::Environments::fixtureCache().string();
        std::filesystem::path made = cache / name;
        while (!std::filesystem::exists(made.parent_path()))
            made = made.parent_path();
        auto laid = std::make_unique<ProcessMac>(cache / name / "Mac", made);
        std::filesystem::create_directories(laid->mac.parent_path());
        EXPECT_EQ(run(UNINSTALL_DEMO_MAC_PROGRAM, {QString::fromStdString(laid->mac.string())}), 0);
        return laid;
    }

    // The program of this process, launched on a Mac of its own in the process's fixture cache.
    struct Launched {
        std::unique_ptr<ProcessMac> laid;
        std::unique_ptr<uninstall::app::AppDelegate> delegate;
    };
    Launched launch(const std::string& name)
    {
        platform::thread::markMain();
        auto laid = processMac(name);
        auto main = std::make_shared<uninstall::quick::QtMainExecutor>(&app_tests::application());
        auto delegate = std::make_unique<uninstall::app::AppDelegate>(
            std::vector<std::string>{"Uninstall", "--roots", laid->mac.string()}, main);
        delegate->finishLaunching();
        return {std::move(laid), std::move(delegate)};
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

    void chooseFooByKeyboard(const QStringList& startedWith, bool pressFind, const QString& pictures);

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

TEST_F(UninstallProgram, DrawsTheSettingsWindowAtEachTabAndTheMainWindowWithAMenuOpen)
{
    const auto draw = [&](const char* of, const char* appearance) {
        std::string name = std::string(of) + "-" + appearance + ".png";
        std::replace(name.begin(), name.end(), ':', '-');
        const auto picture = home_.path() / name;
        EXPECT_EQ(runUninstall({QStringLiteral("--appearance"), QString::fromLatin1(appearance),
                                QStringLiteral("--picture-of"), QString::fromLatin1(of), QStringLiteral("--screenshot"),
                                QString::fromStdString(picture.string())}),
                  0)
            << errors_.toStdString();
        return QImage(QString::fromStdString(picture.string()));
    };
    for (const char* appearance : {"light", "dark"}) {
        const QImage general = draw("settings-general", appearance);
        const QImage about = draw("settings-about", appearance);
        ASSERT_FALSE(general.isNull() || about.isNull()) << appearance;
        EXPECT_EQ(general.width(), 520);
        EXPECT_EQ(about.width(), 520);
        // Each tab draws its own page, and the window is as tall as the page.
        EXPECT_NE(general.height(), about.height());
        // The About tab stands the application's icon, the glyph on its green plate, over the name.
        EXPECT_GT(about.pixelColor(230, 110).hsvSaturation(), 120) << appearance;
        const QColor corner = general.pixelColor(general.width() - 2, general.height() - 2);
        if (std::string(appearance) == "dark")
            EXPECT_LT(corner.lightness(), 100);
        else
            EXPECT_GT(corner.lightness(), 150);
    }
    // The Go menu hangs over the window's content.
    const QImage plain = draw("none", "light");
    const QImage open = draw("menu:Go", "light");
    ASSERT_FALSE(plain.isNull() || open.isNull());
    int changed = 0;
    for (int y = 40; y < 240; y += 4)
        for (int x = 0; x < 600; x += 4)
            changed += plain.pixel(x, y) != open.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 400) << "no menu over the window";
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

TEST_F(UninstallProgram, PrintsItsUsageWithoutADisplayAndRefusesWhatItCannotFollow)
{
    const auto runBare = [&](const QStringList& arguments, QString& output) {
        QProcessEnvironment bare = environment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            bare.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProcessEnvironment(bare);
        process.start(UNINSTALL_PROGRAM, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        output = QString::fromLocal8Bit(process.readAllStandardOutput());
        errors_ = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    QString output;
    ASSERT_EQ(runBare({QStringLiteral("--help")}, output), 0) << errors_.toStdString();
    for (const auto& known : uninstall::views::switches())
        EXPECT_TRUE(output.contains(QString::fromLatin1(known.name.data(), static_cast<int>(known.name.size()))))
            << known.name;

    const auto outside = home_.path() / "elsewhere";
    std::filesystem::create_directories(outside);
    const QString cache = QString::fromStdString((home_.path() / "Library/Caches/Tessary/uninstall-fixtures").string());
    const auto file = mac_.parent_path() / "file";
    std::ofstream(file) << "no Mac";
    struct Case {
        QStringList arguments;
        QString says;
    };
    const Case cases[] = {
        {{QStringLiteral("--roots"), QString::fromStdString(outside.string())}, cache},
        {{QStringLiteral("--roots"), QString::fromStdString((mac_.parent_path() / "missing").string())}, cache},
        {{QStringLiteral("--roots"), QString::fromStdString(file.string())}, cache},
        {{QStringLiteral("--roots")}, QStringLiteral("--roots wants <folder>")},
        {{QStringLiteral("--self-id"), QStringLiteral("--roots"), QString::fromStdString(mac_.string())},
         QStringLiteral("--self-id wants <identifier>")},
        {{QStringLiteral("--bogus"), QStringLiteral("/Applications/A.app")}, QStringLiteral("unknown switch --bogus")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runBare(c.arguments, output), 2) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(errors_.contains(c.says)) << errors_.toStdString();
    }
    // Refused before anything of the desktop's is written.
    for (const auto& written : {home_.path() / ".local/share/applications", home_.path() / "config/mimeapps.list",
                                home_.path() / "config/Thunar", home_.path() / ".local/share/nautilus"})
        EXPECT_FALSE(std::filesystem::exists(written)) << written;
}

TEST_F(UninstallProgram, TenCopiesStartedAtOnceLeaveOneThatReceivedEveryRequest)
{
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int copy = 0; copy < 10; ++copy) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->setProcessEnvironment(environment());
        copies.back()->start(UNINSTALL_PROGRAM,
                             {QStringLiteral("--roots"), QString::fromStdString(mac_.string()),
                              QStringLiteral("harrowly-uninstall://app?id=com.example.n%1").arg(copy)});
    }
    const auto ended = [&] {
        return std::ranges::count_if(copies, [](const auto& copy) {
            return copy->state() == QProcess::NotRunning || copy->waitForFinished(10);
        });
    };
    EXPECT_TRUE(app_tests::spinUntil([&] { return ended() >= 9; }, 90000));
    // Any copy that was to end has ended by now.
    app_tests::spinUntil([] { return false; }, 1000);
    std::vector<QProcess*> running;
    for (const auto& copy : copies) {
        if (copy->state() != QProcess::NotRunning) {
            running.push_back(copy.get());
            continue;
        }
        EXPECT_EQ(copy->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy->exitCode(), 0) << copy->readAllStandardError().toStdString();
    }
    ASSERT_EQ(running.size(), 1u) << "one copy runs";
    QProcess& first = *running.front();
    // The nine hand-overs may reach it while it builds its window: every one is taken.
    QString said;
    app_tests::spinUntil(
        [&] {
            said += QString::fromLocal8Bit(first.readAllStandardError());
            return said.count(QStringLiteral("Items handed over by a later start: 1")) >= 9;
        },
        60000);
    EXPECT_EQ(said.count(QStringLiteral("Items handed over by a later start: 1")), 9) << said.toStdString();
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}

// The program on the screen of the xvfb run (UNINSTALL_SCREEN_TESTS=1), typed into as a person types.
TEST_F(UninstallProgram, QuitsWithControlQWhenNothingMoves)
{
    if (qEnvironmentVariable("UNINSTALL_SCREEN_TESTS") != QStringLiteral("1") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs on the screen of the xvfb run";
    QProcess program;
    program.setProcessEnvironment(environment(QStringLiteral("xcb")));
    // Full Disk Access on: the sheet that asks for it, which holds the window's keys, would come first.
    program.start(UNINSTALL_PROGRAM, {QStringLiteral("--roots"), QString::fromStdString(mac_.string()),
                                      QStringLiteral("--full-disk-access"), QStringLiteral("on")});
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
    auto main = std::make_shared<uninstall::quick::QtMainExecutor>(&app_tests::application());
    uninstall::app::AppDelegate delegate({"Uninstall", "--roots", mac_.string()}, main);
    const auto& model = delegate.model();
    // The window's header says what the launch is doing, then how many apps it shows.
    uninstall::quick::MainWindowModel window(model, QStringLiteral("Uninstall"));
    EXPECT_EQ(window.countLine().toStdString(), "Looking in your Applications folders");

    delegate.finishLaunching();
    ASSERT_TRUE(app_tests::spinUntil([&] { return !model->loading(); }));
    const auto& rows = model->list().rows();
    ASSERT_EQ(rows.size(), 14u) << "every app of the demo Mac";
    // Every app the list shows counts: the demo's own apps, its two copies of Quill, the helper, the one that
    // cannot run here and Apple's.
    EXPECT_EQ(model->list().visibleRows().size(), 14u);
    EXPECT_TRUE(app_tests::spinUntil([&] { return window.countLine() == QStringLiteral("14 apps"); }))
        << window.countLine().toStdString();

    // An app path from the command line is chosen.
    const uninstall::ItemPath first((mac_ / "Applications/Clipwise.app").string());
    const uninstall::ItemPath second((mac_ / "Applications/Draftboard.app").string());
    delegate.open({first.string(), "relative/Nothing.app"});
    ASSERT_TRUE(app_tests::spinUntil([&] { return model->selection() == first; }));

    // A URL of the app's own scheme naming an app's path chooses that app.
    const auto request = delegate.open({uninstall::WayIn::path(second).url().string()});
    EXPECT_EQ(request.wayIns.size(), 1u);
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->selection() == second; }));

    // A path that is no app is refused with a word and leaves the choice alone.
    delegate.open({(mac_ / "Applications/Missing.app").string()});
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->message().has_value(); }));
    EXPECT_EQ(model->selection(), second);

    // Later starts of the program hand their ways in over the one-instance socket and end: an app by
    // identifier is chosen, an app in the Trash shows what it left, an app by path is chosen as if dropped.
    const auto macFolder = uninstall::Environments::rootsFolder(
        mac_.string(), uninstall::ItemPath((home_.path() / "Library/Caches/Tessary/uninstall-fixtures").string()));
    ASSERT_TRUE(macFolder);
    uninstall::app::InstanceServer server([&](std::vector<std::string> handed) { delegate.open(handed); });
    ASSERT_TRUE(
        server.listen(uninstall::app::InstanceServer::socketName(platform::process::userID(), macFolder->string())));

    // Each later start ends at once with status 0, while this one serves its events.
    const auto handOver = [&](const std::string& url) {
        QProcess later;
        later.setProcessEnvironment(this->environment());
        later.start(UNINSTALL_PROGRAM,
                    {QStringLiteral("--roots"), QString::fromStdString(mac_.string()), QString::fromStdString(url)});
        // A process seen to end while the loop turned answers false to a later wait.
        const bool ended =
            app_tests::spinUntil([&] { return later.state() == QProcess::NotRunning || later.waitForFinished(10); });
        if (!ended) {
            later.kill();
            later.waitForFinished();
        }
        return ended && later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0;
    };

    const uninstall::ItemPath clipwise((mac_ / "Applications/Clipwise.app").string());
    ASSERT_TRUE(handOver("harrowly-uninstall://app?id=com.example.clipwise"));
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->selection() == clipwise; }));

    std::filesystem::path trashed;
    for (const auto& user : std::filesystem::directory_iterator(mac_ / "Users"))
        if (std::filesystem::exists(user.path() / ".Trash/Scratchpad.app"))
            trashed = user.path() / ".Trash/Scratchpad.app";
    ASSERT_FALSE(trashed.empty()) << "the demo Mac's app in the Trash";
    ASSERT_TRUE(handOver(uninstall::WayIn::trashed(uninstall::ItemPath(trashed.string())).url().string()));
    EXPECT_TRUE(app_tests::spinUntil(
        [&] { return model->findings() && model->findings()->app.bundleID == "com.example.scratchpad"; }));
    EXPECT_EQ(model->selection(), std::nullopt);
    EXPECT_EQ(model->area(), uninstall::Area::apps);

    const uninstall::ItemPath draftboard((mac_ / "Applications/Draftboard.app").string());
    ASSERT_TRUE(handOver(uninstall::WayIn::path(draftboard).url().string()));
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->selection() == draftboard; }));
    server.close();
}

TEST_F(UninstallProgram, HearsItComeToTheFrontAndTheMacsAppsStartAndEndWhileItIsThere)
{
    const testsupport::ScopedEnvironment environment{{"HOME", home_.path().string()},
                                                     {"XDG_CONFIG_HOME", (home_.path() / "config").string()}};
    const auto launched = launch("front");
    const auto& mac = launched.laid->mac;
    auto& delegate = *launched.delegate;
    const auto& model = delegate.model();
    ASSERT_TRUE(app_tests::spinUntil([&] { return !model->loading(); }));
    // The demo Mac says which macOS it runs.
    EXPECT_EQ(tessary::SystemLine::running(), (tessary::SystemLine{.label = "macOS", .text = "26.1.0"}));

    // A finding whose app went since the check stays until the application comes to the front.
    const uninstall::ItemPath clipwise((mac / "Applications/Clipwise.app").string());
    const auto apps = model->installed().apps();
    const auto app = std::find_if(apps.begin(), apps.end(), [&](const auto& each) { return each.path == clipwise; });
    ASSERT_NE(app, apps.end());
    uninstall::UpdateReport report;
    report.found = {uninstall::UpdateFinding::make(*app, uninstall::UpdateFinding::Source::feed, "1.0",
                                                   {.route = uninstall::UpdateRoute::Install{}})};
    model->updateReport.set(report);
    std::filesystem::remove_all(clipwise.string());
    EXPECT_FALSE(app_tests::spinUntil([&] { return model->updateReport()->found.empty(); }, 300));
    delegate.becameActive();
    EXPECT_TRUE(model->updates().applicationActive);
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->updateReport()->found.empty(); }));

    // An app of the Mac started while the window is in front shows as open, and no longer once it ends.
    const std::filesystem::path bundle = mac / "Applications/Notesmith.app";
    const std::filesystem::path program = bundle / "Contents/MacOS/Runner";
    std::filesystem::copy_file("/bin/sleep", program);
    QProcess running;
    running.start(QString::fromStdString(program.string()), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    const uninstall::ItemPath notesmith(bundle.string());
    const auto open = [&] { return model->list().open().contains(notesmith); };
    // The watch looks every 2 s; under valgrind on a busy machine the main queue may take far longer.
    EXPECT_TRUE(app_tests::spinUntil(open, 30000));
    running.kill();
    running.waitForFinished();
    EXPECT_TRUE(app_tests::spinUntil([&] { return !open(); }, 30000));

    // Behind other windows it watches no more, and what it finds is told by notices.
    delegate.resignedActive();
    EXPECT_FALSE(model->updates().applicationActive);
    running.start(QString::fromStdString(program.string()), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_FALSE(app_tests::spinUntil(open, 3000));
    delegate.becameActive();
    EXPECT_TRUE(app_tests::spinUntil(open, 30000)) << "told when it is back in front";
    running.kill();
    running.waitForFinished();
}

TEST_F(UninstallProgram, ALaterStartSaysItHandedOverOnlyWhatTheRunningCopyTook)
{
    const auto macFolder = uninstall::Environments::rootsFolder(
        mac_.string(), uninstall::ItemPath((home_.path() / "Library/Caches/Tessary/uninstall-fixtures").string()));
    ASSERT_TRUE(macFolder);
    const QString name = uninstall::app::InstanceServer::socketName(platform::process::userID(), macFolder->string());
    std::vector<std::string> taken;
    auto server = std::make_unique<uninstall::app::InstanceServer>(
        [&](std::vector<std::string> items) { taken.insert(taken.end(), items.begin(), items.end()); });
    ASSERT_TRUE(server->listen(name));

    // A later start with these items, through a shell so that they may hold any byte: its exit status,
    // what it said, while this copy serves its events.
    QString said;
    const auto later = [&](const std::vector<std::string>& items) {
        const testsupport::TempFolder folder;
        const auto list = folder.path() / "items";
        {
            std::ofstream out(list, std::ios::binary);
            for (const std::string& item : items)
                out << item << '\0';
        }
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral("/bin/bash"),
                      {QStringLiteral("-c"),
                       QStringLiteral("mapfile -d '' items <\"$2\" && exec \"$0\" --roots \"$1\" \"${items[@]}\""),
                       UNINSTALL_PROGRAM, QString::fromStdString(mac_.string()),
                       QString::fromStdString(list.string())});
        const bool ended = app_tests::spinUntil(
            [&] { return process.state() == QProcess::NotRunning || process.waitForFinished(10); }, 60000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        said = QString::fromUtf8(process.readAllStandardError());
        return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };

    // Two thousand paths are more than a message holds: they go in several, all taken, in order.
    std::vector<std::string> many;
    for (int index = 0; index < 2000; ++index)
        many.push_back("/Applications/Application number " + std::to_string(index) + ".app");
    EXPECT_EQ(later(many), 0) << said.toStdString();
    EXPECT_EQ(taken, many);

    // What cannot be carried is named and the start fails; the rest is handed over. The path that is not
    // UTF-8 was once handed over in a message the running copy dropped, while its start ended with 0.
    taken.clear();
    EXPECT_EQ(later({"/Applications/A.app", "/Applications/\xff.app", "--uninstall-named", "Caf\xe9"}), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("\"/Applications/\\xFF.app\" cannot be handed to the copy that runs: it "
                                             "is not UTF-8")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\"Caf\\xE9\" cannot be handed"))) << said.toStdString();
    EXPECT_EQ(taken, std::vector<std::string>{"/Applications/A.app"});

    taken.clear();
    EXPECT_EQ(later({"/Applications/" + std::string(70000, 'a') + ".app"}), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("longer than a hand-over may be"))) << said.toStdString();
    EXPECT_TRUE(taken.empty());

    // A copy that listens but takes nothing (it was quitting) is no hand-over either.
    server.reset();
    QLocalServer deaf;
    const QString answering = uninstall::app::InstanceServer::answeringName(name);
    QLocalServer::removeServer(answering);
    ASSERT_TRUE(deaf.listen(answering));
    QObject::connect(&deaf, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = deaf.nextPendingConnection())
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->abort();
            });
    });
    EXPECT_EQ(later({"/Applications/A.app"}), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("the copy that runs did not take 1 of the items handed to it")))
        << said.toStdString();
}

TEST_F(UninstallProgram, ALaterStartsShortcutSwitchesDoWhatTheirIntentsDoInTheRunningCopy)
{
    const testsupport::ScopedEnvironment environment{{"HOME", home_.path().string()},
                                                     {"XDG_CONFIG_HOME", (home_.path() / "config").string()}};
    const auto launched = launch("shortcuts");
    const auto& mac = launched.laid->mac;
    auto& delegate = *launched.delegate;
    const auto& model = delegate.model();
    ASSERT_TRUE(app_tests::spinUntil([&] { return !model->loading(); }));
    const auto cache = uninstall::Environments::fixtureCache();
    const auto macFolder = uninstall::Environments::rootsFolder(mac.string(), cache);
    ASSERT_TRUE(macFolder);
    uninstall::app::InstanceServer server([&](std::vector<std::string> handed) { delegate.open(handed); });
    ASSERT_TRUE(
        server.listen(uninstall::app::InstanceServer::socketName(platform::process::userID(), macFolder->string())));
    // The later start runs on the same Mac, so from the home whose fixture cache holds it.
    QProcessEnvironment laterEnvironment = this->environment();
    laterEnvironment.insert(
        QStringLiteral("HOME"),
        QString::fromStdString(
            std::filesystem::path(cache.string()).parent_path().parent_path().parent_path().parent_path().string()));
    const auto handOver = [&](const QStringList& switches) {
        QProcess later;
        later.setProcessEnvironment(laterEnvironment);
        later.start(UNINSTALL_PROGRAM,
                    QStringList{QStringLiteral("--roots"), QString::fromStdString(mac.string())} + switches);
        const bool ended =
            app_tests::spinUntil([&] { return later.state() == QProcess::NotRunning || later.waitForFinished(10); });
        if (!ended) {
            later.kill();
            later.waitForFinished();
        }
        return ended && later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0;
    };

    // Find Leftovers shows the leftovers area.
    ASSERT_TRUE(handOver({QStringLiteral("--find-leftovers")}));
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->area() == uninstall::Area::leftovers; }));

    // Uninstall an App chooses the app of that name in the apps area, by a part of its name in any case.
    const uninstall::ItemPath draftboard((mac / "Applications/Draftboard.app").string());
    ASSERT_TRUE(handOver({QStringLiteral("--uninstall-named"), QStringLiteral("DRAFT")}));
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->selection() == draftboard; }));
    EXPECT_EQ(model->area(), uninstall::Area::apps);
    // A blank name, as the desktop's action gives it, asks the user for the app in the find field.
    model->message.set(std::nullopt);
    model->setArea(uninstall::Area::log);
    ASSERT_TRUE(handOver({QStringLiteral("--uninstall-named"), QString()}));
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->focus() == uninstall::Focus::find; }));
    EXPECT_EQ(model->area(), uninstall::Area::apps);
    EXPECT_FALSE(model->message());
    EXPECT_EQ(model->selection(), draftboard);

    // Remove Leftovers shows the apps area and, once the leftovers are known, asks to remove the sure ones
    // or says there are none: nothing goes without the question.
    model->setArea(uninstall::Area::log);
    model->message.set(std::nullopt);
    ASSERT_TRUE(handOver({QStringLiteral("--remove-leftovers")}));
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->area() == uninstall::Area::apps; }));
    EXPECT_TRUE(app_tests::spinUntil([&] { return model->confirming().has_value() || model->message().has_value(); }));
    server.close();
}

TEST_F(UninstallProgram, AMacFolderAnswersTheFullDiskAccessProbeFromItsOwnFiles)
{
    const testsupport::ScopedEnvironment environment{{"HOME", home_.path().string()},
                                                     {"XDG_CONFIG_HOME", (home_.path() / "config").string()}};
    platform::thread::markMain();
    const auto laid = processMac("access");
    const auto& mac = laid->mac;

    auto main = std::make_shared<uninstall::quick::QtMainExecutor>(&app_tests::application());
    const auto granted = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"Uninstall", "--roots", mac.string()});
        uninstall::app::AppDelegate delegate(arguments, main);
        return delegate.access().monitor()->granted();
    };
    // The demo Mac holds its privacy database, which this machine has not.
    EXPECT_TRUE(granted({}));
    EXPECT_FALSE(granted({"--full-disk-access", "off"}));
    ASSERT_TRUE(std::filesystem::remove(mac / "Library/Application Support/com.apple.TCC/TCC.db"));
    EXPECT_FALSE(granted({}));
    EXPECT_TRUE(granted({"--full-disk-access", "on"}));
}

TEST_F(UninstallProgram, EachMacInAFolderKeepsItsJournalAndSettingsInItsOwnHome)
{
    const testsupport::ScopedEnvironment environment{{"HOME", home_.path().string()},
                                                     {"XDG_CONFIG_HOME", (home_.path() / "config").string()}};
    platform::thread::markMain();
    // The fixture cache is the first home's of the process: the Macs lie there, and go again after.
    const std::filesystem::path cache = uninstall::Environments::fixtureCache().string();
    std::filesystem::path made = cache / "homes";
    while (!std::filesystem::exists(made.parent_path()))
        made = made.parent_path();
    const struct Cleanup {
        std::filesystem::path made;
        ~Cleanup() { std::filesystem::remove_all(made); }
    } cleanup{made};
    auto main = std::make_shared<uninstall::quick::QtMainExecutor>(&app_tests::application());
    for (const char* name : {"One", "Two"}) {
        const auto mac = cache / "homes" / name;
        std::filesystem::create_directories(mac);
        const auto macHome = std::filesystem::canonical(mac) / "Users/fixture";
        uninstall::app::AppDelegate delegate({"Uninstall", "--roots", mac.string()}, main);
        const auto& folders = delegate.context().folders;
        EXPECT_EQ(folders.app, macHome / "Library/Application Support" / delegate.context().bundleId) << name;
        delegate.context().defaults->setString("test.mac", name);
        EXPECT_TRUE(std::filesystem::exists(macHome / "Library/Preferences" / (delegate.context().bundleId + ".plist")))
            << name << ": the settings lie in the Mac's own home";
    }
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "Library/Application Support")) << "nothing in the real home";
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "Library/Preferences"));
}

#if defined(UNINSTALL_XVFB) && defined(UNINSTALL_XDOTOOL)
namespace {

// Starts a virtual display of the test's own, whose number the server picks among the free ones, and
// gives its name once a client is let in: a number just given up by a server that is still going away
// can refuse the first connections made to it, which would end the program started there. Nothing when
// the display never comes.
std::optional<QString> appTestsOwnDisplay(QProcess& server)
{
    server.start(QStringLiteral(UNINSTALL_XVFB),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted() || !app_tests::spinUntil([&] {
            server.waitForReadyRead(50);
            return server.canReadLine();
        }))
        return std::nullopt;
    const QString display = QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    const bool answers = app_tests::spinUntil(
        [&] {
            QProcess probe;
            probe.setProcessEnvironment(environment);
            probe.start(QStringLiteral(UNINSTALL_XDOTOOL), {QStringLiteral("getdisplaygeometry")});
            return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
        },
        30000);
    return answers ? std::optional(display) : std::nullopt;
}

} // namespace

// The program on a display of its own, driven with real keys from xdotool: the Full Disk Access sheet
// comes up once the app list has loaded and takes Escape as Not Now, and closing the window ends the
// program.
TEST_F(UninstallProgram, AnswersRealKeysOnAVirtualDisplayAndEndsWhenItsWindowCloses)
{
    QProcess xvfb;
    const std::optional<QString> shown = appTestsOwnDisplay(xvfb);
    ASSERT_TRUE(shown) << "a virtual display of the test's own that lets a client in";
    const QString display = *shown;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home_.path().string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home_.path() / "config").string()));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const auto xdotool = [&](const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(UNINSTALL_XDOTOOL), arguments);
        tool.waitForFinished(30000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    };

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(UNINSTALL_PROGRAM), {QStringLiteral("--roots"), QString::fromStdString(mac_.string()),
                                                      QStringLiteral("--full-disk-access"), QStringLiteral("off")});
    ASSERT_TRUE(program.waitForStarted());
    const QString window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                    QStringLiteral("^Uninstall$")})
                               .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "the main window, titled with the application's name";

    // Escape reaches the sheet only once the list has loaded and the sheet shows; until then it does
    // nothing. The answer lands in the settings file, in the home of the Mac the program runs on.
    QFile settings(QString::fromStdString(
        (std::filesystem::canonical(mac_) / "Users/fixture/Library/Preferences/com.kelvarine.tessary.uninstall.plist")
            .string()));
    const auto answered = [&] {
        if (!settings.open(QIODevice::ReadOnly))
            return false;
        const bool found = settings.readAll().contains("fda.asked");
        settings.close();
        return found;
    };
    QDeadlineTimer deadline(30000);
    while (!answered() && !deadline.hasExpired()) {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        program.waitForFinished(300);
    }
    EXPECT_TRUE(answered()) << "Escape answered the sheet like Not Now";
    EXPECT_EQ(program.state(), QProcess::Running);

    ASSERT_TRUE(apptests::askWindowToClose(display.toStdString(), window.toULong()));
    EXPECT_TRUE(program.waitForFinished(20000)) << "closing the last window quits";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
    xvfb.terminate();
    xvfb.waitForFinished(5000);
}
#endif

#if defined(UNINSTALL_XVFB) && defined(UNINSTALL_XDOTOOL)
namespace {

// Runs xdotool on the display with the arguments; its output, or nothing when it failed.
std::optional<QString> appTestsXdotool(const QString& display, const QStringList& arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(UNINSTALL_XDOTOOL), arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// How far a colour leans to green, the accent's hue, over blue.
int appTestsGreenLean(std::uint32_t pixel)
{
    return static_cast<int>((pixel >> 8) & 0xff) - static_cast<int>(pixel & 0xff);
}

} // namespace

// Starts the program on a display of its own with `startedWith` after its usual switches, presses
// Control-F when `pressFind`, types "Foo" and chooses it with the keyboard, and opens its summary with
// Return; keeps the pictures under `pictures`.
void UninstallProgram::chooseFooByKeyboard(const QStringList& startedWith, bool pressFind, const QString& pictures)
{
    // A Foo among the demo Mac's apps.
    const auto foo = mac_ / "Applications/Foo.app/Contents";
    std::filesystem::create_directories(foo / "MacOS");
    std::ofstream(foo / "Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>com.example.foo</string>
<key>CFBundleName</key><string>Foo</string>
<key>CFBundleExecutable</key><string>Foo</string>
<key>CFBundlePackageType</key><string>APPL</string>
</dict></plist>
)";
    std::ofstream(foo / "MacOS/Foo") << "#!/bin/sh\n";

    QProcess server;
    const std::optional<QString> shown = appTestsOwnDisplay(server);
    ASSERT_TRUE(shown) << "a virtual display of the test's own that lets a client in";
    const QString display = *shown;

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home_.path().string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home_.path() / "config").string()));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    // Full Disk Access on: the sheet that asks for it would come first.
    program.start(UNINSTALL_PROGRAM, QStringList{QStringLiteral("--roots"), QString::fromStdString(mac_.string()),
                                                 QStringLiteral("--appearance"), QStringLiteral("light"),
                                                 QStringLiteral("--full-disk-access"), QStringLiteral("on")} +
                                         startedWith);
    ASSERT_TRUE(program.waitForStarted());
    const auto stop = [&] {
        program.kill();
        program.waitForFinished(5000);
        server.terminate();
        server.waitForFinished(5000);
    };

    std::optional<QString> window;
    app_tests::spinUntil(
        [&] {
            window = appTestsXdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--name"), QStringLiteral("^Uninstall$")});
            return window && !window->isEmpty();
        },
        90000); // A program starting beside busy builds and valgrind runs takes its time to draw.
    if (!window || window->isEmpty()) {
        // What the display holds and what the program said tell a slow start from a start that ended.
        const auto names =
            appTestsXdotool(display, {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("."),
                                      QStringLiteral("getwindowname"), QStringLiteral("%@")});
        const bool ended = program.state() == QProcess::NotRunning;
        const int status = program.exitCode();
        stop();
        FAIL() << "the main window never showed; windows: " << names.value_or(QStringLiteral("(none)")).toStdString()
               << (ended ? "; the program ended with " + std::to_string(status) : std::string("; still running"))
               << "; it said: " << program.readAllStandardError().toStdString();
    }
    const QString id = window->section(QLatin1Char('\n'), 0, 0);
    const unsigned long windowID = id.toULong();
    // The first row of the list: the sidebar stands 90 points from the left, its list 128 from the top
    // (below the menu bar).
    const int rowX = 330, rowY = 140;
    const auto rowDrawn = [&] {
        const auto picture = apptests::pictureOfWindow(display.toStdString(), windowID);
        return picture && picture->width > rowX ? std::optional(picture->at(rowX, rowY)) : std::nullopt;
    };
    // The load has listed the apps once the first row's tick box is drawn.
    ASSERT_TRUE(app_tests::spinUntil([&] {
        const auto picture = apptests::pictureOfWindow(display.toStdString(), windowID);
        if (!picture || picture->width < 200)
            return false;
        for (int y = 128; y < 178; ++y)
            if (((picture->at(114, y) >> 8) & 0xff) < 200)
                return true;
        return false;
    }));

    const auto unchosen = rowDrawn();
    ASSERT_TRUE(unchosen);

    // The keyboard: with no window manager running, the window is given the focus by hand.
    ASSERT_TRUE(appTestsXdotool(display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));
    if (pressFind) {
        ASSERT_TRUE(appTestsXdotool(display, {QStringLiteral("key"), QStringLiteral("ctrl+f")}));
    }
    ASSERT_TRUE(appTestsXdotool(
        display, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("Foo")}));
    ASSERT_TRUE(appTestsXdotool(display, {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                                          QStringLiteral("Down"), QStringLiteral("Down")}));
    // Foo is chosen: its row, the only one, is drawn in the accent's tint.
    const bool chosen = app_tests::spinUntil([&] {
        const auto pixel = rowDrawn();
        return pixel && appTestsGreenLean(*pixel) > appTestsGreenLean(*unchosen) + 6;
    });
    const auto keep = [&](const std::optional<apptests::WindowPicture>& picture, const QString& name) {
        if (!picture)
            return;
        QImage image(picture->width, picture->height, QImage::Format_RGB32);
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                image.setPixel(x, y, picture->at(x, y));
        image.save(QString::fromStdString((home_.path() / name.toStdString()).string()));
        if (const char* folder = std::getenv("UNINSTALL_KEEP_PICTURES"))
            image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/") + name);
    };
    const auto picture = apptests::pictureOfWindow(display.toStdString(), windowID);
    keep(picture, pictures + QStringLiteral(".png"));
    EXPECT_TRUE(chosen) << "the row of Foo is not drawn chosen";

    // Return opens the list of what Foo's removal moves, by kind, under its header: the summary's
    // column below the header changes.
    ASSERT_TRUE(appTestsXdotool(display, {QStringLiteral("key"), QStringLiteral("Return")}));
    const auto changedBelowHeader = [&](const apptests::WindowPicture& after) {
        if (!picture || after.width != picture->width || after.height != picture->height)
            return false;
        int changed = 0;
        for (int y = 260; y < std::min(after.height, 520); y += 2)
            for (int x = 560; x < std::min(after.width, 1180); x += 2)
                changed += after.at(x, y) != picture->at(x, y);
        return changed > 400;
    };
    std::optional<apptests::WindowPicture> opened;
    const bool listed = app_tests::spinUntil([&] {
        opened = apptests::pictureOfWindow(display.toStdString(), windowID);
        return opened && changedBelowHeader(*opened);
    });
    keep(opened, pictures + QStringLiteral("-summary.png"));
    stop();
    EXPECT_TRUE(listed) << "Return left the summary as it was";
}

TEST_F(UninstallProgram, ChoosesTheAppTypedIntoTheFindFieldWithTheKeyboardOnADisplay)
{
    chooseFooByKeyboard({}, true, QStringLiteral("keyboard"));
}

TEST_F(UninstallProgram, StartedToUninstallAnAppWithoutANameTakesItsNameInTheFindField)
{
    // The desktop's action: the keys typed next go to the find field, with no Control-F.
    chooseFooByKeyboard({QStringLiteral("--uninstall-named"), QString()}, false, QStringLiteral("unnamed"));
}
#endif
