import QtQuick
import TessaryUI

// A text that opens something when clicked, when Space or Return is pressed on it or when a screen
// reader presses it, drawn in the accent's ink and ringed while it has the keyboard, as the kit's other
// links are: a ring, not an underline, as an owner's font replaces the whole font, underline and all.
// The owner opens it in `activated`.
Text {
    id: link

    signal activated()

    function activate() {
        if (link.enabled)
            link.activated()
    }

    color: Environment.accentInk
    textFormat: Text.PlainText
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: text
    // Return is the link's while it has the keyboard, before any shortcut of the window takes it.
    Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
    Keys.onSpacePressed: link.activate()
    Keys.onReturnPressed: link.activate()
    Keys.onEnterPressed: link.activate()

    PressAction {
        onActivated: link.activate()
    }
    FocusRing {
        radius: 4
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: link.activate()
    }
}
