import QtQuick
import TessaryUI

// One row of a settings card: the title and detail on the leading side, the control (the children) on
// the trailing side, centred on each other, with 12 points above and below.
Item {
    id: root

    property var title
    property var detail
    default property alias trailing: control.data

    SettingsCardStyle {
        id: style
    }

    width: parent ? parent.width : implicitWidth
    implicitWidth: rowTitle.implicitWidth + style.look.rowSpacing + control.width
    implicitHeight: Math.max(rowTitle.implicitHeight, control.height) + 2 * style.look.rowPaddingY

    RowTitle {
        id: rowTitle
        anchors.left: parent.left
        anchors.right: control.left
        anchors.rightMargin: control.width > 0 ? style.look.rowSpacing : 0
        anchors.verticalCenter: parent.verticalCenter
        title: root.title
        detail: root.detail
    }
    Item {
        id: control
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.x + childrenRect.width
        height: childrenRect.y + childrenRect.height
    }
}
