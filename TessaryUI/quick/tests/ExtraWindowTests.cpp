// The kit's extra windows as real windows: the glass window's content, closing and fitting, its own
// title strip, the menu-bar panel under a status item, and the area selector's panels, with real keys
// and clicks.
#include "EventLoopWait.h"
#include "OtherXClient.h"
#include "QmlFixture.h"

#include "TessaryUI/MacCalls/Desk.h"
#include "TessaryUI/MacCalls/Opener.h"
#include "TessaryUI/quick/AreaSelector/AreaSelectorItem.h"
#include "TessaryUI/quick/AreaSelector/SelectionView.h"
#include "TessaryUI/quick/Glue/ScreenCoordinates.h"
#include "TessaryUI/quick/LoopLayerView/LoopLayerView.h"
#include "TessaryUI/quick/MacCalls/X11BringUp.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace {

// A glass window whose content counts how often it was built and reports each closing.
const QByteArray glassWindowQml = R"(
import QtQuick
import TessaryUI

GlassWindow {
    id: window
    property int built: 0
    property int closings: 0
    property bool allowed: true
    property real contentHeight: 240
    closesOnEscape: true
    content: Component {
        Item {
            objectName: "content"
            implicitHeight: window.contentHeight
            Component.onCompleted: window.built += 1
        }
    }
    function open(title) {
        present(title, 360, 200, () => window.closings += 1, () => window.allowed)
    }
}
)";

struct GlassWindowView : testing::Test {
    QmlFixture fixture;
    std::unique_ptr<QObject> object = fixture.make(glassWindowQml);
    QQuickWindow* window = qobject_cast<QQuickWindow*>(object.get());

    void open(const char* title)
    {
        QMetaObject::invokeMethod(object.get(), "open", Q_ARG(QVariant, QString::fromUtf8(title)));
    }
    int count(const char* name) const { return object->property(name).toInt(); }
};

} // namespace

TEST_F(GlassWindowView, ShowsItsContentOnceAndBuildsItAgainAfterEachClosing)
{
    ASSERT_TRUE(window) << fixture.errors.toStdString();
    open("First");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->title(), "First");
    EXPECT_EQ(count("built"), 1);
    EXPECT_EQ(window->height(), 240) << "fitted to its content";
    const QPoint place = window->position();

    open("Second");
    EXPECT_EQ(window->title(), "Second");
    EXPECT_EQ(count("built"), 1) << "only the title changes while it is open";

    QMetaObject::invokeMethod(object.get(), "closeAnyway");
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(count("closings"), 1);
    EXPECT_FALSE(object->property("hosted").toBool());

    open("Third");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(count("built"), 2);
    EXPECT_EQ(window->position(), place) << "the same window, where it was";
    window->close();
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(count("closings"), 2);
}

TEST_F(GlassWindowView, EscapeClosesUnlessAModifierIsHeldOrTheQuestionSaysNo)
{
    ASSERT_TRUE(window) << fixture.errors.toStdString();
    open("Keys");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(window, Qt::Key_Escape, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_Escape, Qt::ControlModifier);
    runFor(20);
    EXPECT_TRUE(window->isVisible());

    object->setProperty("allowed", false);
    QTest::keyClick(window, Qt::Key_Escape);
    window->close();
    runFor(20);
    EXPECT_TRUE(window->isVisible()) << "the question said no";
    EXPECT_EQ(count("closings"), 0);

    object->setProperty("allowed", true);
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(count("closings"), 1);
    // A closing without a new callback calls nothing.
    QMetaObject::invokeMethod(object.get(), "present", Q_ARG(QVariant, QStringLiteral("Again")), Q_ARG(QVariant, 360),
                              Q_ARG(QVariant, 200), Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    object->setProperty("allowed", false);
    QMetaObject::invokeMethod(object.get(), "closeAnyway");
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); })) << "closeAnyway does not ask";
    EXPECT_EQ(count("closings"), 1);
}

TEST_F(GlassWindowView, GrowsWithItsContentDownToTheScreensVisibleArea)
{
    ASSERT_TRUE(window) << fixture.errors.toStdString();
    open("Fit");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const int top = window->y();
    object->setProperty("contentHeight", 300.4);
    EXPECT_EQ(window->height(), 301);
    EXPECT_EQ(window->y(), top) << "the top edge stays";
    object->setProperty("contentHeight", 100000);
    // As high as the visible area, at its top; the window manager may keep its frame's edge above that.
    const QRect visible = window->screen()->availableGeometry();
    EXPECT_EQ(window->height(), visible.height());
    EXPECT_LE(std::abs(window->geometry().top() - visible.top()), window->frameMargins().top());
}

namespace {

/// An item of a window's content by its object name.
QQuickItem* inWindow(QQuickWindow* window, const char* name)
{
    return qobject_cast<QQuickItem*>(QmlFixture::find(window->contentItem(), QString::fromLatin1(name)));
}

QPoint centreOf(QQuickItem* item) { return item->mapToScene(QPointF(item->width(), item->height()) / 2).toPoint(); }

} // namespace

// The window draws its own strip, with the close control asking the question first. The offscreen
// platform carries no drag: the first one it refuses gives the window the system's frame back.
TEST(GlassWindowStrip, IsDrawnUntilThePlatformRefusesADragThenTheSystemsFrameIsKept)
{
    for (const bool resizable : {false, true}) {
        SCOPED_TRACE(resizable ? "resizable" : "fixed");
        QmlFixture fixture;
        std::unique_ptr<QObject> object = fixture.make(glassWindowQml);
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window) << fixture.errors.toStdString();
        object->setProperty("resizable", resizable);
        QMetaObject::invokeMethod(object.get(), "open", Q_ARG(QVariant, QStringLiteral("Strip")));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
        QQuickItem* controls = inWindow(window, "titleControls");
        QQuickItem* close = inWindow(window, "close");
        QQuickItem* edges = inWindow(window, "edges");
        ASSERT_TRUE(controls && close && edges && inWindow(window, "minimise"));
        EXPECT_TRUE(controls->isVisible());
        // A mouse area's own `enabled` says whether it takes presses.
        EXPECT_EQ(edges->property("enabled").toBool(), resizable);
        const QRectF placed = close->mapRectToScene(close->boundingRect());
        EXPECT_EQ(placed.right(), window->width() - 8) << "at the trailing end";
        EXPECT_EQ(placed.top(), 8);

        object->setProperty("allowed", false);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(close));
        runFor(20);
        EXPECT_TRUE(window->isVisible()) << "the question said no";

        if (resizable) {
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() - 2, window->height() - 2));
        } else {
            const QPoint from(window->width() / 2, window->height() / 2);
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            for (int step = 1; step <= 8; ++step)
                QTest::mouseMove(window, from + QPoint(5 * step, 3 * step));
            QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(40, 24));
        }
        EXPECT_FALSE(window->flags().testFlag(Qt::FramelessWindowHint)) << "the system's frame, refused";
        EXPECT_FALSE(controls->isVisible()) << "its title bar has the controls";
        EXPECT_FALSE(edges->property("enabled").toBool()) << "its frame resizes";
        EXPECT_TRUE(window->isVisible());

        object->setProperty("allowed", true);
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
        EXPECT_EQ(object->property("closings").toInt(), 1);
    }
}

// The window in light and dark, kept beside the gallery's pictures for people to look at: its content
// runs under the strip, which shows no title, only the two controls at its trailing end.
TEST(GlassWindowStrip, IsDrawnInTheHostsAppearance)
{
    for (const char* appearance : {"aqua", "darkAqua"}) {
        QmlFixture fixture;
        std::unique_ptr<QObject> object = fixture.make(QByteArray(R"(
import QtQuick
import TessaryUI

GlassWindow {
    Environment.accentName: "uninstall"
    Environment.appearance: ")") + appearance + R"("
    content: Component {
        WindowInsets {
            topRule: true
            inset: 24
            Column {
                spacing: 14
                Text { text: "Set up in three steps"; font.pixelSize: 17; font.weight: Font.Bold; color: "gray" }
                StepDots { count: 3; current: 1 }
            }
        }
    }
}
)");
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window) << fixture.errors.toStdString();
        QMetaObject::invokeMethod(object.get(), "present", Q_ARG(QVariant, QStringLiteral("Hidden title")),
                                  Q_ARG(QVariant, 380), Q_ARG(QVariant, 160), Q_ARG(QVariant, QVariant()),
                                  Q_ARG(QVariant, QVariant()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QQuickItem* close = inWindow(window, "close");
        ASSERT_TRUE(close);
        QImage shot;
        ASSERT_TRUE(waitUntil([&] {
            shot = window->grabWindow();
            return !shot.isNull();
        }));
        QString picture = QStringLiteral(TESSARY_UI_SCREENSHOT);
        picture.replace(QStringLiteral("gallery.png"), QStringLiteral("glass-window-%1.png").arg(appearance));
        EXPECT_TRUE(shot.save(picture, "PNG")) << picture.toStdString();

        const auto at = [&](QPointF point) { return shot.pixelColor((point * shot.devicePixelRatio()).toPoint()); };
        const QColor ground = at({window->width() / 2.0, window->height() - 4.0});
        if (QByteArray(appearance) == "darkAqua") {
            EXPECT_LT(ground.lightness(), 60) << appearance;
        } else {
            EXPECT_GT(ground.lightness(), 200) << appearance;
        }
        // The control's round fill stands out from the strip's ground beside it.
        const QPointF fill = close->mapToScene({4, close->height() / 2});
        EXPECT_NE(at(fill), at(fill - QPointF(close->width(), 0) - QPointF(20, 0))) << appearance;
    }
}

TEST(ScreenCoordinates, FlipAboutThePrimaryScreen)
{
    const double height = QGuiApplication::primaryScreen()->geometry().height();
    const QRectF qt(100, 20, 300, 200);
    const tessary::Rect mac = tessary::ui::quick::macRect(qt);
    EXPECT_EQ(mac, tessary::Rect(100, height - 220, 300, 200));
    EXPECT_EQ(tessary::ui::quick::qtRect(mac), qt);
}

namespace {

const QByteArray menuBarPanelQml = R"(
import QtQuick
import TessaryUI

MenuBarPanel {
    id: panel
    property int closings: 0
    property real contentHeight: 200
    statusItem: StatusItem { buttonRect: Qt.rect(300, 10, 24, 22) }
    onClosed: closings += 1
    Rectangle {
        objectName: "content"
        implicitWidth: 320
        implicitHeight: panel.contentHeight
        color: "steelblue"
    }
}
)";

} // namespace

TEST(MenuBarPanelView, HangsUnderItsStatusItemAndHidesOnEscapeAndDesktopSwitches)
{
    QmlFixture fixture;
    std::unique_ptr<QObject> object = fixture.make(menuBarPanelQml);
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(window) << fixture.errors.toStdString();
    QMetaObject::invokeMethod(object.get(), "present");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(object->property("isShown").toBool());
    // Centred under the button, its top 6 points below it, held 8 points inside the screen.
    const QRect visible = window->screen()->availableGeometry();
    const int centred = std::max(300 + 12 - 160, visible.left() + 8);
    EXPECT_EQ(window->geometry(), QRect(std::min(centred, visible.right() + 1 - 320 - 8), 38, 320, 200));

    object->setProperty("contentHeight", 260);
    EXPECT_EQ(window->geometry().top(), 38) << "its top stays as it grows";
    EXPECT_EQ(window->height(), 260);

    window->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return window->isActive(); }));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(object->property("isShown").toBool());
    EXPECT_EQ(object->property("closings").toInt(), 1);
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    QMetaObject::invokeMethod(object.get(), "dismiss");
    EXPECT_EQ(object->property("closings").toInt(), 1) << "hiding a hidden panel calls nothing";

    // Without a button there is nothing to hang from.
    object->property("statusItem").value<QObject*>()->setProperty("available", false);
    QMetaObject::invokeMethod(object.get(), "present");
    EXPECT_FALSE(object->property("isShown").toBool());
}

TEST(AreaSelectorView, CoversEachScreenAndGivesTheDraggedArea)
{
    tessary::ui::quick::AreaSelectorItem selector;
    QVariantList picked;
    // Whether a panel of the pick still showed when the area came.
    QList<QPointer<QQuickWindow>> shown;
    bool panelShownAtPick = false;
    QObject::connect(&selector, &tessary::ui::quick::AreaSelectorItem::picked, [&](const QVariant& area) {
        picked.append(area);
        for (const auto& window : shown)
            panelShownAtPick = panelShownAtPick || (window && window->isVisible());
    });
    selector.pick(QColor(), QStringLiteral("Drag over an area"));
    const QList<QObject*> windows = selector.windows();
    ASSERT_EQ(windows.size(), QGuiApplication::screens().size());
    for (QObject* window : windows)
        shown.append(qobject_cast<QQuickWindow*>(window));
    auto* first = qobject_cast<QQuickWindow*>(windows.front());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    EXPECT_EQ(first->geometry(), QGuiApplication::screens().front()->geometry());
    auto* view = qobject_cast<tessary::ui::quick::SelectionView*>(first->contentItem()->childItems().front());
    ASSERT_TRUE(view);

    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(first, QPoint(150, 130));
    EXPECT_EQ(view->selection(), QRectF(100, 100, 50, 30));
    EXPECT_FALSE(view->showsHint()) << "the hint goes at the press";
    const QPointF origin = first->geometry().topLeft();
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(200, 160));
    ASSERT_TRUE(waitUntil([&] { return !picked.isEmpty(); }));
    EXPECT_FALSE(panelShownAtPick) << "the area waits until the panels are gone";
    EXPECT_EQ(picked.front().toRectF(), QRectF(origin + QPointF(100, 100), QSizeF(100, 60)));
    EXPECT_FALSE(selector.picking());

    // A right click cancels at once; so does Escape.
    selector.pick();
    auto* again = qobject_cast<QQuickWindow*>(selector.windows().front());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
    QTest::mouseClick(again, Qt::RightButton, {}, QPoint(50, 50));
    ASSERT_TRUE(waitUntil([&] { return picked.size() == 2; }));
    EXPECT_TRUE(picked.back().isNull());
    selector.pick();
    QTest::keyClick(qobject_cast<QQuickWindow*>(selector.windows().front()), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return picked.size() == 3; }));
    EXPECT_TRUE(picked.back().isNull());
}

// Run by the test entry that gives the offscreen platform two screens side by side.
TEST(AreaSelectorView, ADragAcrossTwoScreensShowsOnBothAndGivesItsWholeArea)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "needs two screens";
    tessary::ui::quick::AreaSelectorItem selector;
    QVariantList picked;
    QObject::connect(&selector, &tessary::ui::quick::AreaSelectorItem::picked,
                     [&](const QVariant& area) { picked.append(area); });
    selector.pick();
    auto* left = qobject_cast<QQuickWindow*>(selector.windows().at(0));
    auto* right = qobject_cast<QQuickWindow*>(selector.windows().at(1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(left));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(right));
    EXPECT_EQ(right->geometry(), screens.at(1)->geometry());
    const int edge = screens.at(0)->geometry().right() + 1;
    QTest::mousePress(left, Qt::LeftButton, {}, QPoint(edge - 40, 100));
    QTest::mouseMove(left, QPoint(edge + 60, 150));

    for (QQuickWindow* window : {left, right}) {
        auto* view = qobject_cast<tessary::ui::quick::SelectionView*>(window->contentItem()->childItems().front());
        ASSERT_TRUE(view);
        const auto drawn = view->drawing();
        ASSERT_TRUE(drawn.cutout) << "each screen shows its part";
        ASSERT_TRUE(drawn.size);
        EXPECT_EQ(drawn.size->text, "100 × 50");
        EXPECT_GE(drawn.size->frame.minX(), 8);
        EXPECT_LE(drawn.size->frame.maxX(), view->width() - 8) << "the badge stays inside its own screen";
        QImage painted(view->size().toSize(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::white);
        QPainter painter(&painted);
        view->paint(&painter);
        painter.end();
        painted.save(QStringLiteral("%1/area-selector-%2.png")
                         .arg(QString::fromUtf8(TESSARY_UI_SCREENSHOT).section('/', 0, -2))
                         .arg(window == left ? "left" : "right"));
    }
    QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(edge + 60, 150));
    ASSERT_TRUE(waitUntil([&] { return !picked.isEmpty(); }));
    EXPECT_EQ(picked.front().toRectF(), QRectF(edge - 40, 100, 100, 50));
}

// On a desktop: a real window manager (openbox, started on the test's X display when none runs) and the
// window of another program. Run under Xvfb (QT_QPA_PLATFORM=xcb), skipped elsewhere.
struct OnADesktop : testing::Test {
    // One manager for the cases, as on a desktop: it runs from the first case to the end of the last.
    static inline QProcess* manager = nullptr;
    OtherXClient other;
    std::uint32_t window = 0;

    static void TearDownTestSuite()
    {
        if (manager) {
            manager->terminate();
            manager->waitForFinished();
        }
        delete manager;
        manager = nullptr;
    }
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(other.connected());
        if (!other.windowManagerRuns()) {
            if (!manager)
                manager = new QProcess;
            manager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            ASSERT_TRUE(manager->waitForStarted()) << "openbox";
            ASSERT_TRUE(waitUntil([&] { return other.windowManagerRuns(); }, 20000));
        }
        window = other.showWindow();
        // A click in it puts it in front, whatever the manager does with a new window.
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto [left, top] = other.shownWindowOrigin();
                other.pressAt(left + 150, top + 150);
                other.release();
                return waitUntil([&] { return inFront(); }, 500);
            },
            10000))
            << "the other program is in front: active " << other.activeWindow() << ", focus " << other.focusWindow()
            << ", not " << window;
    }
    bool inFront() { return other.activeWindow() == window && other.focusWindow() == window; }
};

TEST_F(OnADesktop, TheProgramInFrontWhenAnAreaPickBeganHasTheKeysBackAfterIt)
{
    tessary::ui::quick::AreaSelectorItem selector;
    QVariantList picked;
    QObject::connect(&selector, &tessary::ui::quick::AreaSelectorItem::picked,
                     [&](const QVariant& area) { picked.append(area); });
    // The selector asks the manager, which may bring a window back of its own accord: what it asked is
    // heard as the manager hears it.
    other.watchRoot();
    for (const bool chosen : {true, false}) {
        selector.pick();
        auto* panel = qobject_cast<QQuickWindow*>(selector.windows().front());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        EXPECT_TRUE(waitUntil([&] { return other.focusWindow() != window; }, 10000)) << "the panels take the keys";
        if (chosen) {
            QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(100, 100));
            QTest::mouseMove(panel, QPoint(150, 130));
            QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(200, 160));
        } else {
            QTest::keyClick(panel, Qt::Key_Escape);
        }
        ASSERT_TRUE(waitUntil([&] { return picked.size() == (chosen ? 1 : 2); }));
        EXPECT_EQ(picked.back().isNull(), !chosen);
        const auto asked = [&] {
            const auto activations = other.activationsAsked();
            return std::count(activations.begin(), activations.end(), window);
        };
        EXPECT_TRUE(waitUntil([&] { return asked() == (chosen ? 1 : 2); }, 10000))
            << (chosen ? "after an area" : "after a cancel");
        EXPECT_TRUE(waitUntil([&] { return inFront(); }, 10000))
            << (chosen ? "after an area" : "after a cancel") << ": active " << other.activeWindow() << ", focus "
            << other.focusWindow() << ", not " << window;
    }
}

// Without a compositing manager the X server shows no window through another: the panels draw the
// picture the screen showed as the pick began, dimmed, so that the user sees what they select.
TEST_F(OnADesktop, WithoutACompositorTheAreaSelectorDimsWhatTheScreenShows)
{
    ASSERT_FALSE(other.compositorRuns());
    const auto [left, top] = other.shownWindowOrigin();
    const QPoint inside(left + 150, top + 100);
    const auto white = other.colourAt(inside.x(), inside.y());
    ASSERT_EQ(white, (std::array<int, 3>{255, 255, 255})) << "the other program's window";
    tessary::ui::quick::AreaSelectorItem selector;
    QVariantList picked;
    QObject::connect(&selector, &tessary::ui::quick::AreaSelectorItem::picked,
                     [&](const QVariant& area) { picked.append(area); });
    selector.pick();
    auto* panel = qobject_cast<QQuickWindow*>(selector.windows().front());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    ASSERT_TRUE(waitUntil([&] { return other.colourAt(inside.x(), inside.y()) != white; }, 10000))
        << "the panel covers the window";
    runFor(200);
    // White under black at 0.32.
    const auto dimmed = other.colourAt(inside.x(), inside.y());
    for (const int part : dimmed)
        EXPECT_NEAR(part, 255 * 0.68, 6) << "dimmed, not black";
    selector.cancel();
    ASSERT_TRUE(waitUntil([&] { return picked.size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return other.colourAt(inside.x(), inside.y()) == white; }, 10000));
}

TEST_F(OnADesktop, AMenuBarPanelStaysForAPressOnItsStatusItemAndHidesForOneElsewhere)
{
    // The other program's window stands for the tray, the status item's button a part of it.
    const auto [left, top] = other.shownWindowOrigin();
    QmlFixture fixture;
    std::unique_ptr<QObject> object = fixture.make(menuBarPanelQml);
    auto* panel = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(panel) << fixture.errors.toStdString();
    const QRect button(left + 20, top + 20, 24, 22);
    object->property("statusItem").value<QObject*>()->setProperty("buttonRect", QRectF(button));
    QMetaObject::invokeMethod(object.get(), "present");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    panel->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return panel->isActive(); }, 10000));

    // The press on the button gives the keys to the tray's window, and the panel stays for the button's
    // own click to decide.
    other.pressAt(button.center().x(), button.center().y());
    EXPECT_TRUE(waitUntil([&] { return !panel->isActive(); }, 10000));
    other.release();
    EXPECT_TRUE(object->property("isShown").toBool());
    EXPECT_EQ(object->property("closings").toInt(), 0);

    // A press elsewhere in the same window hides it.
    panel->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return panel->isActive(); }, 10000));
    other.pressAt(button.right() + 60, button.bottom() + 4);
    EXPECT_TRUE(waitUntil([&] { return !object->property("isShown").toBool(); }, 10000));
    other.release();
    EXPECT_EQ(object->property("closings").toInt(), 1);
}

TEST_F(OnADesktop, AGlassWindowHasNoFrameOfTheManagersAndItsStripMovesResizesAndClosesIt)
{
    QmlFixture fixture;
    std::unique_ptr<QObject> object = fixture.make(glassWindowQml);
    auto* glass = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(glass) << fixture.errors.toStdString();
    object->setProperty("resizable", true);
    QMetaObject::invokeMethod(object.get(), "open", Q_ARG(QVariant, QStringLiteral("Desk")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(glass));
    const auto id = std::uint32_t(glass->winId());

    // The manager frames the other program's window and not this one.
    ASSERT_TRUE(waitUntil([&] { return other.frameExtents(id).has_value(); }, 10000)) << "managed";
    EXPECT_EQ(other.frameExtents(id), (std::array<long, 4>{0, 0, 0, 0}));
    const auto framed = other.frameExtents(window);
    ASSERT_TRUE(framed);
    EXPECT_GT(framed->at(2), 0) << "the other program's title bar";
    EXPECT_EQ(glass->frameMargins(), QMargins());

    // A press and drag on the background hands the move to the manager, which moves the window by as
    // far as the pointer goes from where the move began.
    other.watchRoot();
    const auto asked = [&](int direction) -> std::optional<OtherXClient::MoveResize> {
        for (const auto& request : other.moveResizesAsked())
            if (request.window == id && request.direction == direction)
                return request;
        return std::nullopt;
    };
    const QPoint start = glass->position();
    const auto startOrigin = other.originOf(id);
    const QPoint from = glass->mapToGlobal(QPoint(glass->width() / 2, glass->height() / 2));
    other.pressAt(from.x(), from.y());
    // The pointer goes out in six steps, then to and fro at the sixth, until the program has seen enough
    // of it to hand the move over, however long a busy machine takes to tell it.
    int step = 0;
    waitUntil(
        [&] {
            ++step;
            const int out = std::min(step, 6);
            other.moveTo(from.x() + 4 * out + (step > 6 ? step % 2 : 0), from.y() + 3 * out);
            return waitUntil([&] { return asked(8).has_value(); }, 200);
        },
        20000);
    const auto move = asked(8);
    ASSERT_TRUE(move) << "the move was handed to the manager";
    // The manager follows the pointer once it holds it; a release before that would leave it waiting.
    // The pointer goes to and fro, as one that stays put tells nobody anything; the program hears where
    // its window went only when the move ends.
    int nudge = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            other.moveTo(from.x() + 40 + ++nudge % 2, from.y() + 30);
            return other.originOf(id) != startOrigin;
        },
        10000));
    other.moveTo(from.x() + 90, from.y() + 50);
    other.release();
    // The next press would go to the manager while it still holds the pointer.
    ASSERT_TRUE(waitUntil([&] { return other.pointerFree(); }, 10000)) << "the manager let go";
    const QPoint moved = start + QPoint(from.x() + 90 - move->x, from.y() + 50 - move->y);
    EXPECT_TRUE(waitUntil([&] { return glass->position() == moved; }, 10000))
        << "at " << glass->x() << ", " << glass->y() << ", not " << moved.x() << ", " << moved.y();
    EXPECT_TRUE(glass->isVisible());

    // A press at the bottom right corner hands the manager a resize from that corner.
    const QSize size = glass->size();
    const QPoint corner = glass->mapToGlobal(QPoint(glass->width() - 2, glass->height() - 2));
    other.pressAt(corner.x(), corner.y());
    const bool resizing = waitUntil([&] { return asked(4).has_value(); }, 5000);
    const bool followed = resizing && waitUntil(
                                          [&] {
                                              other.moveTo(corner.x() + 20 + ++nudge % 2, corner.y() + 20);
                                              return glass->size() != size;
                                          },
                                          10000);
    other.moveTo(corner.x() + 60, corner.y() + 40);
    other.release();
    ASSERT_TRUE(resizing) << "the resize was handed to the manager";
    ASSERT_TRUE(followed) << "the manager resizes as the pointer goes";
    ASSERT_TRUE(waitUntil([&] { return other.pointerFree(); }, 10000)) << "the manager let go";
    const auto resize = asked(4);
    const QSize grown = size + QSize(corner.x() + 60 - resize->x, corner.y() + 40 - resize->y);
    EXPECT_TRUE(waitUntil([&] { return glass->size() == grown; }, 10000))
        << glass->width() << " by " << glass->height() << ", not " << grown.width() << " by " << grown.height();
    EXPECT_TRUE(glass->flags().testFlag(Qt::FramelessWindowHint)) << "the manager carried both";
    const auto requests = other.moveResizesAsked();
    EXPECT_EQ(
        std::count_if(requests.begin(), requests.end(), [](const auto& request) { return request.direction == 8; }), 1)
        << "the pointer's way back from a resize moves nothing";

    // The close control closes it, calling the close callback once.
    const QPoint close = glass->mapToGlobal(centreOf(inWindow(glass, "close")));
    other.pressAt(close.x(), close.y());
    other.release();
    EXPECT_TRUE(waitUntil([&] { return !glass->isVisible(); }, 10000));
    runFor(50);
    EXPECT_EQ(object->property("closings").toInt(), 1);
}

// Another program's window over the whole of the kit's window stops its loops, and taking it away starts
// them again. Without a compositor the server tells how much of a window shows; a compositor draws every
// window off screen, and then the server tells each window that it shows whole.
TEST_F(OnADesktop, ALoopRestsWhileAnotherProgramsWindowCoversItsWindowWithOrWithoutACompositor)
{
    QmlFixture fixture;
    std::unique_ptr<QObject> object =
        fixture.make("import QtQuick\nimport TessaryUI\nWindow { width: 200; height: 150; visible: true\n"
                     "PulseDot { anchors.centerIn: parent; size: 8 } }");
    auto* shown = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(shown) << fixture.errors.toStdString();
    auto* layer = qobject_cast<tessary::ui::quick::LoopLayerView*>(QmlFixture::find(object.get(), "layer"));
    ASSERT_TRUE(layer);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    const QScreen* screen = shown->screen();
    QProcess compositor;
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "with a compositor" : "without a compositor");
        other.hideShownWindow();
        if (composited) {
            compositor.start(QStringLiteral("xcompmgr"), {});
            ASSERT_TRUE(compositor.waitForStarted()) << "xcompmgr";
            ASSERT_TRUE(waitUntil([&] { return other.compositorRuns(); }, 10000));
        }
        ASSERT_TRUE(waitUntil([&] { return layer->running(); }, 10000)) << "in sight, the pulse breathes";

        // Over its left half only, the rest still shows.
        const QRect place = shown->geometry();
        other.placeShownWindow(0, 0, place.x() + place.width() / 2, screen->geometry().height());
        runFor(1000);
        EXPECT_TRUE(layer->running()) << "half covered";

        other.placeShownWindow(0, 0, screen->geometry().width(), screen->geometry().height());
        EXPECT_TRUE(waitUntil([&] { return !layer->running(); }, 10000)) << "covered, the pulse rests";
        other.hideShownWindow();
        EXPECT_TRUE(waitUntil([&] { return layer->running(); }, 10000)) << "uncovered, it breathes again";
    }
    compositor.terminate();
    compositor.waitForFinished();
}

// An app asked to open while it runs comes to the front: the desk asks the manager to activate the topmost
// window of its processes, and brings up nothing for processes without a window.
TEST_F(OnADesktop, AnAppThatRunsComesToTheFrontByItsProcess)
{
    // The process the other program's window says it belongs to.
    constexpr std::uint32_t program = 424242;
    other.markShownWindowAs(program);
    QQuickWindow mine;
    mine.setGeometry(80, 80, 400, 300);
    mine.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mine));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto [left, top] = other.originOf(std::uint32_t(mine.winId()));
            other.pressAt(left + 200, top + 150);
            other.release();
            return waitUntil([&] { return other.activeWindow() != window; }, 500);
        },
        10000))
        << "this program is in front";

    EXPECT_FALSE(tessary::ui::quick::bringUpWindowOf({int(program) + 1}));
    EXPECT_FALSE(waitUntil([&] { return inFront(); }, 1000));
    EXPECT_TRUE(tessary::ui::quick::bringUpWindowOf({int(program) + 1, int(program)}));
    EXPECT_TRUE(waitUntil([&] { return inFront(); }, 10000))
        << "active " << other.activeWindow() << ", focus " << other.focusWindow() << ", not " << window;
}

// Open on an app whose login item runs with a window of its own: the app's own program starts, and the
// helper's window stays where it is.
TEST_F(OnADesktop, OpenStartsTheAppItselfWhileOnlyItsHelperShowsAWindow)
{
    struct WindowDesk final : tessary::ui::Desk {
        void quit() override {}
        std::vector<platform::URL> openPanel(const tessary::ui::OpenAsk&) override { return {}; }
        std::optional<platform::URL> savePanel(const tessary::ui::SaveAsk&) override { return std::nullopt; }
        tessary::ui::Pasteboard& pasteboard() override { return board; }
        bool showItems(const std::vector<platform::URL>&) override { return false; }
        bool bringUp(const std::vector<int>& processes) override
        {
            return tessary::ui::quick::bringUpWindowOf(processes);
        }
        tessary::ui::RecordingPasteboard board;
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path bundle = std::filesystem::path(folder.path().toStdString()) / "Quill.app";
    const auto program = bundle / "Contents/MacOS/Quill";
    const auto started = bundle / "started";
    const auto helper = bundle / "Contents/Library/LoginItems/QuillHelper.app/Contents/MacOS/QuillHelper";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::create_directories(helper.parent_path());
    std::ofstream(bundle / "Contents/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleExecutable"
           "</key><string>Quill</string></dict></plist>\n";
    std::ofstream(program) << "#!/bin/sh\n: >'" << started.string() << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::filesystem::copy_file("/bin/sleep", helper);
    QProcess helperRun;
    helperRun.start(QString::fromStdString(helper.string()), {QStringLiteral("600")});
    ASSERT_TRUE(helperRun.waitForStarted());
    other.markShownWindowAs(static_cast<std::uint32_t>(helperRun.processId()));
    QQuickWindow mine;
    mine.setGeometry(80, 80, 400, 300);
    mine.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mine));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto [left, top] = other.originOf(std::uint32_t(mine.winId()));
            other.pressAt(left + 200, top + 150);
            other.release();
            return waitUntil([&] { return other.activeWindow() != window; }, 500);
        },
        10000))
        << "this program is in front";

    tessary::ui::Desk::install(std::make_shared<WindowDesk>());
    EXPECT_TRUE(tessary::ui::Opener(std::nullopt).open(platform::URL::fileURL(bundle.string())));
    tessary::ui::Desk::install(nullptr);
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(started); }, 10000)) << "Quill's own program ran";
    EXPECT_FALSE(waitUntil([&] { return inFront(); }, 1000)) << "the helper's window came up";
    helperRun.kill();
    helperRun.waitForFinished();
}

// Under a compositor, what covers the window is worked out from the windows above it: a window over the
// whole screen that draws only a small square (a shaped window, as a screen magnifier's or a desktop
// pet's) hides nothing, and its shape, stacking and opacity are followed as they change.
TEST_F(OnADesktop, UnderACompositorALoopRestsOnlyWhileWhatAWindowDrawsCoversItsWindow)
{
    QmlFixture fixture;
    std::unique_ptr<QObject> object =
        fixture.make("import QtQuick\nimport TessaryUI\nWindow { width: 200; height: 150; visible: true\n"
                     "PulseDot { anchors.centerIn: parent; size: 8 } }");
    auto* shown = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(shown) << fixture.errors.toStdString();
    auto* layer = qobject_cast<tessary::ui::quick::LoopLayerView*>(QmlFixture::find(object.get(), "layer"));
    ASSERT_TRUE(layer);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    other.hideShownWindow();
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted()) << "xcompmgr";
    ASSERT_TRUE(waitUntil([&] { return other.compositorRuns(); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return layer->running(); }, 10000)) << "in sight, the pulse breathes";

    const QRect screen = shown->screen()->geometry();
    const std::array<int, 4> square = {0, 0, 4, 4};
    const std::array<int, 4> whole = {0, 0, screen.width(), screen.height()};
    other.coverScreen(true, square);
    runFor(1000);
    EXPECT_TRUE(layer->running()) << "under a window shaped to a square of 4 by 4";

    other.shapeCover(whole);
    EXPECT_TRUE(waitUntil([&] { return !layer->running(); }, 10000)) << "shaped to the whole screen";
    other.shapeCover(square);
    EXPECT_TRUE(waitUntil([&] { return layer->running(); }, 10000)) << "shaped to the square again";
    other.shapeCover(std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return !layer->running(); }, 10000)) << "its shape taken away";

    other.stackCover(false);
    EXPECT_TRUE(waitUntil([&] { return layer->running(); }, 10000)) << "put below every other window";
    other.stackCover(true);
    EXPECT_TRUE(waitUntil([&] { return !layer->running(); }, 10000)) << "on top again";
    other.blendCover(true);
    EXPECT_TRUE(waitUntil([&] { return layer->running(); }, 10000)) << "blended with what lies below";
    other.blendCover(false);
    EXPECT_TRUE(waitUntil([&] { return !layer->running(); }, 10000)) << "drawn whole again";
    other.coverScreen(false);
    EXPECT_TRUE(waitUntil([&] { return layer->running(); }, 10000)) << "gone";
    compositor.terminate();
    compositor.waitForFinished();
}

// The manager that carries a move holds the pointer until the button is let go, so the window never
// hears of the release: the press it heard last must hold neither the next click nor the manager. Each
// drag at its own pace: let go at once, before the manager has taken the pointer; let go while the
// manager moves the window; let go after a long move.
TEST_F(OnADesktop, AGlassWindowDraggedByItsBackgroundTakesTheNextClickOnItsCloseControl)
{
    struct Pace {
        const char* what;
        int pause;
        int hold;
    };
    for (const Pace& pace : {Pace{"let go at once", 0, 0}, Pace{"let go while it moves", 20, 0},
                             Pace{"let go after a long move", 100, 300}}) {
        SCOPED_TRACE(pace.what);
        QmlFixture fixture;
        std::unique_ptr<QObject> object = fixture.make(glassWindowQml);
        auto* glass = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(glass) << fixture.errors.toStdString();
        QMetaObject::invokeMethod(object.get(), "open", Q_ARG(QVariant, QStringLiteral("Dragged")));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(glass));
        const auto id = std::uint32_t(glass->winId());
        ASSERT_TRUE(waitUntil([&] { return other.frameExtents(id).has_value(); }, 10000)) << "managed";
        // Where a point of the window lies on the screen as the server has it: the window hears where
        // it went only once a move has ended.
        const auto onScreen = [&](QPoint point) {
            const auto [left, top] = other.originOf(id);
            return QPoint(left, top) + point;
        };
        const QPoint from = onScreen(QPoint(glass->width() / 2, glass->height() / 2));
        other.pressAt(from.x(), from.y());
        for (int step = 1; step <= 10; ++step) {
            other.moveTo(from.x() + 4 * step, from.y() + 3 * step);
            runFor(pace.pause);
        }
        runFor(pace.hold);
        other.release();
        ASSERT_TRUE(waitUntil([&] { return other.pointerFree(); }, 10000)) << "the manager let go";
        runFor(200);

        const QPoint close = onScreen(centreOf(inWindow(glass, "close")));
        other.pressAt(close.x(), close.y());
        other.release();
        EXPECT_TRUE(waitUntil([&] { return !glass->isVisible(); }, 5000)) << "the first click closes it";
        EXPECT_EQ(object->property("closings").toInt(), 1);
    }
}
