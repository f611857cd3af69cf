/*
 * Checks the key handling of SelectableList and the BulkBar, AreaSidebar and MenuChip items, using
 * synthetic input in a real window. Each test builds a Page from QML text, stops if it has no root
 * item, then reads results back from items found by objectName. In the list tests a key goes to a
 * focused scope, which offers it to the SelectableList; a key the list refuses climbs to the page
 * and raises passedOn, so a test can tell a key that was taken without effect from one that was
 * ignored. Page waits for exposure and focus in its constructor, because keys sent earlier might
 * not reach the focused item.
 */
#include "EventLoopWait.h"
#include "QmlFixture.h"

#include "TessaryUI/quick/ListPieces/SelectableList.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using tessary::ui::quick::SelectableList;

namespace {

/// A window on screen holding what the QML text makes.
struct Page {
    explicit Page(const QByteArray& body)
    {
        // The imports are added here, so a body starts directly with its root type.
        object = fixture.make("import QtQuick\nimport TessaryUI\n" + body);
        root = qobject_cast<QQuickItem*>(object.get());
        // Root is null when the QML does not load or its outermost object is not an item. The
        // window is then never shown, so a test must assert root before it sends input or looks
        // anything up.
        if (!root)
            return;
        window.resize(480, 360);
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        waitUntil([&] { return window.isExposed() && QGuiApplication::focusWindow() == &window; });
    }
    ~Page()
    {
        // The window is declared last and therefore destroyed first. Taking the item out of it
        // here lets the item leave the scene while both still exist.
        if (root)
            root->setParentItem(nullptr);
    }
    template <typename T = QQuickItem>
    T* find(const char* name) const
    {
        // The cast gives null when the object found is not a T, so asking for the wrong type looks
        // the same as a missing name.
        return qobject_cast<T*>(QmlFixture::find(root, QString::fromLatin1(name)));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&window, static_cast<Qt::Key>(key), modifiers);
    }
    void click(QQuickItem* item)
    {
        // Clicks the middle of the item. The root sits at the origin of the window's content item,
        // so scene coordinates serve as window coordinates.
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    QmlFixture fixture;
    // Declared after fixture so that it is destroyed first, while the QML engine inside the
    // fixture is still alive.
    std::unique_ptr<QObject> object;
    QQuickItem* root = nullptr;
    QQuickWindow window;
};

/// A focused list of rows "1" … "10" whose keys go to a `SelectableList`; keys it leaves reach the page.
QByteArray listPage(const char* settings)
{
    // The settings text is pasted into the SelectableList after its rows, so it can set further
    // properties or declare new ones, but must not set id, objectName or rows again. The page
    // leaves Control and Shift out of passedOn because QTest sends a modifier as a key press of
    // its own; without that, one chord such as Control-A would count more than once.
    return QByteArray(R"(
Item {
    width: 300; height: 200
    property int passedOn: 0
    Keys.onPressed: (event) => { if ([Qt.Key_Control, Qt.Key_Shift].indexOf(event.key) < 0) passedOn++ }
    FocusScope {
        objectName: "list"
        anchors.fill: parent
        focus: true
        SelectableList {
            id: keys
            objectName: "keys"
            rows: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"]
            )") +
           settings + R"(
        }
        Keys.onPressed: (event) => event.accepted = keys.press(event.key, event.modifiers)
    }
}
)";
}

} // namespace

TEST(SelectableListView, ArrowsFollowTheLayoutAndLeaveWhatTheListIgnores)
{
    struct Case {
        const char* settings;
        const char* from;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* current;
        // Whether the key should climb past the list to the page, which is separate from whether
        // the current row moved: Down on the last grid row moves nothing but is still taken.
        bool passedOn;
    };
    // In the grid of 4 columns, Down from 2 lands on 6. From 7 it would reach 11, past the end, so
    // it stops at 10, and from 10 it stays there. Right from 4 wraps to 5 on the next line. A
    // column leaves Left and Right alone and a row leaves Down alone, while Control-Down jumps to
    // the last row.
    const Case cases[] = {
        {"layout: \"grid\"; columns: 4", "2", Qt::Key_Down, {}, "6", false},
        {"layout: \"grid\"; columns: 4", "7", Qt::Key_Down, {}, "10", false},
        {"layout: \"grid\"; columns: 4", "10", Qt::Key_Down, {}, "10", false},
        {"layout: \"grid\"; columns: 4", "4", Qt::Key_Right, {}, "5", false},
        {"layout: \"column\"", "3", Qt::Key_Left, {}, "3", true},
        {"layout: \"column\"", "3", Qt::Key_Right, {}, "3", true},
        {"layout: \"row\"", "3", Qt::Key_Down, {}, "3", true},
        {"layout: \"column\"", "3", Qt::Key_Down, Qt::ControlModifier, "10", false},
    };
    // A new page for each case starts passedOn at 0 and carries no selection over from the case
    // before.
    for (const Case& step : cases) {
        Page page(listPage(step.settings));
        ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
        auto* keys = page.find<SelectableList>("keys");
        // Calls the list directly instead of using the mouse, since the page draws no rows to
        // click. It makes the starting row current.
        keys->click(QString::fromLatin1(step.from));
        page.key(step.key, step.modifiers);
        EXPECT_EQ(keys->current(), QString::fromLatin1(step.current)) << step.settings << " from " << step.from;
        EXPECT_EQ(page.root->property("passedOn").toInt(), step.passedOn ? 1 : 0)
            << step.settings << " from " << step.from;
    }
}

TEST(SelectableListView, CommandShiftUpHighlightsFromTheAnchorToTheFirstRow)
{
    Page page(listPage(""));
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    auto* keys = page.find<SelectableList>("keys");
    // This click also sets the anchor, so the range below runs from 4 back to 1 and row 4 stays in
    // it.
    keys->click("4");
    page.key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(keys->current(), "1");
    EXPECT_EQ(keys->selected(), QStringList({"1", "2", "3", "4"}));

    // The first Escape has four rows to reduce, so the list takes it and passedOn stays 0. The
    // second finds a single row and lets the key through.
    page.key(Qt::Key_Escape);
    EXPECT_EQ(keys->selected(), QStringList({"1"})) << "Escape keeps only the current row";
    EXPECT_EQ(page.root->property("passedOn").toInt(), 0);
    page.key(Qt::Key_Escape);
    EXPECT_EQ(page.root->property("passedOn").toInt(), 1) << "with one row chosen Escape goes on";
}

TEST(SelectableListView, SpaceTicksWhatMayBeTickedAndTheLetterAPassesOn)
{
    // Rows 3 and 4 are barred from ticking; the other eight are allowed.
    Page page(listPage("kind: \"ticks\"; tickable: (row) => row !== \"3\" && row !== \"4\""));
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    auto* keys = page.find<SelectableList>("keys");
    keys->click("3");
    page.key(Qt::Key_Space);
    EXPECT_TRUE(keys->selected().isEmpty()) << "a row that may not be ticked stays unticked";
    EXPECT_EQ(page.root->property("passedOn").toInt(), 0) << "but Space is taken";

    // A row ticked before it was barred can still be unticked.
    keys->click("4", false, true);
    // Without this check the next one would prove nothing, because a row 4 that was never ticked
    // would also leave the selection empty after Space.
    ASSERT_EQ(keys->selected(), QStringList({"4"}));
    page.key(Qt::Key_Space);
    EXPECT_TRUE(keys->selected().isEmpty());

    page.key(Qt::Key_A);
    EXPECT_EQ(page.root->property("passedOn").toInt(), 1) << "a plain A is the window's";
    page.key(Qt::Key_A, Qt::ControlModifier);
    // Ten rows less the barred 3 and 4.
    EXPECT_EQ(keys->selected().size(), 8) << "every row that may be ticked";
    page.key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(keys->selected().isEmpty());
    page.key(Qt::Key_Escape);
    // The count runs on from the plain A above: 1 for that key and 1 for this Escape. The two
    // Control-A chords added nothing, so the list took them.
    EXPECT_EQ(page.root->property("passedOn").toInt(), 2) << "Escape never unticks";
}

TEST(SelectableListView, ReturnDeleteAndSpaceGoToTheOwnerOnlyWhenItTakesThem)
{
    // The settings declare heard on the list itself, and both actions append to it, so one
    // property records which action ran and in what order.
    Page page(listPage("property var heard: []\n"
                       "returnAction: () => heard = heard.concat([\"return\"])\n"
                       "deleteAction: () => heard = heard.concat([\"delete\"])"));
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    auto* keys = page.find<SelectableList>("keys");
    page.key(Qt::Key_Return);
    page.key(Qt::Key_Enter);
    page.key(Qt::Key_Backspace);
    page.key(Qt::Key_Delete);
    // Return and Enter share one action, as do Backspace and Delete, hence two entries of each.
    EXPECT_EQ(keys->property("heard").toStringList(), QStringList({"return", "return", "delete", "delete"}));
    EXPECT_EQ(page.root->property("passedOn").toInt(), 0);
    page.key(Qt::Key_Space);
    EXPECT_EQ(page.root->property("passedOn").toInt(), 1) << "no Space action in a highlight list";
}

TEST(BulkBarView, CountsTicksAndTitlesItsButtons)
{
    Page page(R"(BulkBar {
        property int ticks: 0
        property int unticks: 0
        ticked: 3; total: 10; untick: "shown"
        tickAllShown: () => ticks++
        untickAll: () => unticks++
    })");
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    QQuickItem* line = page.find("line");
    QQuickItem* tickAll = page.find("tickAllShown");
    QQuickItem* untick = page.find("untickAll");
    ASSERT_TRUE(line && tickAll && untick);
    EXPECT_EQ(line->property("text").toString(), "3 of 10 ticked");
    // The text is inset while the tick button stands before it. The last check of this test sees
    // the inset fall to 0 once that button is hidden.
    EXPECT_EQ(line->property("leftPadding").toDouble(), 4) << "off the Tick All Shown button";
    EXPECT_EQ(tickAll->property("text").toString(), "Tick All Shown");
    EXPECT_EQ(untick->property("text").toString(), "Untick All Shown");
    EXPECT_TRUE(untick->isEnabled());
    page.click(tickAll);
    page.click(untick);
    EXPECT_EQ(page.root->property("ticks").toInt(), 1);
    EXPECT_EQ(page.root->property("unticks").toInt(), 1);

    page.root->setProperty("size", "1.2 MB");
    EXPECT_EQ(line->property("text").toString(), "3 of 10 ticked, 1.2 MB");
    page.root->setProperty("ticked", 0);
    EXPECT_FALSE(untick->isEnabled()) << "nothing to untick";
    page.root->setProperty("untick", "all");
    EXPECT_EQ(untick->property("text").toString(), "Untick All");
    // An invalid QVariant clears the callback, and the bar hides a button that has no action to
    // run.
    page.root->setProperty("tickAllShown", QVariant());
    EXPECT_FALSE(tickAll->isVisible());
    EXPECT_EQ(line->property("leftPadding").toDouble(), 0);
}

TEST(BulkBarView, SelectedShowsTheLineAndThreeActions)
{
    // Five actions are offered so that the limit of three shown is really reached.
    Page page(R"(BulkBar {
        selected: 2
        untickAll: () => {}
        actions: [1, 2, 3, 4, 5].map((n) => ({ title: "Action " + n, run: () => {} }))
    })");
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    EXPECT_EQ(page.find("line")->property("text").toString(), "2 selected");
    EXPECT_FALSE(page.find("untickAll")->isVisible());
    EXPECT_EQ(page.root->property("shownActions").toList().size(), 3);
}

namespace {

// The four areas cover the forms busy can take: a share, "unknown", a share of 0, and absent. The
// counts are likewise above zero, zero or absent.
const QByteArray sidebarPage = R"(AreaSidebar {
    height: 340
    selection: "apps"
    areas: [
        { id: "apps", title: "Apps", symbol: "tray", busy: 0.456, count: 2, countSpoken: "2 apps", bumps: 0 },
        { id: "left", title: "Leftovers", symbol: "trash", busy: "unknown", count: 0, countSpoken: "none", bumps: 0 },
        { id: "ext", title: "Extensions", symbol: "puzzlepiece.extension", busy: 0, bumps: 0 },
        { id: "log", title: "Log", symbol: "clock.arrow.circlepath", bumps: 0 },
    ]
})";

} // namespace

TEST(AreaSidebarView, ReadsEachTileAndDrawsItsProgress)
{
    Page page(sidebarPage);
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    struct Case {
        const char* tile;
        const char* name;
        const char* value;
        bool selected;
    };
    // A share of 0.456 is read as 46%, followed by the spoken count. The spoken "none" of tile1 is
    // dropped because its count is 0. A busy of 0 still reads "0% done", while an area without
    // busy has an empty value.
    const Case cases[] = {
        {"tile0", "Apps", "46% done, 2 apps", true},
        {"tile1", "Leftovers", "In progress", false},
        {"tile2", "Extensions", "0% done", false},
        {"tile3", "Log", "", false},
    };
    for (const Case& step : cases) {
        QQuickItem* tile = page.find(step.tile);
        ASSERT_TRUE(tile) << step.tile;
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(tile);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text(QAccessible::Name), step.name);
        EXPECT_EQ(tile->property("value").toString(), step.value) << step.tile;
        EXPECT_EQ(read->state().selected, step.selected) << step.tile;
    }
    // Looks inside one tile, because the tiles repeat the same object names for their parts.
    const auto fillOf = [&](const char* tile) {
        return qobject_cast<QQuickItem*>(QmlFixture::find(page.find(tile), "progressFill"));
    };
    EXPECT_EQ(fillOf("tile2")->width(), 3) << "a stub at 0";
    EXPECT_FALSE(fillOf("tile1")->isVisible()) << "dashes for a share that cannot be told";
    EXPECT_FALSE(qobject_cast<QQuickItem*>(QmlFixture::find(page.find("tile3"), "progress"))->isVisible());
    EXPECT_FALSE(qobject_cast<QQuickItem*>(QmlFixture::find(page.find("tile1"), "count"))->isVisible())
        << "a count of 0 is not shown";
}

TEST(AreaSidebarView, ClickAndCommandDigitChooseATile)
{
    Page page(sidebarPage);
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    page.click(page.find("tile3"));
    EXPECT_EQ(page.root->property("selection").toString(), "log");
    // Digits count from one, so 2 picks the second area, "left".
    page.key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(page.root->property("selection").toString(), "left");
    page.key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(page.root->property("selection").toString(), "left") << "no tile answers Command-0";
}

TEST(AreaSidebarView, ReportsEachPlatesFrameInItsSpaceOnlyWithBoth)
{
    Page page(R"(Item {
    width: 400; height: 400
    property var frames: ({})
    property int reports: 0
    property bool withSpace: false
    Item { id: space; objectName: "space"; x: 10; y: 5 }
    AreaSidebar {
        objectName: "sidebar"
        x: 30; y: 20; height: 340
        selection: "apps"
        dockSpace: withSpace ? space : null
        tileFrame: (id, rect) => { frames[id] = rect; reports++ }
        areas: [ { id: "apps", title: "Apps", symbol: "tray" }, { id: "log", title: "Log", symbol: "clock.arrow.circlepath" } ]
    }
})");
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    EXPECT_EQ(page.root->property("reports").toInt(), 0) << "no space, no report";

    page.root->setProperty("withSpace", true);
    auto* space = page.find("space");
    // Measures the plate anew on each call, so the same helper gives the right frame after the
    // sidebar has moved.
    const auto expected = [&](const char* tile) {
        auto* plate = qobject_cast<QQuickItem*>(QmlFixture::find(page.find(tile), "plate"));
        return plate->mapRectToItem(space, QRectF(0, 0, plate->width(), plate->height()));
    };
    const auto reported = [&](const char* id) {
        return page.root->property("frames").toMap().value(QString::fromLatin1(id)).toRectF();
    };
    // Nothing waits between setting the space and this check, so the reports have to arrive while
    // the property is being set.
    EXPECT_GT(page.root->property("reports").toInt(), 0);
    EXPECT_EQ(reported("apps"), expected("tile0"));
    EXPECT_EQ(reported("log"), expected("tile1"));
    EXPECT_GT(reported("log").y(), reported("apps").y());

    // Moving the sidebar moves every reported frame with it.
    page.find("sidebar")->setX(70);
    EXPECT_EQ(reported("apps"), expected("tile0"));
    // A check that does not rely on the mapping above: the sidebar at x 70 lies 60 to the right of
    // the space at x 10, and the plate is centred in the sidebar's width.
    EXPECT_EQ(reported("apps").x(), 60 + (page.find("sidebar")->width() - reported("apps").width()) / 2);
}

// The chip names itself and tells its choice to screen readers, a choice not listed too.
TEST(MenuChipView, TellsItsTitleAndChoice)
{
    Page page(R"(MenuChip {
        title: "Show"
        selection: "b"
        sections: [{ title: null, choices: ["a", "b"] }, { title: "T", choices: ["c"] }]
        label: (choice) => choice.toUpperCase()
    })");
    ASSERT_TRUE(page.root) << page.fixture.errors.toStdString();
    EXPECT_EQ(page.find("chipText")->property("text").toString(), "B");
    // "z" is in neither section, so the chip has to pass the selection itself through label
    // instead of looking it up among the choices.
    page.root->setProperty("selection", "z");
    EXPECT_EQ(page.find("chipText")->property("text").toString(), "Z") << "a choice not listed shows its own label";
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(page.root);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(QAccessible::Name), "Show");
    // Qt Quick offers a value only to text and range roles; the chip's choice is its description.
    EXPECT_EQ(read->text(QAccessible::Description), "Z");
}
