import QtQuick
import QtQuick.Templates as T
import TessaryUI

// The kit's control for recording a keyboard shortcut: a capsule showing the shortcut that records the
// next keys pressed after a click. Control, Option or Command must be among them unless `allowAny`;
// a function key alone will do. Escape cancels, Delete clears. While it records every global hot key
// of the program is suspended, so that pressing one records it. The field keeps no shortcut: each new
// one, or null when cleared, comes out through `change`, and the owner sets `shortcut` in return.
// `clashes` marks the shortcut in red; `title` names the field to screen readers. Tab reaches it as any
// control; Space or Return then starts recording, as a click does.
Item {
    id: root

    property string title
    // `{ keyCode, modifiers }` (the Mac's key code and the kit's modifier bits), or null for none.
    property var shortcut: null
    property bool clashes: false
    property bool allowAny: false
    readonly property bool recording: control.recording

    signal change(var shortcut)

    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight
    activeFocusOnTab: true

    // While it records every key goes to the recording, before it gets here.
    Keys.onPressed: (event) => {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        if (plain && (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            control.toggle()
        }
    }

    ShortcutFieldControl {
        id: control
        field: root
        allowAny: root.allowAny
        onChange: (shortcut) => root.change(shortcut)
    }

    HoverHandler {
        id: pointer
    }

    // The whole capsule takes the click; the clear button lies above it.
    MouseArea {
        objectName: "toggle"
        anchors.fill: parent
        onClicked: control.toggle()
    }

    ShortcutFieldFace {
        id: face
        anchors.fill: parent
        shortcut: root.shortcut
        clashes: root.clashes
        recording: control.recording
        refused: control.refused
        hover: pointer.hovered
        focused: root.activeFocus
        onClearClicked: control.clear()
    }

    T.ToolTip {
        objectName: "help"
        parent: root
        visible: pointer.hovered && !control.recording
        delay: 1000
        text: face.clearHovered ? face.look.clearLabel : face.look.help
        padding: 4
        contentItem: Text {
            text: face.clearHovered ? face.look.clearLabel : face.look.help
            font: face.look.tipFont
            color: face.look.tipColor
        }
        background: Rectangle {
            color: face.look.tipFill
            border.color: face.look.tipBorder
            radius: 4
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: root.title
    Accessible.description: face.look.accessibilityValue
    Accessible.focusable: true

    PressAction {
        onActivated: control.toggle()
    }
}
