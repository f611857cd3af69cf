import QtQuick
import TessaryUI

// The ring the kit draws around the control that has the keyboard focus, just outside its edge and
// following its corners: put it in the control, or beside it with the control as `target` (a list's
// children would scroll with it), give it the control's corner radius, and it shows while the control
// has the focus, or while `shown` says so.
Item {
    id: ring

    property Item target: parent
    property real radius: 0
    // Draws the ring this far inside the target's edge, for a target that fills its container.
    property real inset: 0
    property bool shown: ring.target !== null && ring.target.activeFocus

    FocusRingStyle {
        id: style
    }

    readonly property real reach: style.look.outset - ring.inset
    x: (ring.target === ring.parent ? 0 : ring.target.x) - ring.reach
    y: (ring.target === ring.parent ? 0 : ring.target.y) - ring.reach
    width: ring.target ? ring.target.width + 2 * ring.reach : 0
    height: ring.target ? ring.target.height + 2 * ring.reach : 0
    visible: ring.shown
    z: 100

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        radius: Math.max(0, ring.radius + ring.reach)
        color: "transparent"
        border.color: style.look.color
        border.width: style.look.width
        antialiasing: true
    }
}
