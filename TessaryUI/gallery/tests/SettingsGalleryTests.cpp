#include "GalleryPage.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

// Draws the settings pieces, light on the left and dark on the right, and keeps the picture.
TEST(SettingsGallery, DrawsEveryPieceInLightAndDark)
{
    QQuickView view;
    const QString error = openPage(view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/SettingsGallery.qml")));
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    QQuickItem* root = view.rootObject();
    // Six of their own, two of them disabled, and the one of the settings card's switch row.
    EXPECT_EQ(piecesOf(root, "GlowSwitch").size(), 2 * 7);
    EXPECT_EQ(piecesOf(root, "ChipPicker").size(), 2);
    EXPECT_EQ(piecesOf(root, "GlassStepper").size(), 2 * 3);
    EXPECT_EQ(piecesOf(root, "GlassDatePicker").size(), 2 * 2);
    EXPECT_EQ(piecesOf(root, "GlassColorWell").size(), 2 * 2);
    EXPECT_EQ(piecesOf(root, "SettingsCard").size(), 2);
    EXPECT_EQ(piecesOf(root, "NoticeCard").size(), 2);
    EXPECT_EQ(piecesOf(root, "SuggestionCard").size(), 2);
    EXPECT_EQ(piecesOf(root, "FileDropSurface").size(), 2);

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotPath(QStringLiteral("settings-gallery"));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    const auto [samples, differing, lightAccent, darkAccent] = compareHalves(shot, 2);
    EXPECT_GT(differing, samples / 2);
    EXPECT_GT(lightAccent, 20) << "the lit switches and the chosen chip";
    EXPECT_GT(darkAccent, 20);
}
