import QtQuick
import TessaryUI

// The kit's determinate progress bar: a capsule track with an accent fill growing from the leading
// edge, with a soft glow. It takes the width it is given and is as high as it is set (8 by default).
// Its title is spoken, not drawn: to accessibility it is a progress bar of the value clamped into 0…1.
Item {
    id: bar

    property real value: 0
    property string title

    implicitWidth: 160
    implicitHeight: 8

    GlassProgressStyle {
        id: style
        value: bar.value
        barWidth: bar.width
        barHeight: bar.height
    }

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        capsule: true
        fillTop: style.look.track
        fillBottom: style.look.track
        strokeTop: style.look.trackStroke
        strokeBottom: style.look.trackStroke
        strokeWidth: style.look.trackStrokeWidth
    }

    ShapeView {
        id: fill
        objectName: "fill"
        readonly property real fillWidth: style.look.fillWidth
        x: -reach
        y: -reach
        width: fillWidth + 2 * reach
        height: bar.height + 2 * reach
        capsule: true
        fillTop: style.look.fillTop
        fillBottom: style.look.fillBottom
        shadowColor: style.look.glowColor
        shadowRadius: style.look.glowRadius

        Behavior on width {
            enabled: style.look.animation.animated
            NumberAnimation { duration: style.look.animation.duration; easing: style.look.animation.easing }
        }
    }

    // What accessibility reads: a standard progress indicator.
    Item {
        objectName: "indicator"
        anchors.fill: parent
        readonly property real value: style.look.clamped
        readonly property real from: 0
        readonly property real to: 1
        Accessible.role: Accessible.ProgressBar
        Accessible.name: bar.title
    }
}
