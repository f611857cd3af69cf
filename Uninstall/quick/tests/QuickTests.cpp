// The window pieces' Qt side: the apps area's QML cases in qml/AppsArea/, run by Qt Quick Test over a model of the
// application's own, and the adapters' own tests, all in one application object. They draw offscreen
// with Qt's software renderer, or with --opengl with the OpenGL scene graph under a virtual display.
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/tests/ScriptErrors.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/quick/AppsArea/AppIconProvider.h"
#include "Uninstall/quick/tests/AppsAreaScene.h"
#include "platform/system/Threads.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

// The static QML modules, imported once for every case of the program.
Q_IMPORT_QML_PLUGIN(TessaryUIPlugin)
Q_IMPORT_QML_PLUGIN(UninstallPlugin)

namespace {

class SceneSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        failOnScriptErrors(*engine);
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("appicon"), new uninstall::quick::AppIconProvider);
        scene = std::make_unique<quicktests::AppsAreaScene>();
        engine->rootContext()->setContextProperty(QStringLiteral("scene"), scene.get());
    }
    void cleanupTestCase() { scene.reset(); }

public:
    std::unique_ptr<quicktests::AppsAreaScene> scene;
};

} // namespace

TEST(QmlTestCases, AllPass)
{
    SceneSetup setup;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    // UNINSTALL_QML_TESTS names one case file (or another folder) of these to run alone while working on it.
    QByteArray folder = qEnvironmentVariableIsSet("UNINSTALL_QML_TESTS")
                            ? qgetenv("UNINSTALL_QML_TESTS")
                            : QByteArray(UNINSTALL_QML_TESTS) + "/AppsArea";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    EXPECT_EQ(quick_test_main_with_setup(3, arguments, "Uninstall", nullptr, &setup), 0)
        << "see the failed QML test cases above";
}

int main(int argc, char* argv[])
{
    platform::thread::markMain();
    bool opengl = false;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--opengl") == 0) {
            opengl = true;
            for (int rest = index; rest + 1 <= argc; ++rest)
                argv[rest] = argv[rest + 1];
            --argc;
            break;
        }
    }
    if (opengl) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    } else {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    tessary::ui::quick::useSystemFont();
    const int result = RUN_ALL_TESTS();
    // The program ends only once the background jobs its cases' models started have ended: a search still
    // running at the exit would read the tables the exit frees.
    if (!uninstall::Task::waitForAll(std::chrono::seconds(60))) {
        std::fprintf(stderr, "a background job never ended\n");
        return 1;
    }
    return result;
}

#include "QuickTests.moc"
