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

    TickBoxStyle {
        id: style
        tickState: box.tickState
        enabled: box.enabled
    }

    function click() {
        if (box.enabled)
            box.toggle()
    }

    implicitWidth: style.look.size
    implicitHeight: style.look.size
    activeFocusOnTab: enabled

    Keys.onSpacePressed: box.click()

    Accessible.role: Accessible.CheckBox
    Accessible.name: box.label
    Accessible.description: style.look.value
    Accessible.focusable: true
    Accessible.checkable: true
    Accessible.checked: style.look.selected
    Accessible.checkStateMixed: style.look.mixed
    Accessible.selected: style.look.selected
    Accessible.onPressAction: box.click()
    Accessible.onToggleAction: box.click()

    // The whole square takes clicks, its clear corners too.
    MouseArea {
        anchors.fill: parent
        enabled: box.enabled
        onClicked: box.click()
    }

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        radius: style.look.radius
        continuous: style.look.continuous
        fillTop: style.look.fillTop
        fillBottom: style.look.fillBottom
        strokeTop: style.look.border
        strokeBottom: style.look.border
        strokeWidth: style.look.borderWidth

        Behavior on fillTop { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
        Behavior on fillBottom { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
        Behavior on strokeTop { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
        Behavior on strokeBottom { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
    }

    SymbolImage {
        objectName: "checkmark"
        anchors.centerIn: parent
        name: "checkmark"
        color: style.look.glyphColor
        pointSize: style.look.checkSize
        weight: style.look.checkWeight
        opacity: style.look.glyph === "checkmark" ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: style.animation.duration; easing: style.animation.easing } }
    }

    Rectangle {
        objectName: "dash"
        anchors.centerIn: parent
        width: style.look.dashWidth
        height: style.look.dashHeight
        radius: height / 2
        color: style.look.glyphColor
        opacity: style.look.glyph === "dash" ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: style.animation.duration; easing: style.animation.easing } }
    }
}
