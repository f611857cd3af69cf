/*
 * Opens the colour panel from a colour well in a real window and checks its pixels and its effect
 * on the well. `PanelScene` builds the QML scene, finds the well and the panel by object name and
 * opens the panel; if a step fails it returns early, so each test first asserts that the panel is
 * there and exposed. One test compares a grabbed picture with the expected gradient in both
 * appearances. The other clicks in the square, reads the well's selection back and closes the
 * panel.
 */
#include "EventLoopWait.h"
#include "QmlFixture.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A window of `appearance` with the colour panel's host and one well of `colour`, whose panel is opened.
struct PanelScene {
    // Declared before `root`, so the scene's objects are destroyed before the fixture that made
    // them.
    QmlFixture qml;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QQuickWindow* panel = nullptr;
    QQuickItem* well = nullptr;

    PanelScene(const char* appearance, const char* colour)
    {
        root = qml.make(QByteArray("import QtQuick\nimport TessaryUI\n"
                                   "Window { width: 300; height: 200; visible: true\n"
                                   "Environment.appearance: \"") +
                        appearance +
                        "\"\n"
                        "ColorPanelHost { anchors.fill: parent }\n"
                        "GlassColorWell { objectName: \"well\"; title: \"Tint\"; selection: \"" +
                        colour + "\" } }");
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window || !waitUntil([this] { return window->isExposed(); }))
            return;
        well = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), QStringLiteral("well")));
        panel = qobject_cast<QQuickWindow*>(QmlFixture::find(root.get(), QStringLiteral("colorDialog")));
        if (!well || !panel)
            return;
        // The result of this wait is not kept; a panel that fails to appear is caught by the
        // tests' own check of `isExposed`.
        QMetaObject::invokeMethod(well, "open");
        waitUntil([this] { return panel->isExposed(); });
    }

    QQuickItem* inPanel(const char* name) const
    {
        return qobject_cast<QQuickItem*>(QmlFixture::find(panel->contentItem(), QString::fromLatin1(name)));
    }
    /// The panel's picture at a point of `item`.
    QColor drawnAt(const QImage& shot, QQuickItem* item, QPointF point) const
    {
        // Scene points times the picture's ratio give pixels: scene point (28, 13) at ratio 2
        // reads pixel (56, 26).
        return shot.pixelColor((item->mapToScene(point) * shot.devicePixelRatio()).toPoint());
    }
};

int apart(QColor a, QColor b)
{
    // The largest difference of a single channel counts, not the sum: (0, 0, 255) and (10, 4, 240)
    // are 15 apart.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

// The panel is a small window of its own in the host's appearance, and its square draws the hue's
// gradient: white at the top left, the pure hue at the top right, black along the bottom.
TEST(ColorPanelView, OpensAsAWindowOfItsOwnWithTheSquaresGradient)
{
    for (const char* appearance : {"aqua", "darkAqua"}) {
        PanelScene scene(appearance, "#0000ff");
        ASSERT_TRUE(scene.panel && scene.panel->isExposed()) << scene.qml.errors.toStdString();
        EXPECT_NE(scene.panel, scene.window);
        EXPECT_EQ(scene.panel->transientParent(), scene.window);
        EXPECT_LT(scene.panel->height(), 420) << "no taller than its content";
        QQuickItem* square = scene.inPanel("colorSquare");
        ASSERT_TRUE(square);
        EXPECT_GT(square->width(), 200);

        QImage shot;
        // The first grabs can be empty or not yet drawn, so grabbing repeats until the top right
        // corner shows the hue. The passing picture stays in `shot` for the checks below.
        ASSERT_TRUE(waitUntil([&] {
            shot = scene.panel->grabWindow();
            return !shot.isNull() && apart(scene.drawnAt(shot, square, {square->width() - 8, 3}), Qt::blue) < 24;
        })) << appearance
            << ": the pure hue at the top right";
        // Kept beside the gallery's pictures, told apart by appearance and renderer, for people to look at.
        QString picture = QStringLiteral(TESSARY_UI_SCREENSHOT);
        // For dark appearance under the software renderer the name ends in
        // "colour-panel-darkAqua.png"; other renderers add "-opengl", so runs do not overwrite
        // each other's pictures.
        picture.replace(QStringLiteral("gallery.png"),
                        QStringLiteral("colour-panel-") + QLatin1String(appearance) +
                            (QQuickWindow::sceneGraphBackend() == QLatin1String("software")
                                 ? QStringLiteral(".png")
                                 : QStringLiteral("-opengl.png")));
        EXPECT_TRUE(shot.save(picture, "PNG")) << picture.toStdString();
        // Sampled a few points inside the edges, which is why a tolerance of 24 is allowed.
        EXPECT_LT(apart(scene.drawnAt(shot, square, {8, 3}), Qt::white), 24) << appearance;
        EXPECT_LT(apart(scene.drawnAt(shot, square, {square->width() / 2, square->height() - 2}), Qt::black), 24);
        // Half saturation and half brightness of pure blue is about (64, 64, 128), which passes
        // both checks with room to spare.
        const QColor middle = scene.drawnAt(shot, square, {square->width() / 2, square->height() / 2});
        EXPECT_GT(middle.blue(), middle.red() + 20) << "a blend of the hue between";
        EXPECT_GT(middle.red(), 20);

        // The panel's own ground follows the host's appearance.
        const QColor ground = shot.pixelColor(4, shot.height() - 4);
        // Wrapped in QByteArray to compare the text; two plain char pointers would compare
        // addresses.
        if (QByteArray(appearance) == "darkAqua") {
            EXPECT_LT(ground.lightness(), 60) << appearance;
        } else {
            EXPECT_GT(ground.lightness(), 200) << appearance;
        }
    }
}

// A click in the square picks that colour for the well; the close button closes the panel.
TEST(ColorPanelView, APickInTheSquareReachesTheWellAndCloseCloses)
{
    PanelScene scene("aqua", "#ff0000");
    ASSERT_TRUE(scene.panel && scene.panel->isExposed()) << scene.qml.errors.toStdString();
    QQuickItem* square = scene.inPanel("colorSquare");
    ASSERT_TRUE(square);
    // One point inside the right edge, because the full width would already lie outside the
    // square. The pick is then just short of full saturation, hence the tolerance of 4 instead of
    // equality.
    const QPointF right = square->mapToScene({square->width() - 1, 0});
    QTest::mouseClick(scene.panel, Qt::LeftButton, {}, right.toPoint());
    const QColor picked = scene.well->property("selection").value<QColor>();
    EXPECT_LT(apart(picked, Qt::red), 4) << picked.name().toStdString();
    // Saturation grows to the right and brightness falls downwards, so halfway across and three
    // quarters down should give saturation 0.5 and brightness 1 - 0.75 = 0.25, with the red hue 0
    // kept.
    const QPointF lowerMiddle = square->mapToScene({square->width() / 2, square->height() * 3 / 4});
    QTest::mouseClick(scene.panel, Qt::LeftButton, {}, lowerMiddle.toPoint());
    const QColor darker = scene.well->property("selection").value<QColor>();
    EXPECT_NEAR(darker.hsvHueF(), 0, 0.01);
    EXPECT_NEAR(darker.hsvSaturationF(), 0.5, 0.02);
    EXPECT_NEAR(darker.valueF(), 0.25, 0.02);

    QQuickItem* close = scene.inPanel("closePanel");
    ASSERT_TRUE(close);
    QTest::mouseClick(scene.panel, Qt::LeftButton, {},
                      close->mapToScene({close->width() / 2, close->height() / 2}).toPoint());
    // Closing may take some turns of the event loop, so the panel's visibility is waited for.
    EXPECT_TRUE(waitUntil([&] { return !scene.panel->isVisible(); }));
}
