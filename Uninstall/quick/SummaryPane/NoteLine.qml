import QtQuick
import TessaryUI
import Uninstall

// A note in a pane: a symbol and a wrapping caption on a lightly tinted rounded rectangle, with
// optional trailing buttons (`trailing`).
Item {
    id: note

    property string symbol
    property string text
    default property alias trailing: trailingRow.data

    implicitWidth: 320
    implicitHeight: Math.max(symbolImage.height, words.implicitHeight, trailingRow.implicitHeight) + 16

    Accessible.role: Accessible.StaticText
    Accessible.name: note.text

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.alpha(Environment.accentTop, 0.08)
        border.color: Qt.alpha(Environment.accentTop, 0.18)
        border.width: 1
    }
    SymbolImage {
        id: symbolImage
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        name: note.symbol
        pointSize: 13
        weight: Font.DemiBold
        color: Environment.accentInk
        Accessible.ignored: true
    }
    Text {
        id: words
        objectName: "noteText"
        anchors.left: symbolImage.right
        anchors.leftMargin: 8
        anchors.right: trailingRow.left
        anchors.rightMargin: trailingRow.implicitWidth > 0 ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: note.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: WindowFonts.captionText
        color: Environment.ink.secondary
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
    }
}
