import QtQuick
import TessaryUI

// A disc in the accent gradient with a check mark on it that shows something is done. Shortly after it
// is made the disc springs up from 60 % of its size while the mark draws itself; under reduced motion
// the finished badge fades in; offscreen it is drawn still. A change of appearance recolours it without
// playing again.
Item {
    id: root

    property real size: 44

    implicitWidth: style.drawnSize(size)
    implicitHeight: style.drawnSize(size)
    Accessible.ignored: true

    PulseStyle {
        id: style
    }

    Item {
        anchors.centerIn: parent
        width: style.drawnSize(root.size)
        height: width
        visible: style.offscreen

        ShapeView {
            anchors.fill: parent
            capsule: true
            fillTop: style.look.accentTop
            fillBottom: style.look.accentBottom
        }
        SymbolImage {
            anchors.centerIn: parent
            name: "checkmark"
            color: root.Environment.ink.onAccent
            pointSize: 0.5 * parent.width
            weight: Font.Bold
        }
    }

    Loader {
        anchors.centerIn: parent
        width: style.drawnSize(root.size)
        height: width
        active: !style.offscreen
        // A Loader makes its item in a context of its own, where Qt 6.4 refuses a bound component: the
        // item reads the ids of this file.
        // qmllint disable unqualified
        sourceComponent: CheckDrawView {
            id: badge
            objectName: "badge"
            reduceMotion: style.reduceMotion

            ShapeView {
                x: badge.disc.x
                y: badge.disc.y
                width: badge.disc.width
                height: badge.disc.height
                capsule: true
                fillTop: style.look.accentTop
                fillBottom: style.look.accentBottom
                opacity: badge.discOpacity
                scale: badge.discScale

                StrokeView {
                    anchors.fill: parent
                    points: badge.check
                    color: root.Environment.ink.onAccent
                    lineWidth: badge.lineWidth
                    roundCap: true
                    roundJoin: true
                    strokeEnd: badge.strokeEnd
                }
            }
        }
        // qmllint enable unqualified
    }
}
