import QtQuick
import TessaryUI

// One row of a TickTable: the drawing of one row kind, given inside a DelegateChoice of that kind. Its
// content covers the whole cell and reads `rowId`, which the table refills in place as its rows change;
// `revision` is the table's revision at the last fill, and `highlighted` whether the row is the chosen one.
TickTableCellItem {
    id: cell

    required property int index
    required property var rowId
    required property string kind
    required property int revision
    required property real rowHeight
    // The linter sees only the base types here: the attached view is a ListView of the table, the parent the scroller.
    // qmllint disable type
    readonly property bool highlighted: ListView.view !== null && ListView.view.selectedRow === index
    // qmllint enable type
    default property alias content: host.data

    width: ListView.view ? ListView.view.width : 0
    height: rowHeight

    Item {
        id: host
        anchors.fill: parent
    }
}
