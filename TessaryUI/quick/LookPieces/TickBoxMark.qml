import QtQuick
import TessaryUI

// The drawn mark of a tick box, 17 points square: the rounded square in the accent (ticked or partly
// ticked) or the control fill (not ticked), and a checkmark or a dash. `markEnabled` changes only the
// border of an unticked mark. It takes no input; the tick box and the tick-box toggle draw it.
Item {
    id: box

    property string tickState: "off"
    property bool markEnabled: true
    readonly property tickMarkStyleLook look: style.look
    // How a change of state moves: the standard spring, or 0.15 s ease-in-out under reduced motion.
    readonly property var motion: style.animation

    TickMarkStyle {
        id: style
        tickState: box.tickState
        enabled: box.markEnabled
    }

    implicitWidth: style.look.size
    implicitHeight: style.look.size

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
