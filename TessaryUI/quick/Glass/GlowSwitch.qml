import QtQuick
import TessaryUI

// The kit's on/off switch: the label `text`, a flexible gap, and at the trailing edge a capsule track
// whose white knob rests at the end the value points to, the track lit in the accent and glowing when
// on. With `labelsHidden` it is the 38 × 22 track alone. A click anywhere on the row, Space while it has
// focus, or the screen reader's toggle flips `checked` and says so by `toggled`; a disabled switch takes
// none, and shows it dimmed. A change made by the owner moves the knob just as a click does.
Item {
    id: root

    property bool checked: false
    property string text
    property bool labelsHidden: false

    signal toggled()

    GlowSwitchStyle {
        id: style
        checked: root.checked
        enabled: root.enabled
    }

    function flip() {
        if (!root.enabled)
            return
        root.checked = !root.checked
        root.toggled()
    }

    implicitWidth: labelsHidden ? style.look.trackWidth
                                : label.implicitWidth + 2 * style.look.spacing + style.look.minimumGap + style.look.trackWidth
    implicitHeight: labelsHidden ? style.look.trackHeight : Math.max(style.look.trackHeight, label.implicitHeight)
    activeFocusOnTab: enabled
    opacity: style.look.opacity

    Keys.onSpacePressed: flip()

    Accessible.role: Accessible.CheckBox
    Accessible.name: root.text
    Accessible.description: style.look.value
    Accessible.focusable: true
    Accessible.checkable: true
    Accessible.checked: root.checked

    PressAction {
        toggles: true
        onActivated: root.flip()
    }

    // The label, the gap and the track all take the click.
    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.flip()
    }

    Text {
        id: label
        objectName: "label"
        visible: !root.labelsHidden
        anchors.left: parent.left
        anchors.right: track.left
        anchors.rightMargin: style.look.spacing + style.look.minimumGap
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: style.look.labelFont
        color: style.look.labelColor
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    Item {
        id: track
        objectName: "track"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: style.look.trackWidth
        height: style.look.trackHeight

        ShapeView {
            anchors.fill: parent
            anchors.margins: -reach
            capsule: true
            fillTop: style.look.fillTop
            fillBottom: style.look.fillBottom
            strokeTop: style.look.edge
            strokeBottom: style.look.edge
            strokeWidth: style.look.edgeWidth
            shadowColor: style.look.glowColor
            shadowRadius: style.look.glowRadius
            shadowY: style.look.glowY

            Behavior on fillTop { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
            Behavior on fillBottom { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
            Behavior on strokeTop { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
            Behavior on strokeBottom { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
            Behavior on shadowColor { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
        }

        // Around the track while Tab has brought the keyboard to the switch.
        FocusRing {
            radius: track.height / 2
            shown: root.activeFocus
        }

        Item {
            id: knob
            objectName: "knob"
            x: style.look.knobX
            anchors.verticalCenter: parent.verticalCenter
            width: style.look.knobDiameter
            height: style.look.knobDiameter

            Behavior on x { NumberAnimation { duration: style.animation.duration; easing: style.animation.easing } }

            ShapeView {
                anchors.fill: parent
                anchors.margins: -reach
                capsule: true
                fillTop: style.look.knob
                fillBottom: style.look.knob
                shadowColor: style.look.knobShadowColor
                shadowRadius: style.look.knobShadowRadius
                shadowY: style.look.knobShadowY
            }
        }
    }
}
