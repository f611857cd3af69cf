import QtQuick
import TessaryUI

// A settings row that switches one setting: the title and detail on the leading side, a glow switch on
// the trailing side, 12 points above and below. The owner holds the value: a click anywhere on the
// row, Space on the focused switch or the screen reader's toggle asks for the other value by
// `toggled(on)`, and the switch shows `isOn` as the owner then has it.
Item {
    id: root

    property string title
    property var detail
    property bool isOn: false

    signal toggled(bool on)

    SettingsCardStyle {
        id: style
    }

    width: parent ? parent.width : implicitWidth
    implicitWidth: rowTitle.implicitWidth + style.look.rowSpacing + glow.implicitWidth
    implicitHeight: Math.max(rowTitle.implicitHeight, glow.implicitHeight) + 2 * style.look.rowPaddingY

    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        onClicked: glow.flip()
    }

    RowTitle {
        id: rowTitle
        anchors.left: parent.left
        anchors.right: glow.left
        anchors.rightMargin: style.look.rowSpacing
        anchors.verticalCenter: parent.verticalCenter
        title: root.title
        detail: root.detail
    }

    GlowSwitch {
        id: glow
        objectName: "switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        labelsHidden: true
        enabled: root.enabled
        checked: root.isOn
        Accessible.name: root.title
        onToggled: {
            root.toggled(glow.checked)
            // The switch flipped itself; it shows the owner's value again, whatever the owner did.
            glow.checked = Qt.binding(() => root.isOn)
        }
    }
}
