// Runs the Qt glue's tests inside one application object, drawn without a screen by Qt's software
// renderer, which every machine has.
#include "TessaryUI/gallery/GalleryRender.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TessaryUIPlugin)
Q_IMPORT_QML_PLUGIN(TessaryUI_GalleryPlugin)

int main(int argc, char* argv[])
{
    tessary::ui::gallery::drawWithoutScreen();
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
