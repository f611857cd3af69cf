/*
 * Opens the doing gallery page, counts its pieces by QML type, then grabs the window and compares
 * its two halves. Expected counts carry a factor of 2 because each piece appears once per half.
 */
#include "GalleryPage.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

#include <memory>

// Draws the doing pieces, light on the left and dark on the right, and keeps the picture.
TEST(DoingGallery, DrawsEveryPieceInLightAndDark)
{
    QQuickView view;
    const QString error = openPage(view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/DoingGallery.qml")));
    // Asserted, not just expected, since the item walk below starts from this root.
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    QQuickItem* root = view.rootObject();
    EXPECT_EQ(piecesOf(root, "ActionBar").size(), 2 * 3);
    int busyBars = 0;
    // The walk also returns hidden items, so only the bars that are visible are added up.
    for (QQuickItem* busy : piecesOf(root, "BusyBar"))
        busyBars += busy->isVisible();
    EXPECT_EQ(busyBars, 2 * 2) << "one alone, one in the busy action bar";
    EXPECT_EQ(piecesOf(root, "ConfirmCount").size(), 2);
    EXPECT_EQ(piecesOf(root, "TickBox").size(), 2 * 4);
    EXPECT_EQ(piecesOf(root, "TickToggle").size(), 2);
    EXPECT_EQ(piecesOf(root, "SectionLabel").size(), 2 * 2) << "one alone, one over the done card's skipped items";
    EXPECT_EQ(piecesOf(root, "GlassSlider").size(), 2);
    EXPECT_EQ(piecesOf(root, "UndoLine").size(), 2);
    EXPECT_EQ(piecesOf(root, "DoneCard").size(), 2);

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotPath(QStringLiteral("doing-gallery"));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    // A step of 3 samples one pixel in nine, so 100 accent samples stand for roughly 900 pixels.
    // The picture is already saved by now and can be looked at when a comparison fails.
    const auto [samples, differing, lightAccent, darkAccent] = compareHalves(shot, 3);
    EXPECT_GT(differing, samples / 2);
    EXPECT_GT(lightAccent, 100) << "the prominent buttons and the progress fill";
    EXPECT_GT(darkAccent, 100);
}
