// The kit's extra windows as real windows: the glass window's content, closing and fitting, the
// menu-bar panel under a status item, and the area selector's panels, with real keys and clicks.
#include "EventLoopWait.h"
#include "OtherXClient.h"
#include "QmlFixture.h"

#include "TessaryUI/quick/AreaSelector/AreaSelectorItem.h"
#include "TessaryUI/quick/AreaSelector/SelectionView.h"
#include "TessaryUI/quick/Glue/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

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
