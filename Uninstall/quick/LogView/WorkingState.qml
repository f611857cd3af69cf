import QtQuick
import TessaryUI
import Uninstall

// The centred placeholder of a pane whose content is still being worked out: a pulsing symbol over one
// line that says what is under way. It takes the full width it is given.
Column {
    id: root

    property string symbol
    property string text

    spacing: 12

    PulseGlyph {
        anchors.horizontalCenter: parent.horizontalCenter
        symbol: root.symbol
        size: 30
        color: "white"
    }
    Text {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: WindowFonts.cardTitle
        color: Environment.ink.primary
    }
}
