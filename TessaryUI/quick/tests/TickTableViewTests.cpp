/*
 * Drives a tick table in a real window and checks how its model, its cells and its scroller
 * respond. `TableScene` builds the page from a rows expression and extra table options, then finds
 * the table, its model and the list view that shows the rows. The tests change table properties or
 * send key, mouse and wheel events, and read the result from the visible cells, the scroll
 * position and the lists the page keeps. Several tests count model resets, because replacing rows
 * should refill existing cells unless a height has changed.
 */
#include "EventLoopWait.h"
#include "QmlFixture.h"

#include "TessaryUI/quick/TickTable/TickTableCellItem.h"
#include "TessaryUI/quick/TickTable/TickTableModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using tessary::ui::quick::TickTableCellItem;
using tessary::ui::quick::TickTableModel;

namespace {

/// A shown window 300 by 200 with a tick table of fixed 20-point rows (unless `options` says otherwise)
/// filling it, drawing "plain" rows as text and "folder" rows as a rectangle. The page keeps what the
/// table reported in `ticked` and `opened`.
struct TableScene {
    // Declared before `root`, so the fixture outlives the objects made through it. The plain
    // pointers below belong to the tree under `root` and are not deleted here.
    QmlFixture qml;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QQuickItem* table = nullptr;
    TickTableModel* model = nullptr;
    QQuickItem* list = nullptr;

    // `options` is pasted into the table's QML as it stands. Passing "rowHeight: undefined" makes
    // the table take each row's own `height`.
    explicit TableScene(const QByteArray& rows, const QByteArray& options = "rowHeight: 20")
    {
        // The handlers assign a new array made by `concat`, so the page's property itself changes
        // with each report. The text reads `parent.parent.rowId` because the cell puts its content
        // in an inner item, which makes the cell the second parent up.
        root = qml.make("import QtQuick\nimport Qt.labs.qmlmodels\nimport TessaryUI\n"
                        "Window { width: 300; height: 200; visible: true\n"
                        "property var ticked: []\nproperty var opened: []\n"
                        "TickTable { objectName: \"table\"; anchors.fill: parent; focus: true\n" +
                        options + "\nrows: " + rows +
                        "\n"
                        "onTick: (id) => ticked = ticked.concat([id])\n"
                        "onOpen: (id) => opened = opened.concat([id])\n"
                        "DelegateChoice { roleValue: \"plain\"; TickTableCell { objectName: \"plain\"\n"
                        "  Text { anchors.fill: parent; text: parent.parent.rowId } } }\n"
                        "DelegateChoice { roleValue: \"folder\"; TickTableCell { objectName: \"folder\"\n"
                        "  Rectangle { anchors.fill: parent; color: \"tan\" } } }\n"
                        "} }");
        window = qobject_cast<QQuickWindow*>(root.get());
        // If the page failed to build, `list` stays null; the tests assert on it first and print
        // the fixture's errors.
        if (!window)
            return;
        waitUntil([this] { return window->isExposed(); });
        table = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), QStringLiteral("table")));
        model = table ? table->findChild<TickTableModel*>() : nullptr;
        list = model ? model->view() : nullptr;
        table->forceActiveFocus();
    }

    /// The cells that show a row, by row.
    std::map<int, TickTableCellItem*> cells() const
    {
        std::map<int, TickTableCellItem*> shown;
        // The rows are children of the list's content item, not of the list. Cells kept for reuse
        // stay there too but hidden, so the visibility check is what limits the map to rows on
        // show.
        auto* content = list->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* child : content->childItems())
            if (auto* cell = qobject_cast<TickTableCellItem*>(child); cell && cell->isVisible())
                shown[cell->property("index").toInt()] = cell;
        return shown;
    }
    QVariant shows(int row) const
    {
        const auto all = cells();
        const auto found = all.find(row);
        // A row without a visible cell gives an invalid variant, which differs from any id, so a
        // comparison fails without a lookup error.
        return found == all.end() ? QVariant() : found->second->property("rowId");
    }
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event is delivered before `sendEvent` returns, so its accepted flag tells whether
        // the scene used the key or left it to others. No release follows.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(window, &event);
        return event.isAccepted();
    }
    void click(QPointF at, bool twice = false)
    {
        // Stamped with the time now: the mouse keeps the time of the last press it saw, which another
        // window's clicks may have set, and a release stamped before its press is no click.
        const auto now = static_cast<ulong>(QDateTime::currentMSecsSinceEpoch());
        // A double click is sent as two full press and release pairs with the same time stamp, so
        // no delay between them can make them count as separate clicks.
        for (int time = 0; time < (twice ? 2 : 1); ++time) {
            QMouseEvent down(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            down.setTimestamp(now);
            QCoreApplication::sendEvent(window, &down);
            QMouseEvent up(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
            up.setTimestamp(now);
            QCoreApplication::sendEvent(window, &up);
        }
        // Lets work queued by the click finish before the caller checks its effect.
        QCoreApplication::processEvents();
    }
    QVariant page(const char* name) const { return root->property(name); }
};

/// `count` plain rows with ids "r0", "r1"...
QByteArray plainRows(int count, const char* prefix = "r")
{
    // The result is a script expression, not data: a count of 3 gives rows r0, r1 and r2 once the
    // page evaluates it.
    return QByteArray("Array.from({length: ") + QByteArray::number(count) + "}, (_, i) => ({id: \"" + prefix +
           "\" + i, kind: \"plain\", height: 20}))";
}

} // namespace

TEST(TickTableView, RecyclesCellsByKindAndShowsTheNewRowAtOnce)
{
    TableScene scene(plainRows(1000));
    ASSERT_TRUE(scene.list) << scene.qml.errors.toStdString();
    EXPECT_EQ(scene.table->property("count").toInt(), 1000);
    ASSERT_TRUE(waitUntil([&] { return scene.shows(0) == QVariant("r0"); }));
    EXPECT_EQ(scene.shows(9), QVariant("r9"));
    EXPECT_EQ(scene.cells().begin()->second->height(), 20);
    EXPECT_EQ(scene.cells().begin()->second->width(), 300);

    // Collects the cells ever seen, hidden ones included, so its growth shows how many were
    // created during the scrolling.
    std::set<QObject*> made;
    auto note = [&] {
        auto* content = scene.list->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* child : content->childItems())
            if (qobject_cast<TickTableCellItem*>(child))
                made.insert(child);
    };
    note();
    const std::size_t first = made.size();
    // Each step moves 50 rows, or 1000 points, while the window shows 200. No row in view survives
    // a step, so without reuse the 19 steps would need new cells each time.
    for (int row = 50; row < 1000; row += 50) {
        scene.list->setProperty("contentY", row * 20);
        QCoreApplication::processEvents();
        note();
        // Checked after a single pass of the event loop: a reused cell must already carry the new
        // row's id and not the old one.
        ASSERT_EQ(scene.shows(row), QVariant(QStringLiteral("r%1").arg(row))) << row;
    }
    EXPECT_LE(made.size(), first + 12) << "cells are recycled, not made for every row";
    int showing = 0;
    for (QObject* cell : made)
        showing += qobject_cast<QQuickItem*>(cell)->isVisible();
    EXPECT_EQ(showing, static_cast<int>(scene.cells().size())) << "cells waiting for reuse are hidden";
    // 10 rows in view, 320 / 20 = 16 in the buffer and 2 to spare make 28.
    EXPECT_LE(showing, 10 + 320 / 20 + 2) << "the rows in view and in the cache buffer";
}

TEST(TickTableView, RefillsTheCellsItHasWhenTheRowsChangeInPlace)
{
    TableScene scene(plainRows(30));
    ASSERT_TRUE(scene.list) << scene.qml.errors.toStdString();
    ASSERT_TRUE(waitUntil([&] { return scene.shows(2) == QVariant("r2"); }));
    int resets = 0, removed = 0;
    QObject::connect(scene.model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(scene.model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    // Kept to compare identity later: the same pointer at row 2 means the cell was refilled, not
    // replaced.
    TickTableCellItem* cell = scene.cells().at(2);

    // The checks come straight after the property is set, with no event loop in between, so the
    // refill has to happen within the call.
    scene.table->setProperty("revision", 4);
    EXPECT_EQ(cell->property("revision").toInt(), 4) << "refilled with the new revision";
    EXPECT_EQ(scene.cells().at(2), cell);

    // Fewer rows with other ids: one row-count notice, the cells that remain refilled, no reload.
    QVariantList fewer;
    for (int row = 0; row < 5; ++row)
        fewer.push_back(QVariantMap{{"id", QStringLiteral("s%1").arg(row)}, {"kind", "plain"}, {"height", 20}});
    scene.table->setProperty("rows", fewer);
    QCoreApplication::processEvents();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(scene.table->property("count").toInt(), 5);
    EXPECT_EQ(scene.cells().at(2), cell) << "the same cell";
    EXPECT_EQ(scene.shows(2), QVariant("s2"));

    // A row that turns into a folder in place keeps its plain cell, refilled with the new row.
    fewer[2] = QVariantMap{{"id", "f2"}, {"kind", "folder"}, {"height", 20}};
    scene.table->setProperty("rows", fewer);
    EXPECT_EQ(scene.cells().at(2), cell);
    EXPECT_EQ(cell->property("kind").toString(), "plain");
    EXPECT_EQ(scene.shows(2), QVariant("f2"));
    EXPECT_EQ(resets, 0);
}

TEST(TickTableView, VaryingHeightsReloadWhenAHeightChanges)
{
    TableScene scene(R"([{id: "a", kind: "plain", height: 20}, {id: "b", kind: "folder", height: 44}])",
                     "rowHeight: undefined");
    ASSERT_TRUE(scene.list) << scene.qml.errors.toStdString();
    // The two rows take 20 + 44 = 64 of the 200 points, so both have a cell at once.
    ASSERT_TRUE(waitUntil([&] { return scene.cells().size() == 2; }));
    EXPECT_EQ(scene.cells().at(1)->height(), 44);
    EXPECT_EQ(scene.cells().at(1)->objectName(), "folder") << "each kind its own cell";
    int resets = 0;
    QObject::connect(scene.model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    // Ids alone change here. The list's layout stays valid, so refilling is enough and a reset
    // would be wasted work.
    scene.table->setProperty("rows", QVariantList{QVariantMap{{"id", "x"}, {"kind", "plain"}, {"height", 20}},
                                                  QVariantMap{{"id", "y"}, {"kind", "folder"}, {"height", 44}}});
    EXPECT_EQ(resets, 0) << "new ids of the same heights and kinds";
    EXPECT_EQ(scene.shows(1), QVariant("y"));

    // Row 1 grows from 44 to 60, which moves whatever follows it, so the model resets once. The
    // cells are made anew after that, hence the wait below.
    scene.table->setProperty("rows", QVariantList{QVariantMap{{"id", "x"}, {"kind", "plain"}, {"height", 20}},
                                                  QVariantMap{{"id", "y"}, {"kind", "folder"}, {"height", 60}}});
    EXPECT_EQ(resets, 1);
    ASSERT_TRUE(waitUntil([&] { return scene.cells().size() == 2 && scene.cells().at(1)->height() == 60; }));
}

TEST(TickTableView, KeysMoveTheHighlightTickAndOpen)
{
    TableScene scene(plainRows(100));
    ASSERT_TRUE(scene.list) << scene.qml.errors.toStdString();
    ASSERT_TRUE(scene.table->hasActiveFocus());
    // With nothing chosen yet, Down starts at the first row. The next Down has Shift held and
    // still moves by one.
    EXPECT_TRUE(scene.press(Qt::Key_Down));
    EXPECT_EQ(scene.table->property("chosen"), QVariant("r0"));
    EXPECT_EQ(scene.model->selectedRow(), 0);
    EXPECT_TRUE(scene.press(Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_EQ(scene.table->property("chosen"), QVariant("r1"));
    // Space reports a tick; Return and the keypad's Enter both report an open, which is why r1
    // appears twice in `opened`. The keypad modifier must not make Enter look like a key
    // combination.
    EXPECT_TRUE(scene.press(Qt::Key_Space));
    EXPECT_TRUE(scene.press(Qt::Key_Return));
    EXPECT_TRUE(scene.press(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(scene.page("ticked").toStringList(), QStringList{"r1"});
    EXPECT_EQ(scene.page("opened").toStringList(), (QStringList{"r1", "r1"}));
    // Keys the table has no use for must come back unaccepted and leave the choice alone, so that
    // the window can handle them.
    EXPECT_FALSE(scene.press(Qt::Key_Down, Qt::ControlModifier)) << "Command-Down is the window's";
    EXPECT_FALSE(scene.press(Qt::Key_A));
    EXPECT_EQ(scene.table->property("chosen"), QVariant("r1"));

    // The owner's choice highlights without scrolling; moving on from it scrolls it into view.
    scene.table->setProperty("chosen", "r60");
    EXPECT_EQ(scene.model->selectedRow(), 60);
    EXPECT_EQ(scene.list->property("contentY").toDouble(), 0);
    EXPECT_TRUE(scene.press(Qt::Key_Down));
    EXPECT_EQ(scene.table->property("chosen"), QVariant("r61"));
    // Row 61 begins at 61 * 20 = 1220. In a view 200 high, any position up to 1020 would leave it
    // entirely below the bottom edge.
    EXPECT_GT(scene.list->property("contentY").toDouble(), 61 * 20 - 200);
    ASSERT_TRUE(waitUntil([&] { return scene.cells().count(61) == 1; }));
    EXPECT_TRUE(scene.cells().at(61)->property("highlighted").toBool());

    scene.table->setProperty("chosen", "not a row");
    // An id that matches no row gives -1, so no row is highlighted, but the table does not
    // overwrite the value.
    EXPECT_EQ(scene.model->selectedRow(), -1);
    EXPECT_EQ(scene.table->property("chosen"), QVariant("not a row")) << "left as its owner set it";
}

TEST(TickTableView, ClicksHighlightAndDoubleClicksOpen)
{
    TableScene scene(plainRows(5));
    ASSERT_TRUE(scene.list) << scene.qml.errors.toStdString();
    ASSERT_TRUE(waitUntil([&] { return scene.cells().size() == 5; }));
    // Aims at the middle of a row: for row 3, y is 3 * 20 + 10 = 70.
    scene.click({50, 3 * 20 + 10});
    EXPECT_EQ(scene.table->property("chosen"), QVariant("r3"));
    scene.click({50, 1 * 20 + 10}, true);
    EXPECT_EQ(scene.table->property("chosen"), QVariant("r1"));
    EXPECT_EQ(scene.page("opened").toStringList(), QStringList{"r1"});
    // Five rows end at y = 100, so 180 is inside the table but under its last row.
    scene.click({50, 180});
    EXPECT_TRUE(scene.table->property("chosen").isNull()) << "a click below the rows clears the choice";

    // Turning `selects` off stops clicks from choosing. The choice was already cleared above, so
    // it has to stay null, while `opened` gains r0 after the earlier r1.
    scene.table->setProperty("selects", false);
    scene.click({50, 10});
    EXPECT_TRUE(scene.table->property("chosen").isNull());
    scene.click({50, 10}, true);
    EXPECT_EQ(scene.page("opened").toStringList(), (QStringList{"r1", "r0"})) << "a double-click still opens";
}

TEST(TickTableView, ScrollsToARequestedRowOncePerId)
{
    TableScene scene(plainRows(500), "rowHeight: 20; scrollTo: \"r300\"");
    ASSERT_TRUE(scene.list) << scene.qml.errors.toStdString();
    // The request was part of the page when it was built, so the scroll has already happened. Row
    // 300 begins at 6000, and a position from 5800 to 6000 keeps that point within the view or at
    // its edge.
    const double at = scene.list->property("contentY").toDouble();
    EXPECT_GE(at, 300 * 20 - 200);
    EXPECT_LE(at, 300 * 20);
    // Scrolls away by hand, then causes a refill. If the request were carried out again on each
    // refill, the reader would be pulled back to row 300.
    scene.list->setProperty("contentY", 0);
    scene.table->setProperty("revision", 1);
    EXPECT_EQ(scene.list->property("contentY").toDouble(), 0) << "the same request again does nothing";
    // Two new ids in direct succession: the later one decides, so the position must be at least
    // 9000 - 200 = 8800.
    scene.table->setProperty("scrollTo", "r10");
    scene.table->setProperty("scrollTo", "r450");
    EXPECT_GE(scene.list->property("contentY").toDouble(), 450 * 20 - 200);
}

TEST(TickTableView, AReloadKeepsThePlaceAndCellsFollowTheWidth)
{
    // Heights cycle through 20, 21 and 22, which makes 300 rows 6300 points long, so the position
    // 2000 used below is well inside the list.
    TableScene scene("Array.from({length: 300}, (_, i) => ({id: \"r\" + i, kind: \"plain\", height: 20 + i % 3}))",
                     "rowHeight: undefined");
    ASSERT_TRUE(scene.list) << scene.qml.errors.toStdString();
    scene.list->setProperty("contentY", 2000);
    QCoreApplication::processEvents();
    const double at = scene.list->property("contentY").toDouble();
    ASSERT_EQ(at, 2000);
    int resets = 0;
    QObject::connect(scene.model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QVariantList taller = scene.table->property("rows").toList();
    QVariantMap last = taller.back().toMap();
    // Only the last row changes, from 22 to 90. That forces a reset, yet nothing above or in the
    // view moves, so the old position is still the right one.
    last["height"] = 90;
    taller.back() = last;
    scene.table->setProperty("rows", taller);
    QCoreApplication::processEvents();
    ASSERT_EQ(resets, 1);
    EXPECT_EQ(scene.list->property("contentY").toDouble(), at) << "the rows in view stay in view";

    scene.window->setWidth(180);
    ASSERT_TRUE(waitUntil([&] { return scene.table->width() == 180; }));
    for (const auto& [row, cell] : scene.cells()) {
        EXPECT_EQ(cell->width(), 180) << row;
        // The cell's first child is the inner item that holds the content; it has to be resized
        // along with the cell.
        EXPECT_EQ(cell->childItems().front()->width(), 180) << "the content covers the cell";
    }
}

// While the rows move, the overlay scroller shows a handle at the right edge whose length is the
// shown part of the list; at rest it fades out.
TEST(TickTableView, TheScrollerShowsWhereTheListIsWhileItMoves)
{
    TableScene scene(plainRows(100));
    ASSERT_TRUE(scene.list) << scene.qml.errors.toStdString();
    auto* scroller = qobject_cast<QQuickItem*>(QmlFixture::find(scene.root.get(), QStringLiteral("scroller")));
    ASSERT_TRUE(scroller);
    auto* handle = scroller->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(handle);

    const QPointF middle(150, 100);
    // A wheel notch is 120 units in Qt, so this is six notches downwards, sent over the middle of
    // the list.
    QWheelEvent wheel(middle, scene.window->mapToGlobal(middle), {}, QPoint(0, -120 * 6), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scene.window, &wheel);
    ASSERT_TRUE(waitUntil([&] { return scroller->property("active").toBool() && handle->opacity() == 1; }));
    // Read once and used for the handle below. No events are processed in between, so the list
    // can't move on while its position and the handle's are compared.
    const double contentY = scene.list->property("contentY").toDouble();
    EXPECT_GT(contentY, 0);
    // The list can scroll to 2000 - 200 = 1800 at most; stopping short of that keeps the handle
    // off the end of its track.
    EXPECT_LT(contentY, 1800) << "mid-list";

    // 200 of the 2000 points show: a tenth of the track inside the scroller's padding of 2.
    EXPECT_GT(scroller->width(), 0);
    EXPECT_EQ(scroller->height(), 200);
    EXPECT_NEAR(scroller->x() + scroller->width(), 300, 0.5) << "at the right edge";
    EXPECT_NEAR(handle->height(), 196 * 0.1, 0.5);
    EXPECT_EQ(handle->width(), 6);
    // The handle's offset is the same share of the track as `contentY` is of the whole list: at
    // 500 it would be 2 + 196 * 0.25 = 51.
    EXPECT_NEAR(handle->y(), 2 + 196 * contentY / 2000, 0.5);

    EXPECT_TRUE(waitUntil([&] { return handle->opacity() == 0; })) << "gone at rest";
}
