/*
 * Loads the settings shell's page, checks its pieces and the height each shell takes, then saves a
 * grab of the window and compares its halves. The pieces are checked before the grab, so a wrong
 * count is reported even when no picture can be taken.
 */
#include "GalleryPage.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

// Draws the settings shell and the empty search, light on the left and dark on the right, and keeps the
// picture.
TEST(ShellGallery, DrawsTheShellAndNothingMatchesInLightAndDark)
{
    QQuickView view;
    const QString error = openPage(view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/ShellGallery.qml")));
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    QQuickItem* root = view.rootObject();
    const QList<QQuickItem*> shells = piecesOf(root, "SettingsShell");
    ASSERT_EQ(shells.size(), 2);
    EXPECT_EQ(piecesOf(root, "TabScroll").size(), 2);
    EXPECT_EQ(piecesOf(root, "NothingMatches").size(), 2);
    EXPECT_EQ(piecesOf(root, "SettingsCard").size(), 2 * 2) << "the general tab's cards";
    for (QQuickItem* shell : shells)
        EXPECT_GT(shell->height(), 200) << "as tall as its tab's cards";

    // A null grab ends the test here, since saving and comparing both need its pixels. The picture
    // is saved before the halves are compared, so it is there to look at when a comparison fails.
    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotPath(QStringLiteral("shell-gallery"));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    const auto [samples, differing, lightAccent, darkAccent] = compareHalves(shot, 2);
    EXPECT_GT(differing, samples / 2);
    EXPECT_GT(lightAccent, 20) << "the chosen tab, the lit switches and the prominent clear button";
    EXPECT_GT(darkAccent, 20);
}
