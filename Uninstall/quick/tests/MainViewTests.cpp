// The main window's keys, clicks and drops: the QML cases in qml/MainView/ run by Qt Quick Test in windows of this
// program's own application, and drops sent to a window as the desktop sends them.
#include "Uninstall/quick/tests/MainViewScene.h"
#include "platform/system/Threads.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

namespace {

class MainViewSetup : public QObject {
    Q_OBJECT

public:
    quicktests::MainViewScene scene;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("scene"), &scene);
    }
};

template <typename Done>
bool mainViewSpinUntil(Done done)
{
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

TEST(MainViewQml, AllCasesPass)
{
    MainViewSetup setup;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    QByteArray folder = QByteArray(UNINSTALL_QML_TESTS) + "/MainView";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    const int failures = quick_test_main_with_setup(3, arguments, "Uninstall", nullptr, &setup);
    EXPECT_EQ(failures, 0) << "see the failed QML test cases above";
}

TEST(MainViewDrop, HandsEveryDroppedURLToTheModelInOneCall)
{
    quicktests::MainViewScene scene;
    scene.reset(true, true, false);
    ASSERT_TRUE(scene.waitForLoad());
    // What the window's drop target hands on: a text file and an app that is not on this Mac.
    scene.window()->take({QUrl::fromLocalFile(QStringLiteral("/Users/me/Notes.txt")),
                          QUrl::fromLocalFile(QStringLiteral("/Applications/Missing.app"))});
    ASSERT_TRUE(mainViewSpinUntil([&] { return scene.window()->showsMessage(); }));
    EXPECT_EQ(scene.window()->message().toStdString(), "That's not an app. Drop an app from Finder.");
    EXPECT_FALSE(scene.model()->selection().has_value());
}

#include "MainViewTests.moc"
