#include "GalleryPage.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

// Draws the permission step waiting and on, light on the left and dark on the right, and keeps the
// picture.
TEST(PermissionsGallery, DrawsTheStepWaitingAndOnInLightAndDark)
{
    QQuickView view;
    const QString error = openPage(view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/PermissionsGallery.qml")));
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    QQuickItem* root = view.rootObject();
    const QList<QQuickItem*> steps = piecesOf(root, "PermissionStep");
    ASSERT_EQ(steps.size(), 2 * 2);
    // Two in the steps and one alone on each half; two in the steps and two alone.
    EXPECT_EQ(piecesOf(root, "PathCrumbs").size(), 2 * 3);
    EXPECT_EQ(piecesOf(root, "PermissionStatus").size(), 2 * 4);
    for (QQuickItem* step : steps) {
        EXPECT_GT(step->height(), 300) << "each step lays out its card and buttons";
        // Nothing of the action row runs past the step's edges.
        for (QQuickItem* piece : step->findChildren<QQuickItem*>()) {
            if (piece->objectName() != QLatin1String("openButton") && piece->objectName() != QLatin1String("status"))
                continue;
            const QRectF frame = piece->mapRectToItem(step, QRectF(0, 0, piece->width(), piece->height()));
            EXPECT_GE(frame.left(), 0) << piece->objectName().toStdString();
            EXPECT_LE(frame.right(), step->width() + 0.5) << piece->objectName().toStdString();
        }
    }

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotPath(QStringLiteral("permissions-gallery"));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    const auto [samples, differing, lightAccent, darkAccent] = compareHalves(shot, 2);
    EXPECT_GT(differing, samples / 2);
    EXPECT_GT(lightAccent, 20) << "the icons, the last crumbs and the prominent button";
    EXPECT_GT(darkAccent, 20);
}
