// The main window's keys, clicks and drops: the QML cases in qml/MainView/ run by Qt Quick Test in windows of this
// program's own application, and drops sent to a window as the desktop sends them.
#include "TessaryUI/quick/tests/ScriptErrors.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/quick/AppsArea/AppIconProvider.h"
#include "Uninstall/quick/tests/MainViewScene.h"
#include "platform/system/Threads.h"

#include <QDeadlineTimer>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

class MainViewSetup : public QObject {
    Q_OBJECT

public:
    quicktests::MainViewScene scene;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        failOnScriptErrors(*engine);
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("appicon"), new uninstall::quick::AppIconProvider);
        engine->rootContext()->setContextProperty(QStringLiteral("scene"), &scene);
    }
};

template <typename Done>
bool mainViewSpinUntil(Done done, int limit = 5000)
{
    const QDeadlineTimer deadline(limit);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The main view in a window of its own, 1080 by 720, over a scene whose one app is Foo.
struct MainViewWindow {
    quicktests::MainViewScene scene;
    QQmlEngine engine;
    QQmlComponent component{&engine};
    QQuickWindow window;
    // Declared last, so that the view goes before its window, engine and scene.
    std::unique_ptr<QObject> made;

    MainViewWindow() { scene.resetWithFoo(true, true, false); }

    QQuickItem* view() const { return qobject_cast<QQuickItem*>(made.get()); }

    /// Makes the view and shows its window; false when the view cannot be made or the window never shows.
    bool show()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.addImageProvider(QStringLiteral("appicon"), new uninstall::quick::AppIconProvider);
        component.setData("import Uninstall\nMainView {}", QUrl());
        window.resize(1080, 720);
        made.reset(
            component.createWithInitialProperties({{QStringLiteral("window"), QVariant::fromValue(scene.window())},
                                                   {QStringLiteral("access"), QVariant::fromValue(scene.access())}}));
        if (!view())
            return false;
        view()->setParentItem(window.contentItem());
        view()->setSize(QSizeF(1080, 720));
        window.show();
        return mainViewSpinUntil([&] { return window.isExposed(); });
    }
};

} // namespace

TEST(MainViewQml, AllCasesPass)
{
    MainViewSetup setup;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    // UNINSTALL_MAIN_VIEW_TESTS names one case file to run alone while working on it.
    QByteArray folder = qEnvironmentVariableIsSet("UNINSTALL_MAIN_VIEW_TESTS")
                            ? qgetenv("UNINSTALL_MAIN_VIEW_TESTS")
                            : QByteArray(UNINSTALL_QML_TESTS) + "/MainView";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    const int failures = quick_test_main_with_setup(3, arguments, "Uninstall", nullptr, &setup);
    EXPECT_EQ(failures, 0) << "see the failed QML test cases above";
}

// Files dragged from a file manager and dropped on the window, as the desktop delivers them: the overlay
// shows while they hover, and the drop hands them all to the model at once, which takes the app and
// says the rest is no app.
TEST(MainViewDrop, HandsEveryDroppedURLToTheModelInOneCall)
{
    MainViewWindow shown;
    ASSERT_TRUE(shown.scene.waitForLoad());
    ASSERT_TRUE(shown.show()) << shown.component.errorString().toStdString();
    quicktests::MainViewScene& scene = shown.scene;
    QQuickWindow& window = shown.window;
    auto* overlay = shown.view()->findChild<QQuickItem*>(QStringLiteral("dropOverlay"));
    ASSERT_NE(overlay, nullptr);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/Users/me/notes.txt")),
                   QUrl::fromLocalFile(QStringLiteral("/Applications/Foo.app"))});
    const QPoint middle(540, 360);
    QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(middle + QPoint(4, 4), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    EXPECT_TRUE(overlay->isVisible()) << "the overlay shows while files hover";
    QDropEvent drop(QPointF(middle + QPoint(4, 4)), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(overlay->isVisible());

    ASSERT_TRUE(mainViewSpinUntil([&] { return scene.window()->showsMessage(); }));
    EXPECT_EQ(scene.window()->message().toStdString(), "That's not an app. Drop an app from Finder.");
    ASSERT_TRUE(mainViewSpinUntil([&] { return scene.model()->selection().has_value(); }));
    EXPECT_EQ(scene.model()->selection(), uninstall::ItemPath("/Applications/Foo.app"))
        << "the app of the same drop is taken";
}

namespace {

/// The frames the window draws while the event loop runs for `milliseconds`.
int mainViewFramesIn(QQuickWindow& window, int milliseconds)
{
    // A threaded render loop swaps on its own thread, and may still be in the count as it ends.
    auto frames = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection counting = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [frames] { ++*frames; }, Qt::DirectConnection);
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QObject::disconnect(counting);
    return *frames;
}

/// Whether the model has nothing under way: no background job of it runs, and what those that ended
/// posted has reached it, which one more turn of the loop delivers. A job started by what that turn
/// delivered is seen on the next look.
bool mainViewModelAtRest(const uninstall::UninstallModel& model)
{
    const auto none = [] { return uninstall::Task::waitForAll(std::chrono::milliseconds(0)); };
    if (!none())
        return false;
    QCoreApplication::processEvents();
    return none() && !model.loading() && !model.finding() && !model.checkingUpdates() && !model.readingJournal() &&
           model.leftovers().has_value() && !model.working();
}

/// Turns the event loop until the window has drawn no frame for `quiet` milliseconds in which the loop
/// came round at least every 50 milliseconds, at most `limit` milliseconds; whether it did. A machine too
/// busy to turn the loop holds the frames of a moving window back too: a stretch without frames then
/// says nothing of the window.
bool mainViewQuietFor(QQuickWindow& window, int quiet, int limit)
{
    auto frames = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection counting = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [frames] { ++*frames; }, Qt::DirectConnection);
    const QDeadlineTimer deadline(limit);
    QElapsedTimer clock;
    clock.start();
    qint64 lastTurn = 0;
    qint64 quietSince = 0;
    int seen = 0;
    bool quietEnough = false;
    while (!quietEnough && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 now = clock.elapsed();
        if (now - lastTurn > 50 || *frames != seen) {
            quietSince = now;
            seen = *frames;
        }
        lastTurn = now;
        quietEnough = now - quietSince >= quiet;
    }
    QObject::disconnect(counting);
    return quietEnough;
}

} // namespace

// A window at rest draws nothing: once an area has done what it does on showing (a search, a check) and
// the motion that brings in what it found has ended, it draws no frame while nothing changes, in every
// area.
TEST(MainViewIdle, NoAreaDrawsAFrameOnceItHasSettled)
{
    MainViewWindow shown;
    ASSERT_TRUE(shown.scene.waitForLoad());
    ASSERT_TRUE(shown.show()) << shown.component.errorString().toStdString();
    quicktests::MainViewScene& scene = shown.scene;
    QQuickWindow& window = shown.window;

    for (const char* area : {"apps", "leftovers", "extensions", "log", "updates"}) {
        scene.window()->chooseArea(QString::fromLatin1(area));
        ASSERT_TRUE(mainViewSpinUntil([&] { return mainViewModelAtRest(*scene.model()); }, 20000))
            << "the model still works after showing " << area;
        ASSERT_TRUE(mainViewQuietFor(window, 300, 20000))
            << area << " draws at rest: it never went 300 ms without a frame";
        EXPECT_EQ(mainViewFramesIn(window, 1000), 0) << area << " draws at rest";
    }
}

#include "MainViewTests.moc"
