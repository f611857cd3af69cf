import QtQuick
import TessaryUI

// The small square that marks a row for an action: ticked ("on"), not ticked ("off") or partly ticked
// ("mixed"). It keeps no state: a click, or Space while it has focus, is handed to the owner through
// `toggle`, and the owner changes `tickState`. A disabled box takes neither. `label` names the box for
// screen readers and is never drawn; without one the owning row names it.
Item {
    id: box

    property string tickState: "off"
    property string label

    signal toggle()

    function click() {
        if (box.enabled)
            box.toggle()
    }

    implicitWidth: mark.look.size
    implicitHeight: mark.look.size
    activeFocusOnTab: enabled

    Keys.onSpacePressed: box.click()

    Accessible.role: Accessible.CheckBox
    Accessible.name: box.label
    Accessible.description: mark.look.value
    Accessible.focusable: true
    Accessible.checkable: true
    Accessible.checked: mark.look.selected
    Accessible.checkStateMixed: mark.look.mixed
    Accessible.selected: mark.look.selected

    PressAction {
        toggles: true
        onActivated: box.click()
    }

    // The whole square takes clicks, its clear corners too.
    MouseArea {
        anchors.fill: parent
        enabled: box.enabled
        onClicked: box.click()
    }

    TickBoxMark {
        id: mark
        objectName: "mark"
        anchors.fill: parent
        tickState: box.tickState
        markEnabled: box.enabled
        opacity: look.opacity
    }
    // Around the square while Tab has brought the keyboard to it.
    FocusRing {
        radius: 5
    }
}
