import QtQuick
import TessaryUI
import Uninstall

// Shown while apps are dragged over the window: a dashed frame in the accent inset 8 points from the
// edges, and in its middle "Drop an app to see its files". Every click and drag goes through it.
Item {
    id: overlay

    property string text

    enabled: false

    DashedOutline {
        anchors.fill: parent
        anchors.margins: 8
        radius: 24
        color: Qt.alpha(Environment.accentTop, 0.8)
        fill: Qt.alpha(Environment.accentTop, 0.06)
        lineWidth: 2
        dash: 8
        gap: 6
    }
    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 32
        height: label.implicitHeight + 16
        radius: height / 2
        color: Environment.surface.card
        border.color: Environment.surface.cardStroke

        Row {
            id: label

            anchors.centerIn: parent
            spacing: 6

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "plus.circle.fill"
                pointSize: 15
                color: Environment.accentInk
                Accessible.ignored: true
            }
            Text {
                objectName: "dropHere"
                anchors.verticalCenter: parent.verticalCenter
                text: overlay.text
                textFormat: Text.PlainText
                font: WindowFonts.cardTitle
                color: Environment.accentInk
            }
        }
    }
}
