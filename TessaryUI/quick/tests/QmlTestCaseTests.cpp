// The kit's key, pointer and accessibility behaviour tested from QML: the test cases in qml/, run by
// Qt Quick Test in windows of this program's own application, offscreen or under a virtual display.
#include "TessaryUI/gallery/GalleryRender.h"

#include <QByteArray>
#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

namespace {

class KitImports : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { tessary::ui::gallery::addKitImports(*engine); }
};

} // namespace

TEST(QmlTestCases, AllPass)
{
    KitImports setup;
    QByteArray program("TessaryUIQuick_tests");
    QByteArray input("-input");
    QByteArray folder(TESSARY_UI_QML_TESTS);
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    EXPECT_EQ(quick_test_main_with_setup(3, arguments, "TessaryUI", nullptr, &setup), 0)
        << "see the failed QML test cases above";
}

#include "QmlTestCaseTests.moc"
