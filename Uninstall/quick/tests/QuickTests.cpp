// The apps area's keys, clicks and drawing tested from QML: the cases in qml/, run by Qt Quick Test over
// a model of the application's own, offscreen with Qt's software renderer, or with --opengl under a
// virtual display.
#include "TessaryUI/quick/Glue/Conversions.h"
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

#include <cstring>

Q_IMPORT_QML_PLUGIN(TessaryUIPlugin)
Q_IMPORT_QML_PLUGIN(UninstallPlugin)

namespace {

class SceneSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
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

int main(int argc, char* argv[])
{
    platform::thread::markMain();
    bool opengl = false;
    for (int index = 1; index < argc; ++index)
        if (std::strcmp(argv[index], "--opengl") == 0)
            opengl = true;
    if (opengl) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    } else {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    QGuiApplication application(argc, argv);
    tessary::ui::quick::useSystemFont();
    SceneSetup setup;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    QByteArray folder = qEnvironmentVariableIsSet("UNINSTALL_QML_TESTS") ? qgetenv("UNINSTALL_QML_TESTS")
                                                                         : QByteArray(UNINSTALL_QML_TESTS);
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    return quick_test_main_with_setup(3, arguments, "Uninstall", nullptr, &setup);
}

#include "QuickTests.moc"
