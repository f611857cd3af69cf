import QtQuick
import TessaryUI

// A dashed straight line between two points of its frame (`from` and `to`, as shares of it, y
// downwards) whose dashes travel from the first to the second, `cyclesPerSecond` periods of 14
// points a second. Still when motion is reduced, nobody sees it, it is drawn offscreen or the speed
// is 0 or less.
Item {
    id: root

    property point from: Qt.point(0, 0.5)
    property point to: Qt.point(1, 0.5)
    property color color: "white"
    property real cyclesPerSecond: 0
    property real lineWidth: 3

    Accessible.ignored: true

    FlowDashesStyle {
        id: style
        cyclesPerSecond: root.cyclesPerSecond
    }

    LoopLayerView {
        id: layer
        objectName: "layer"
        anchors.fill: parent
        loop: style.offscreen ? undefined : style.loop
        reduceMotion: style.reduceMotion

        StrokeView {
            anchors.fill: parent
            points: style.line(root.from, root.to, Qt.size(width, height))
            color: root.color
            lineWidth: root.lineWidth
            roundCap: true
            dash: style.dash
            gap: style.gap
            dashPhase: layer.dashPhase
        }
    }
}
