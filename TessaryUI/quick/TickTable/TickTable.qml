import QtQuick
import Qt.labs.qmlmodels
import TessaryUI
import QtQuick.Templates as T

// The kit's table for long lists. The rows ({ id, kind, height }) are drawn by one DelegateChoice per
// kind, each holding a TickTableCell; cells are recycled by kind and refilled in place, and a new list of
// rows reloads the cells only when it has to. `rowHeight` gives every row one height, settled when the
// table is made (none: each row its own); `rowsKey`, when given, alone says whether the rows changed.
// `chosen` is the highlighted row's id, set by its owner and written by the table when the user moves
// the highlight (unless `selects` is false); `scrollTo` is brought into view once per new id. With the
// keyboard focus, Return and keypad Enter open the highlighted row, Space ticks it, and Up and Down move.
FocusScope {
    id: root

    property alias rows: table.rows
    property alias rowHeight: table.rowHeight
    property alias rowsKey: table.rowsKey
    property alias revision: table.revision
    property alias chosen: table.chosen
    property alias selects: table.selects
    property alias scrollTo: table.scrollTo
    readonly property alias count: list.count
    default property alias cells: chooser.choices

    signal tick(var id)
    signal open(var id)

    TickTableModel {
        id: table
        view: list
        onTick: (id) => root.tick(id)
        onOpen: (id) => root.open(id)
        onScrollRequested: (row) => list.positionViewAtIndex(row, ListView.Contain)
    }

    ListView {
        id: list
        readonly property int selectedRow: table.selectedRow

        anchors.fill: parent
        focus: true
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: -1
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        model: table
        delegate: DelegateChooser {
            id: chooser
            role: "kind"
        }

        // An overlay scroller, shown while the rows move.
        T.ScrollBar.vertical: T.ScrollBar {
            objectName: "scroller"
            policy: T.ScrollBar.AsNeeded
            padding: 2
            // The template has no size of its own: the list sets its height, its handle its width.
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            // A handle never shorter than 18 points, however long the list.
            minimumSize: 18 / Math.max(1, height)
            contentItem: Rectangle {
                implicitWidth: 6
                implicitHeight: 6
                radius: 3
                color: root.Environment.ink.tertiary
                // The linter sees only the base types here: the attached view is a ListView of the table, the parent the scroller.
                // qmllint disable type
                opacity: parent.active ? 1 : 0
                // qmllint enable type
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
        }

        Keys.onPressed: (event) => { event.accepted = table.pressKey(event.key, event.modifiers) }

        // The table's own clicks, beside whatever the cells do with them.
        TapHandler {
            function rowAt(point) {
                const inContent = list.contentItem.mapFromItem(target, point)
                return list.indexAt(inContent.x, inContent.y)
            }
            onTapped: (eventPoint) => {
                root.forceActiveFocus()
                table.click(rowAt(eventPoint.position))
            }
            onDoubleTapped: (eventPoint) => table.doubleClick(rowAt(eventPoint.position))
        }
    }
}
