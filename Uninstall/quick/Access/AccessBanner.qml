import QtQuick
import TessaryUI
import Uninstall

// The line that says Full Disk Access is off, with Turn On; empty, and taking no room, while it is on.
Item {
    id: banner

    required property Access access
    property real radius: 0
    readonly property bool off: banner.access !== null && !banner.access.monitor.granted

    implicitWidth: row.implicitWidth + 24
    implicitHeight: banner.off ? row.implicitHeight + 24 : 0
    height: implicitHeight
    visible: banner.off

    Rectangle {
        anchors.fill: parent
        radius: banner.radius
        color: Qt.alpha(Environment.accentTop, 0.07)
    }

    Item {
        id: row

        x: 12
        y: 12
        width: banner.width - 24
        implicitWidth: symbol.width + 8 + 4 + turnOn.implicitWidth + 160
        implicitHeight: Math.max(symbol.height + 2, line.implicitHeight, turnOn.implicitHeight)
        height: implicitHeight

        SymbolImage {
            id: symbol

            y: 2
            name: "eye.slash"
            pointSize: 12
            weight: Font.DemiBold
            color: Environment.accentInk
            Accessible.ignored: true
        }
        Text {
            id: line

            objectName: "offLine"
            anchors.left: symbol.right
            anchors.leftMargin: 8
            width: turnOn.x - 4 - x
            text: banner.off ? banner.access.offLine : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: WindowFonts.captionText
            color: Environment.ink.secondary
        }
        PillButton {
            id: turnOn

            objectName: "turnOn"
            anchors.right: parent.right
            text: banner.off ? banner.access.turnOnTitle : ""
            onClicked: banner.access.monitor.open()
        }
    }
}
