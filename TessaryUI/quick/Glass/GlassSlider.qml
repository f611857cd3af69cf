import QtQuick
import TessaryUI

// A horizontal slider for a number between `from` and `to` in steps of `stepSize`: a thin capsule rail,
// an accent fill up to a white knob and, with `showsValue`, the owner's `valueText` at the right. A click
// or a drag anywhere on the track, Left and Right Arrow while focused, and the screen reader's increment
// and decrement write `value` and say so by `moved`. Every value written is a whole multiple of the step
// or a bound; nothing is written where no finite value could be (a track not yet laid out). `title`
// names it for screen readers, which read `valueText` as its value.
Item {
    id: slider

    property real value: 0
    property real from: 0
    property real to: 1
    property real stepSize: 1
    property string title
    property string valueText
    property bool showsValue: false

    signal moved()

    GlassSliderStyle {
        id: style
        from: slider.from
        to: slider.to
        stepSize: slider.stepSize
        value: slider.value
        width: track.width
        focused: slider.activeFocus
    }
    // The value label's look, which the track's width hangs on: it must not hang on that width itself.
    GlassSliderStyle {
        id: labelStyle
    }

    function write(next) {
        if (next === undefined)
            return
        slider.value = next
        slider.moved()
    }

    implicitWidth: 160
    implicitHeight: style.look.trackHeight
    activeFocusOnTab: true

    Keys.onLeftPressed: write(style.stepped(-1))
    Keys.onRightPressed: write(style.stepped(1))

    Accessible.role: Accessible.Slider
    Accessible.name: slider.title
    Accessible.description: slider.valueText
    Accessible.focusable: true
    Accessible.onIncreaseAction: write(style.stepped(1))
    Accessible.onDecreaseAction: write(style.stepped(-1))

    Item {
        id: track
        objectName: "track"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: slider.showsValue ? slider.width - labelStyle.look.spacing - valueLabel.width : slider.width
        height: style.look.trackHeight

        ShapeView {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: style.look.railHeight + 2 * reach
            anchors.leftMargin: -reach
            anchors.rightMargin: -reach
            capsule: true
            fillTop: style.look.rail
            fillBottom: style.look.rail
            strokeTop: style.look.railStroke
            strokeBottom: style.look.railStroke
            strokeWidth: style.look.railStrokeWidth
        }

        ShapeView {
            objectName: "fill"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: -reach
            width: Math.max(0, style.look.fillWidth) + 2 * reach
            height: style.look.railHeight + 2 * reach
            capsule: true
            fillTop: style.look.fillTop
            fillBottom: style.look.fillBottom
        }

        Item {
            id: knob
            objectName: "knob"
            x: style.look.knobOffset
            anchors.verticalCenter: parent.verticalCenter
            width: style.look.knob
            height: style.look.knob

            // Two shadows: the accent glow under the knob's own small drop shadow.
            ShapeView {
                anchors.fill: parent
                anchors.margins: -reach
                capsule: true
                fillTop: style.look.knobColor
                fillBottom: style.look.knobColor
                shadowColor: style.look.glowColor
                shadowRadius: style.look.glowRadius
            }
            ShapeView {
                anchors.fill: parent
                anchors.margins: -reach
                capsule: true
                fillTop: style.look.knobColor
                fillBottom: style.look.knobColor
                strokeTop: style.look.knobStroke
                strokeBottom: style.look.knobStroke
                strokeWidth: style.look.knobStrokeWidth
                shadowColor: style.look.knobShadowColor
                shadowRadius: style.look.knobShadowRadius
                shadowY: style.look.knobShadowY
            }
        }

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => {
                slider.forceActiveFocus(Qt.MouseFocusReason)
                slider.write(style.valueAt(mouse.x))
            }
            onPositionChanged: mouse => slider.write(style.valueAt(mouse.x))
        }
    }

    // Digits in cells of one width, so that the value keeps its width as it changes.
    DigitText {
        id: valueLabel
        objectName: "valueText"
        visible: slider.showsValue
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(labelStyle.look.valueMinWidth, implicitWidth)
        horizontalAlignment: Qt.AlignRight
        text: slider.valueText
        font: labelStyle.look.valueFont
        color: labelStyle.look.valueColor
        Accessible.ignored: true
    }
}
