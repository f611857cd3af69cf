import QtQuick
import TessaryUI

// Whether a permission's switch is on: a check mark and "Turned on", or a breathing dot and "Waiting for
// the switch". Read as one element.
Row {
    id: root

    property bool granted: false

    spacing: style.look.spacing
    Accessible.role: Accessible.StaticText
    Accessible.name: style.look.text

    PermissionStatusStyle {
        id: style
        granted: root.granted
    }

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.granted
        name: style.look.symbol
        color: style.look.symbolColor
        pointSize: style.look.symbolPointSize
        weight: style.look.symbolWeight
        Accessible.ignored: true
    }
    PulseDot {
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.granted
        size: style.look.dotSize
    }
    Text {
        objectName: "statusText"
        anchors.verticalCenter: parent.verticalCenter
        text: style.look.text
        font: style.look.font
        color: style.look.color
        Accessible.ignored: true
    }
}
