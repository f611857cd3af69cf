import QtQuick
import TessaryUI
import Uninstall

// A note in a pane: a symbol and a caption that wraps onto as many lines as it needs, with optional
// trailing buttons (`trailing`), on a rounded rectangle lightly tinted with the accent.
Item {
    id: note

    property string symbol
    property string text
    default property alias trailing: trailingRow.data

    implicitWidth: 320
    implicitHeight: Math.max(symbolImage.height, words.implicitHeight, trailingRow.implicitHeight)
                    + 2 * SummaryLook.noteVerticalPadding

    Accessible.role: Accessible.StaticText
    Accessible.name: note.text

    Rectangle {
        anchors.fill: parent
        radius: SummaryLook.noteCornerRadius
        color: Qt.alpha(Environment.accentTop, SummaryLook.noteFillOpacity)
    }
    SymbolImage {
        id: symbolImage
        x: SummaryLook.noteHorizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        name: note.symbol
        pointSize: SummaryLook.noteSymbolPoints
        weight: Font.DemiBold
        color: Environment.accentInk
        Accessible.ignored: true
    }
    Text {
        id: words
        objectName: "noteText"
        anchors.left: symbolImage.right
        anchors.leftMargin: SummaryLook.noteSpacing
        anchors.right: trailingRow.left
        anchors.rightMargin: SummaryLook.noteGap
        anchors.verticalCenter: parent.verticalCenter
        text: note.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: WindowFonts.captionText
        color: Environment.ink.secondary
    }
    Row {
        id: trailingRow
        objectName: "noteTrailing"
        anchors.right: parent.right
        anchors.rightMargin: SummaryLook.noteHorizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: SummaryLook.noteSpacing
    }
}
