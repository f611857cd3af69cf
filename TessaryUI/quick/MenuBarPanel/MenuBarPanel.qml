import QtQuick
import QtQuick.Window
import TessaryUI

// The floating panel that drops down from a status item, as a menu does: its children on a glass card
// with rounded corners, placed 6 points under `statusItem`'s button inside the screen's visible area,
// its top kept where it is while the content grows or shrinks. `present()` shows it; Escape, a click in
// another window, a switch of desktops or `dismiss()` hides it, each followed by `closed()`.
Window {
    id: panel

    property StatusItem statusItem
    default property alias content: body.data
    readonly property bool isShown: control.isShown

    signal closed()

    function present() {
        control.show()
    }
    function dismiss() {
        control.dismiss()
    }

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    visible: false

    MenuBarPanelControl {
        id: control
        window: panel
        statusItem: panel.statusItem
        content: body
        onClosed: panel.closed()
    }

    Rectangle {
        id: card
        objectName: "card"
        anchors.fill: parent
        radius: 24
        color: panel.Environment.surface.windowTop
        border.color: panel.Environment.surface.cardStroke
        border.width: 1
        clip: true
        focus: true

        Keys.onEscapePressed: (event) => {
            event.accepted = true
            control.dismiss()
        }

        Item {
            id: body
            objectName: "body"
            anchors.fill: parent
            implicitWidth: childrenRect.x + childrenRect.width
            implicitHeight: childrenRect.y + childrenRect.height
        }
    }
}
