/*
 * Loads the lists page and checks how many of each list piece it holds. The counts cover the whole
 * page, so 2 * 3 glass fields means three on the light side and three on the dark.
 */
#include "GalleryPage.h"

#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

#include <memory>

// The lists page shows each of the kit's list pieces in light and dark.
TEST(ListsGallery, ShowsEveryListPieceInLightAndDark)
{
    QQuickView view;
    const QString error = openPage(view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/ListsGallery.qml")));
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    QQuickItem* root = view.rootObject();
    EXPECT_EQ(piecesOf(root, "FindField").size(), 2 * 2);
    EXPECT_EQ(piecesOf(root, "GlassField").size(), 2 * 3);
    EXPECT_EQ(piecesOf(root, "BulkBar").size(), 2);
    EXPECT_EQ(piecesOf(root, "MenuChip").size(), 2);
    EXPECT_EQ(piecesOf(root, "AreaSidebar").size(), 2);
    EXPECT_EQ(piecesOf(root, "TickTable").size(), 2);
}
