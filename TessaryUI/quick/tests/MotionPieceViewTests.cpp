/*
 * Loads small QML scenes into a shown window and checks how the motion pieces move, rest, draw and
 * appear to accessibility. Scene wraps the QML text in a window and a host item; tests then find
 * items by name, change a property or the host's environment, and read the result at once or poll
 * for it. Counters of adds, bumps and sweeps tell a restart from a change that leaves the motion
 * alone. The closing tests count swapped frames, one of them with a second X client covering the
 * window.
 */
#include "EventLoopWait.h"
#include "OtherXClient.h"
#include "QmlFixture.h"

#include "TessaryUI/quick/Environment/Environment.h"
#include "TessaryUI/quick/LoopLayerView/LoopLayerView.h"
#include "TessaryUI/quick/MotionPieces/CheckDrawView.h"
#include "TessaryUI/quick/MotionPieces/ModifierMotion.h"
#include "TessaryUI/quick/MotionPieces/ShimmerView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

using tessary::ui::quick::Arrive;
using tessary::ui::quick::Bump;
using tessary::ui::quick::CheckDrawView;
using tessary::ui::quick::Environment;
using tessary::ui::quick::LoopLayerView;
using tessary::ui::quick::ShimmerView;

namespace {

/// A shown window holding what `body` describes, inside an item that sets the environment.
struct Scene {
    // Declared before root, so root is destroyed first, while the fixture that made it still
    // exists.
    QmlFixture qml;
    std::unique_ptr<QObject> root;
    // Points into root and is null when the QML did not load as a window. Each test asserts it
    // before searching the scene.
    QQuickWindow* window = nullptr;

    // The environment text lands in the host item itself and the body becomes its children, so a
    // setting such as reduceMotionOverride is in place for the pieces below it.
    explicit Scene(const QByteArray& body, const QByteArray& environment = {})
    {
        root = qml.make("import QtQuick\nimport TessaryUI\nWindow { width: 400; height: 300; visible: true\n"
                        "Item { objectName: \"host\"; anchors.fill: parent\n" +
                        environment + "\n" + body + "\n} }");
        window = qobject_cast<QQuickWindow*>(root.get());
        if (window)
            waitUntil([this] { return window->isExposed(); });
    }
    template <typename T = QQuickItem>
    T* find(const char* name) const
    {
        // Gives null both when nothing has that name and when the item is of another type. Some
        // tests poll on this until a piece has been created.
        return qobject_cast<T*>(QmlFixture::find(root.get(), QString::fromLatin1(name)));
    }
};

} // namespace

TEST(GlassProgressView, FillsTheClampedShareAndSpeaksAsAProgressBar)
{
    Scene scene(R"(GlassProgress { objectName: "bar"; width: 200; height: 8; value: 0.5; title: "Moving to Trash" })",
                "Environment.reduceMotionOverride: true");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    QQuickItem* bar = scene.find("bar");
    auto* fill = scene.find("fill");
    ASSERT_TRUE(bar && fill);
    // The fill item is wider than the visible bar by reach on both sides, so twice that is taken
    // off. For value 0.5 in a bar 200 wide, 100 must remain.
    const qreal reach = fill->property("reach").toReal();
    auto fillWidth = [&] { return fill->width() - 2 * reach; };
    EXPECT_EQ(fillWidth(), 100);

    // Qt Quick reads a progress bar's value from its item's `value`, `from` and `to` where the platform
    // asks for it; its accessible interface offers no value of its own for this role.
    QQuickItem* indicatorItem = scene.find("indicator");
    QAccessibleInterface* indicator = QAccessible::queryAccessibleInterface(indicatorItem);
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->role(), QAccessible::ProgressBar);
    EXPECT_EQ(indicator->text(QAccessible::Name), QStringLiteral("Moving to Trash"));
    EXPECT_EQ(indicatorItem->property("to").toDouble(), 1);

    struct Case {
        double value, fill, spoken;
    };
    // Below 0 and not-a-number both count as 0, and 1.5 counts as 1. The fill never gets narrower
    // than 8 here, which is the bar's height, while the spoken value is still 0. In the last case
    // 0.25 of 200 gives 50.
    const Case cases[] = {{-1, 8, 0}, {1.5, 200, 1}, {qQNaN(), 8, 0}, {0.25, 50, 0.25}};
    for (const Case& step : cases) {
        bar->setProperty("value", step.value);
        // Under reduced motion the fill jumps.
        EXPECT_EQ(fillWidth(), step.fill) << step.value;
        EXPECT_EQ(indicatorItem->property("value").toDouble(), step.spoken) << step.value;
    }
}

TEST(GlassProgressView, FullMotionSpringsTheFillSlowly)
{
    Scene scene(R"(GlassProgress { objectName: "bar"; width: 200; height: 8; value: 0 })",
                "Environment.reduceMotionOverride: false");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    auto* fill = scene.find("fill");
    const qreal reach = fill->property("reach").toReal();
    scene.find("bar")->setProperty("value", 1.0);
    // Read before the event loop runs again, so a fill that jumped to its end would already
    // measure 200.
    EXPECT_LT(fill->width() - 2 * reach, 200) << "on its way, not there at once";
    // The comparison is exact, so the spring has to end on its target and not merely close to it.
    EXPECT_TRUE(waitUntil([&] { return fill->width() - 2 * reach == 200; }, 5000));
}

// Of every motion piece only the progress bar is seen by accessibility.
TEST(MotionPieceViews, AreHiddenFromAccessibilityButTheProgressBar)
{
    Scene scene(R"(Column {
        PulseDot { size: 8 }
        PulseGlyph { symbol: "trash"; size: 20 }
        FlowDashes { width: 100; height: 4; cyclesPerSecond: 0.8 }
        CheckDraw { size: 30 }
        StateSymbol { face: "working"; size: 24 }
        StateSymbol { face: "found"; count: 3; size: 24 }
        Shimmer { width: 50; height: 10; trigger: 1 }
        GlassProgress { width: 100; height: 8; value: 0.3; title: "Copying" }
    })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    runFor(50);
    QList<QAccessibleInterface*> seen;
    // A std::function, because the lambda calls itself for each child. Children that come back
    // null are skipped.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int index = 0; index < node->childCount(); ++index)
            if (QAccessibleInterface* child = node->child(index)) {
                seen << child;
                walk(child);
            }
    };
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(scene.window);
    ASSERT_TRUE(top);
    walk(top);
    // Client and Pane nodes are left out, and what remains is written as role number and name. A
    // piece that leaked into the tree would add an entry and break the comparison with the single
    // progress bar.
    QStringList roles;
    for (QAccessibleInterface* node : seen)
        if (node->role() != QAccessible::Client && node->role() != QAccessible::Pane)
            roles << QString::number(node->role()) + QLatin1Char(':') + node->text(QAccessible::Name);
    EXPECT_EQ(roles, QStringList{QString::number(QAccessible::ProgressBar) + QStringLiteral(":Copying")});
}

TEST(FlowDashesView, ANewSpeedRestartsTheFlowAndTheSameSpeedDoesNot)
{
    Scene scene(R"(FlowDashes { objectName: "dashes"; width: 200; height: 4; cyclesPerSecond: 1 })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    auto* layer = scene.find<LoopLayerView>("layer");
    ASSERT_TRUE(layer);
    ASSERT_TRUE(waitUntil([&] { return layer->running(); }));
    // The duration is one divided by the speed: 1 cycle per second lasts 1, and 2 cycles last 0.5
    // further down.
    EXPECT_EQ(layer->layer().loop()->duration, 1);
    EXPECT_TRUE(waitUntil([&] { return layer->dashPhase() < -1; })) << "the dashes travel";
    const auto adds = layer->layer().layer().adds;
    QQuickItem* dashes = scene.find("dashes");
    // Neither the same speed nor a new width may add the animation again, since a new add would
    // make the dashes jump back to their start.
    dashes->setProperty("cyclesPerSecond", 1.0);
    dashes->setProperty("width", 150);
    EXPECT_EQ(layer->layer().layer().adds, adds);
    dashes->setProperty("cyclesPerSecond", 2.0);
    EXPECT_EQ(layer->layer().layer().adds, adds + 1);
    EXPECT_EQ(layer->layer().loop()->duration, 0.5);
    // A speed of 0 has no finite duration, so the loop is taken away and the phase returns to 0.
    dashes->setProperty("cyclesPerSecond", 0.0);
    EXPECT_FALSE(layer->running());
    EXPECT_EQ(layer->dashPhase(), 0) << "still";
}

TEST(PulseDotView, BreathesUnlessReducedOrOffscreen)
{
    Scene scene(R"(PulseDot { objectName: "dot"; size: 8 })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    auto* layer = scene.find<LoopLayerView>("layer");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->width(), 8);
    ASSERT_TRUE(waitUntil([&] { return layer->running(); }));
    // The environment belongs to the host, above the dot, so these checks also show that a change
    // there reaches the layer. It does so within the setter, which is why nothing is polled.
    Environment* host = Environment::of(scene.find("host"));
    host->setReduceMotionOverride(true);
    EXPECT_FALSE(layer->running());
    EXPECT_EQ(layer->layerOpacity(), 1);
    host->setReduceMotionOverride(false);
    EXPECT_TRUE(layer->running());
    // Taken after the loop has come back from reduced motion, so that only adds caused by the new
    // appearance could change it.
    const auto adds = layer->layer().layer().adds;
    host->setAppearance(QStringLiteral("darkAqua"));
    EXPECT_EQ(layer->layer().layer().adds, adds) << "recoloured, not restarted";
    host->setOffscreen(true);
    EXPECT_FALSE(layer->running()) << "offscreen: still";
}

TEST(CheckDrawView, PlaysOnceThenSettlesAndRecoloursWithoutReplaying)
{
    Scene scene(R"(Item { width: 60; height: 40; CheckDraw { size: 40 } })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    // The badge is not there as soon as the scene has loaded, so it is polled for before its
    // pointer is kept.
    ASSERT_TRUE(waitUntil([&] { return scene.find<CheckDrawView>("badge") != nullptr; }));
    auto* badge = scene.find<CheckDrawView>("badge");
    ASSERT_TRUE(waitUntil([&] { return badge->played(); }));
    // Size 40 gives a line of 4, while size 10 gives 1.5 in the next test, so the width is not
    // simply a tenth of the size.
    EXPECT_EQ(badge->lineWidth(), 4);
    EXPECT_TRUE(badge->badge().disc().has("grow"));
    EXPECT_TRUE(badge->badge().check().has("stroke"));
    EXPECT_TRUE(waitUntil([&] { return badge->settled(); }));
    EXPECT_EQ(badge->discOpacity(), 1);
    EXPECT_EQ(badge->strokeEnd(), 1);
    // Changing the appearance after the badge has settled must only recolour it. A replay would
    // raise the disc's adds above the 1 left by the first run.
    Environment::of(scene.find("host"))->setAppearance(QStringLiteral("darkAqua"));
    runFor(50);
    EXPECT_TRUE(badge->settled());
    EXPECT_EQ(badge->badge().disc().adds, 1u) << "no replay";
}

TEST(CheckDrawView, ReducedMotionOnlyFades)
{
    Scene scene(R"(CheckDraw { size: 10 })", "Environment.reduceMotionOverride: true");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    ASSERT_TRUE(waitUntil([&] { return scene.find<CheckDrawView>("badge") != nullptr; }));
    auto* badge = scene.find<CheckDrawView>("badge");
    ASSERT_TRUE(waitUntil([&] { return badge->played(); }));
    EXPECT_EQ(badge->lineWidth(), 1.5);
    EXPECT_TRUE(badge->badge().disc().has("fade"));
    // Exactly one animation on the disc and none on the check: nothing grows and no stroke is
    // drawn, the badge only fades in.
    EXPECT_EQ(badge->badge().disc().animations.size(), 1u);
    EXPECT_TRUE(badge->badge().check().animations.empty());
}

TEST(StateSymbolView, DrawsTheCheckOnlyWhenTheFaceTurnsDone)
{
    Scene scene(R"(StateSymbol { objectName: "symbol"; face: "done"; size: 24; turnsFor: 10 })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    QQuickItem* symbol = scene.find("symbol");
    runFor(20);
    // A symbol that starts out done shows the finished check, and no drawing badge is created for
    // it.
    EXPECT_EQ(scene.find("face")->property("form").toString(), QStringLiteral("check"));
    EXPECT_FALSE(scene.find<CheckDrawView>("badge"));

    symbol->setProperty("face", QStringLiteral("working"));
    // The form follows the face within the same call, so it is read without waiting. The items
    // that show it may come later.
    EXPECT_EQ(scene.find("face")->property("form").toString(), QStringLiteral("turningRing"));
    auto* turning = scene.find<LoopLayerView>("turning");
    ASSERT_TRUE(turning);
    // The symbol's turnsFor arrives unchanged as the limit of the turning layer.
    EXPECT_EQ(turning->stopsAfter().toDouble(), 10);
    EXPECT_TRUE(waitUntil([&] { return turning->running(); }));
    EXPECT_TRUE(turning->layer().deadlinePending()) << "the limit counts from the first start";

    symbol->setProperty("face", QStringLiteral("done"));
    EXPECT_EQ(scene.find("face")->property("form").toString(), QStringLiteral("drawnCheck"));
    EXPECT_TRUE(waitUntil([&] { return scene.find<CheckDrawView>("badge") != nullptr; }));

    // Passing through another face makes the next done a change again, which shows that the
    // drawing is not limited to once per symbol.
    symbol->setProperty("face", QStringLiteral("found"));
    symbol->setProperty("count", 12);
    EXPECT_EQ(scene.find("face")->property("form").toString(), QStringLiteral("count"));
    symbol->setProperty("face", QStringLiteral("done"));
    EXPECT_EQ(scene.find("face")->property("form").toString(), QStringLiteral("drawnCheck")) << "drawn again";
}

TEST(RollingNumberView, RollsUpForAGrowingValueButNotForNewTextAlone)
{
    Scene scene(R"(RollingNumber { objectName: "number"; value: 10; text: "10" })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    QQuickItem* number = scene.find("number");
    runFor(20);
    // Value and text are two separate changes. The roll starts only later, in the event loop, when
    // both have been set.
    number->setProperty("value", 12);
    number->setProperty("text", QStringLiteral("12"));
    // 12 is greater than 10, hence up. The property falls back to none once the roll is over.
    ASSERT_TRUE(waitUntil([&] { return number->property("roll").toString() == QLatin1String("up"); }));
    EXPECT_EQ(scene.find<QObject>("rolling")->property("duration").toInt(), 600);
    EXPECT_TRUE(waitUntil([&] { return number->property("roll").toString() == QLatin1String("none"); }));
    EXPECT_EQ(scene.find("current")->property("text").toString(), QStringLiteral("12"));

    // The value stays 12, so the new text replaces the old one in place without a roll.
    number->setProperty("text", QStringLiteral("12 items"));
    runFor(30);
    EXPECT_EQ(number->property("roll").toString(), QStringLiteral("none"));
    EXPECT_EQ(scene.find("current")->property("text").toString(), QStringLiteral("12 items"));
}

TEST(ShimmerViewTest, SweepsOnTheSecondAndFourthTrigger)
{
    Scene scene(R"(Shimmer { objectName: "shimmer"; width: 100; height: 20; trigger: 1 })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    auto* shimmer = scene.find<ShimmerView>("shimmer");
    ASSERT_TRUE(shimmer);
    QList<int> sweeps;
    // The scene starts with trigger 1, so setting 1 changes nothing. Then 2 is a change and
    // sweeps, the second 2 is not, and going back to 1 is a change again, which gives 0, 1, 1, 2.
    // A falling trigger therefore counts like a rising one.
    for (int trigger : {1, 2, 2, 1}) {
        shimmer->setProperty("trigger", trigger);
        sweeps << shimmer->sweeps();
    }
    EXPECT_EQ(sweeps, (QList<int>{0, 1, 1, 2}));
    EXPECT_TRUE(shimmer->sweeping());
    EXPECT_TRUE(waitUntil([&] { return !shimmer->sweeping(); }));

    Environment::of(scene.find("host"))->setOffscreen(true);
    // 3 is a new value and would sweep on screen; the count stays at 2 because of the environment
    // alone.
    shimmer->setProperty("trigger", 3);
    EXPECT_EQ(shimmer->sweeps(), 2) << "offscreen: nothing drawn";
}

TEST(ModifierMotionViews, BumpAndArriveFollowTheirRules)
{
    // The tile and its bump are bound in both directions: the tile's count triggers the bump, and
    // the bump's scale becomes the tile's scale. The test therefore changes the tile and reads the
    // bump.
    Scene scene(R"(Column {
        Rectangle { id: tile; objectName: "tile"; width: 10; height: 10; scale: bump.scale
            property int count: 1
            Bump { id: bump; objectName: "bump"; trigger: tile.count; peak: 1.2 } }
        Rectangle { width: 10; height: 10; opacity: arrive.opacity
            Arrive { id: arrive; objectName: "arrive"; index: 3 } }
    })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    auto* bump = scene.find<Bump>("bump");
    auto* arrive = scene.find<Arrive>("arrive");
    ASSERT_TRUE(bump && arrive);
    EXPECT_EQ(bump->bumps(), 0) << "not on first appearance";
    // Index 3 gives 90, which is 30 for each step of the index.
    EXPECT_EQ(arrive->delay(), 90);
    EXPECT_TRUE(arrive->shown());

    scene.find("tile")->setProperty("count", 2);
    EXPECT_EQ(bump->bumps(), 1);
    EXPECT_TRUE(bump->bumping());
    // The scale returns to exactly 1 after the peak, so repeated bumps leave no lasting growth.
    EXPECT_TRUE(waitUntil([&] { return !bump->bumping(); }));
    EXPECT_EQ(bump->scale(), 1) << "back where it started";
    scene.find("tile")->setProperty("count", 2);
    EXPECT_EQ(bump->bumps(), 1) << "the same value again";
    EXPECT_TRUE(waitUntil([&] { return arrive->opacity() == 1 && arrive->rise() == 0; }));
}

TEST(StateSymbolView, EveryFaceDrawsInsideItsBadge)
{
    Scene scene(
        R"(Row { StateSymbol { objectName: "a"; face: "waiting" } StateSymbol { objectName: "b"; face: "found"; count: 7 } })",
        "Environment.offscreen: true");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    runFor(30);
    for (const char* name : {"a", "b"}) {
        QQuickItem* symbol = scene.find(name);
        ASSERT_TRUE(symbol);
        // The scene sets no size, so 24 is the default, and the face and the item inside it must
        // both take it over.
        EXPECT_EQ(symbol->width(), 24) << name;
        // Searched for below this symbol and not in the whole scene, because both symbols hold an
        // item named face.
        QQuickItem* face = qobject_cast<QQuickItem*>(QmlFixture::find(symbol, QStringLiteral("face")));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->width(), 24) << name;
        auto* item = face->property("item").value<QQuickItem*>();
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->width(), 24) << name;
        EXPECT_TRUE(item->isVisible()) << name;
        EXPECT_EQ(item->opacity(), 1) << name;
        const QImage shot = scene.window->grabWindow();
        // In a badge 24 wide, (12, 1) is the middle of its top edge. It is compared with the
        // bottom left pixel of the 400 by 300 window, where nothing but background is drawn.
        const QPointF centre = symbol->mapToScene(QPointF(12, 1));
        EXPECT_NE(shot.pixel(centre.toPoint()), shot.pixel(0, 299)) << name << " draws its edge";
    }
}

namespace {

/// The frames the window draws while the event loop runs for `milliseconds`.
int framesDrawnIn(QQuickWindow* window, int milliseconds)
{
    // A threaded render loop swaps on its own thread, and may still be in the count as it ends.
    auto frames = std::make_shared<std::atomic<int>>(0);
    // The direct connection counts each swap at once, on whichever thread emits it, so the counter
    // is atomic. The lambda owns a share of the counter, which keeps it alive for a swap still
    // being counted after this function has returned.
    const QMetaObject::Connection counting = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; }, Qt::DirectConnection);
    runFor(milliseconds);
    QObject::disconnect(counting);
    return *frames;
}

/// Waits until the window has drawn its first frames and the scene has settled.
void settle(QQuickWindow* window)
{
    // Looks in slices of 10 ms for at most a second and ignores the outcome, so a window that
    // draws nothing only costs the full wait.
    waitUntil([&] { return framesDrawnIn(window, 10) > 0; }, 1000);
    runFor(300);
}

} // namespace

// A loop that nobody sees draws nothing: a window whose pulses and dashes are all hidden, by their own
// visibility or by an item above them, draws no frame until one of them shows.
TEST(MotionPieceViews, AWindowWhoseLoopsAreAllHiddenDrawsNoFrame)
{
    Scene scene(R"(Item {
        anchors.fill: parent
        Column {
            visible: false
            PulseDot { size: 8 }
            PulseGlyph { symbol: "trash"; size: 20 }
            FlowDashes { width: 100; height: 4; cyclesPerSecond: 0.6 }
        }
        PulseDot { objectName: "dot"; visible: false; size: 8 }
    })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    settle(scene.window);
    // Two seconds is longer than a full cycle of the dashes, which at 0.6 per second take about
    // 1.7 seconds, so a loop still running unseen has ample time to draw.
    EXPECT_EQ(framesDrawnIn(scene.window, 2000), 0);

    QQuickItem* dot = scene.find("dot");
    dot->setVisible(true);
    EXPECT_GT(framesDrawnIn(scene.window, 500), 0) << "one pulse that shows breathes";
    dot->setVisible(false);
    // Hiding the dot is itself a change that may need a frame, so the window settles before the
    // frames are counted again.
    settle(scene.window);
    EXPECT_EQ(framesDrawnIn(scene.window, 500), 0);
}

// On an X server a window that another covers whole cannot be seen, though Qt keeps it exposed: its
// loops stop and it draws nothing until it is uncovered.
TEST(MotionPieceViews, AWindowCoveredByAnotherDrawsNoFrame)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    OtherXClient other;
    // The other client's methods use its display without checking it, so nothing may be called on
    // it before this holds.
    ASSERT_TRUE(other.connected());
    Scene scene(R"(PulseDot { objectName: "dot"; size: 8 })");
    ASSERT_TRUE(scene.window) << scene.qml.errors.toStdString();
    auto* layer = scene.find<LoopLayerView>("layer");
    ASSERT_TRUE(layer);
    // The pulse must be running first, or its rest below could not be put down to the cover.
    ASSERT_TRUE(waitUntil([&] { return layer->running(); }));

    other.coverScreen(true);
    ASSERT_TRUE(waitUntil([&] { return !layer->running(); })) << "covered, the pulse rests";
    EXPECT_TRUE(scene.window->isExposed()) << "Qt alone cannot tell";
    settle(scene.window);
    EXPECT_EQ(framesDrawnIn(scene.window, 500), 0);

    other.coverScreen(false);
    EXPECT_TRUE(waitUntil([&] { return layer->running(); })) << "uncovered, it breathes again";
    EXPECT_GT(framesDrawnIn(scene.window, 500), 0);
}
