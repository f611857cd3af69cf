#include "GalleryPage.h"

#include "TessaryUI/gallery/GalleryRender.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The first text item below `item` that shows `text`.
QQuickItem* textItem(QQuickItem* item, const QString& text)
{
    if (item->inherits("QQuickText") && item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = textItem(child, text))
            return found;
    return nullptr;
}

/// The gallery on screen, shown once for all its tests.
class Gallery : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        view = std::make_unique<QQuickView>();
        if (!tessary::ui::gallery::showGallery(*view, error))
            view.reset();
    }
    static void TearDownTestSuite() { view.reset(); }

    static inline std::unique_ptr<QQuickView> view;
    static inline QString error;
};

} // namespace

// Draws the gallery, keeps the picture beside the test for people to look at, and checks that it shows
// its pieces in light on the left and dark on the right.
TEST_F(Gallery, RendersEveryPieceInLightAndDark)
{
    ASSERT_TRUE(view) << error.toStdString();
    const QImage shot = view->grabWindow();
    ASSERT_FALSE(shot.isNull());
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
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < half; ++x) {
            lightAccent += distance(image.pixel(x, y), qRgb(0x4F, 0x82, 0x07)) < 24;
            darkAccent += distance(image.pixel(x + half, y), qRgb(0xB9, 0xF7, 0x83)) < 24;
        }
    }
    EXPECT_GT(lightAccent, 2000);
    EXPECT_GT(darkAccent, 2000);
}

// A key is 20 points high and holds its name, in semibold, with 5 points on each side, and at least 20
// points wide, so a key of one letter or digit is square (a wide one, "M", too).
TEST_F(Gallery, KeyCapsHoldTheirNamesAndAreSquareForOneLetter)
{
    ASSERT_TRUE(view) << error.toStdString();
    const QList<QQuickItem*> keys = piecesOf(view->rootObject(), "KeyCap");
    ASSERT_EQ(keys.size(), 2 * 9) << "every key, light and dark";
    for (QQuickItem* key : keys) {
        const QString text = key->property("text").toString();
        const QQuickItem* label = textItem(key, text);
        ASSERT_TRUE(label) << text.toStdString();
        // Qt reports the weight it was asked for even where it draws a bolder face in its place, so the
        // face drawn is told by its own style name.
        const QFontInfo font(label->property("font").value<QFont>());
        EXPECT_EQ(font.family(), tessary::ui::quick::systemFamily()) << text.toStdString();
        EXPECT_EQ(font.styleName(), QStringLiteral("Semi Bold")) << text.toStdString();
        EXPECT_EQ(key->height(), 20) << text.toStdString();
        EXPECT_EQ(key->width(), std::max(20.0, label->implicitWidth() + 2 * 5)) << text.toStdString();
        if (text.size() == 1 && text.front().isLetterOrNumber()) {
            EXPECT_EQ(key->width(), 20) << text.toStdString();
        }
    }
}

// The empty state's line wraps within 340 points and shows all of itself.
TEST_F(Gallery, EmptyStateLineWrapsWithinItsWidth)
{
    ASSERT_TRUE(view) << error.toStdString();
    const QList<QQuickItem*> states = piecesOf(view->rootObject(), "EmptyState");
    ASSERT_EQ(states.size(), 2);
    for (QQuickItem* state : states) {
        ASSERT_GT(state->width(), 340 + 2 * 24) << "room to spare";
        QQuickItem* line = textItem(state, state->property("line").toString());
        ASSERT_TRUE(line);
        EXPECT_EQ(line->width(), 340);
        EXPECT_GT(line->implicitWidth(), 340) << "a line longer than its width";
        EXPECT_LE(line->property("contentWidth").toDouble(), 340);
        EXPECT_GE(line->property("lineCount").toInt(), 2);
        EXPECT_FALSE(line->property("truncated").toBool());
        EXPECT_GE(line->height(), line->property("contentHeight").toDouble());
    }
}

// The idle and disabled pills are left to the pointer; only the pressed ones are held down.
TEST_F(Gallery, IdlePillsPressUnderThePointer)
{
    ASSERT_TRUE(view) << error.toStdString();
    // The rows of pills show each kind idle, pressed and disabled, in light and dark.
    QList<QQuickItem*> pills;
    for (QQuickItem* pill : piecesOf(view->rootObject(), "PillButton"))
        if (pill->property("text").toString() == QLatin1String("Uninstall"))
            pills << pill;
    ASSERT_EQ(pills.size(), 2 * 3);
    for (qsizetype index = 0; index < pills.size(); index += 3) {
        EXPECT_FALSE(pills[index]->property("down").toBool());
        EXPECT_TRUE(pills[index + 1]->property("down").toBool()) << "the pressed one";
        EXPECT_FALSE(pills[index + 2]->property("enabled").toBool()) << "the disabled one";
    }
    QQuickItem* idle = pills.front();
    const QPoint centre = idle->mapToScene(QPointF(idle->width() / 2, idle->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(idle->property("down").toBool()) << "pressed by the pointer";
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(idle->property("down").toBool());
}
