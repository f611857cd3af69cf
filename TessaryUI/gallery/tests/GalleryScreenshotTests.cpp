#include "TessaryUI/gallery/GalleryRender.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// How far apart two colours are: the largest difference of one channel.
int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

// Draws the gallery, keeps the picture beside the test for people to look at, and checks that it shows
// its pieces in light on the left and dark on the right.
TEST(Gallery, RendersEveryPieceInLightAndDark)
{
    QString error;
    const QImage shot = tessary::ui::gallery::renderGallery(error);
    ASSERT_FALSE(shot.isNull()) << error.toStdString();
    ASSERT_TRUE(shot.save(QStringLiteral(TESSARY_UI_SCREENSHOT), "PNG")) << TESSARY_UI_SCREENSHOT;

    const qreal scale = shot.devicePixelRatio();
    EXPECT_EQ(shot.width(), qRound(1200 * scale));
    EXPECT_EQ(shot.height(), qRound(760 * scale));
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const int half = image.width() / 2;

    // The bottom corners show the bare window gradient, where the glow has faded.
    const QRgb lightCorner = image.pixel(4, image.height() - 4);
    const QRgb darkCorner = image.pixel(half + 4, image.height() - 4);
    EXPECT_LE(distance(lightCorner, qRgb(0xE8, 0xE6, 0xF0)), 6) << std::hex << lightCorner;
    EXPECT_LE(distance(darkCorner, qRgb(0x09, 0x08, 0x0F)), 6) << std::hex << darkCorner;

    // Each half is drawn on, not one flat colour, and the two halves differ almost everywhere.
    int lightColours = 0, darkColours = 0, differing = 0, samples = 0;
    QRgb previousLight = 0, previousDark = 0;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < half; x += 7) {
            const QRgb light = image.pixel(x, y), dark = image.pixel(x + half, y);
            lightColours += light != previousLight;
            darkColours += dark != previousDark;
            previousLight = light, previousDark = dark;
            differing += distance(light, dark) > 40;
            ++samples;
        }
    }
    EXPECT_GT(lightColours, samples / 10);
    EXPECT_GT(darkColours, samples / 10);
    EXPECT_GT(differing, samples * 8 / 10);

    // The accent shows where the prominent pills and the empty state's tile are drawn.
    int lightAccent = 0, darkAccent = 0;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < half; x += 3) {
            lightAccent += distance(image.pixel(x, y), qRgb(0x4F, 0x82, 0x07)) < 24;
            darkAccent += distance(image.pixel(x + half, y), qRgb(0xB9, 0xF7, 0x83)) < 24;
        }
    }
    EXPECT_GT(lightAccent, 300);
    EXPECT_GT(darkAccent, 300);
}
