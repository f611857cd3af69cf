// The menus' keys and the settings window: the QML cases in qml/Commands/ run by Qt Quick Test over a
// model of a few apps.
#include "TessaryUI/quick/tests/ScriptErrors.h"
#include "Uninstall/quick/AppsArea/AppIconProvider.h"
#include "Uninstall/quick/tests/CommandsScene.h"

#include <QByteArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the QML cases of one folder as a single Google Test that passes when Qt Quick Test returns
// 0. Qt Quick Test finds the slots of the setup object by name: `qmlEngineAvailable` readies the
// engine before the cases load and puts a new scene in its root context, and `cleanupTestCase`
// drops the scene at the end.
class CommandsSetup : public QObject {
    Q_OBJECT

public:
    std::unique_ptr<quicktests::CommandsScene> scene;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        failOnScriptErrors(*engine);
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("appicon"), new uninstall::quick::AppIconProvider);
        scene = std::make_unique<quicktests::CommandsScene>();
        engine->rootContext()->setContextProperty(QStringLiteral("scene"), scene.get());
    }
    // The setup object outlives the Qt application that the runner creates, so the scene has to go
    // here, while that application still exists.
    void cleanupTestCase() { scene.reset(); }
};

} // namespace

TEST(CommandsQml, AllCasesPass)
{
    CommandsSetup setup;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    QByteArray folder = QByteArray(UNINSTALL_QML_TESTS) + "/Commands";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    EXPECT_EQ(quick_test_main_with_setup(3, arguments, "Uninstall", nullptr, &setup), 0)
        << "see the failed QML test cases above";
}

#include "CommandsTests.moc"
