import QtQuick
import TessaryUI

// A text that opens something when clicked or when Space or Return is pressed on it, drawn in the
// accent's ink. The owner opens it in `activated`.
Text {
    id: link

    signal activated()

    color: Environment.accentInk
    textFormat: Text.PlainText
    activeFocusOnTab: true
    font.underline: hover.hovered || activeFocus
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: link.activated()
    Keys.onSpacePressed: link.activated()
    Keys.onReturnPressed: link.activated()

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: link.activated()
    }
}
