#include "GalleryPage.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

// Draws the windows page, light on the left and dark on the right, and keeps the picture: the tool row
// folds more of its tools into More the narrower it is.
TEST(WindowsGallery, DrawsTheWindowPiecesInLightAndDark)
{
    QQuickView view;
    const QString error = openPage(view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/WindowsGallery.qml")));
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    const QList<QQuickItem*> rows = piecesOf(view.rootObject(), "OverflowToolRow");
    ASSERT_EQ(rows.size(), 6);
    const int wide = rows[0]->property("shownCount").toInt();
    const int middle = rows[1]->property("shownCount").toInt();
    const int narrow = rows[2]->property("shownCount").toInt();
    EXPECT_EQ(wide, 4);
    EXPECT_LT(middle, wide);
    EXPECT_LT(narrow, middle);
    EXPECT_EQ(rows[3]->property("shownCount").toInt(), wide) << "the same in the dark";

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotPath(QStringLiteral("windows-gallery"));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    const auto [samples, differing, lightAccent, darkAccent] = compareHalves(shot, 2);
    EXPECT_GT(differing, samples / 3);
}
