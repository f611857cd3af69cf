// Runs the Qt glue's tests inside one application object. By default they draw without a screen with
// Qt's software renderer, which every machine has. With --opengl they draw with the OpenGL scene graph
// on the platform QT_QPA_PLATFORM names: under Xvfb (xcb) with Mesa's software OpenGL, the path a
// desktop takes. Qt would quietly fall back to software drawing on the offscreen platform, so that run
// needs a display.
#include "TessaryUI/gallery/GalleryRender.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cstring>

Q_IMPORT_QML_PLUGIN(TessaryUIPlugin)
Q_IMPORT_QML_PLUGIN(TessaryUI_GalleryPlugin)

int main(int argc, char* argv[])
{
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
    if (opengl)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    else
        tessary::ui::gallery::drawWithoutScreen();
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    tessary::ui::quick::useSystemFont();
    return RUN_ALL_TESTS();
}
