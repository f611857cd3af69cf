import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// A plain button of caption text in the accent's ink.
T.AbstractButton {
    id: root

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    // Tab reaches it; Space, Return or a screen reader's Press presses it. A click leaves the keyboard
    // where it was.
    focusPolicy: Qt.TabFocus
    Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    FocusRing {
        radius: 4
    }
    Accessible.role: Accessible.Button
    Accessible.name: text

    PressAction {}

    contentItem: Text {
        id: label

        text: root.text
        textFormat: Text.PlainText
        font: WindowFonts.captionText
        color: Environment.accentInk
        opacity: root.enabled ? 1 : 0.5
    }
}
