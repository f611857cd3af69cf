import QtQuick
import TessaryUI

// A small circular badge telling one task's state: `face` is "found" (with `count`), "waiting",
// "working" (a dashed ring that turns for `turnsFor` seconds), "done" (the check drawn when the face has
// just turned to done), "needsAction" or "off". Offscreen every face is drawn still.
Item {
    id: root

    property string face: "waiting"
    property int count: 0
    property real size: 24
    property real turnsFor: 10

    implicitWidth: style.look.size
    implicitHeight: style.look.size
    Accessible.ignored: true

    StateSymbolStyle {
        id: style
        face: root.face
        count: root.count
        size: root.size
    }

    component Ring: StrokeView {
        anchors.fill: parent
        ring: true
        lineWidth: style.look.ringWidth
        roundCap: false
    }

    Loader {
        id: shown
        objectName: "face"
        anchors.centerIn: parent
        width: style.look.size
        height: width
        readonly property string form: style.look.form
        sourceComponent: {
            switch (form) {
            case "count": return countFace
            case "dashedRing": return dashedFace
            case "turningRing": return turningFace
            case "drawnCheck": return drawnCheckFace
            case "check": return checkFace
            case "action": return actionFace
            case "offRing": return offFace
            default: return ringFace
            }
        }
        onLoaded: {
            const animation = style.look.faceAnimation
            if (animation && animation.animated) {
                fadeIn.duration = animation.duration
                fadeIn.easing = animation.easing
                fadeIn.restart()
            }
        }

        NumberAnimation {
            id: fadeIn
            target: shown.item
            property: "opacity"
            from: 0
            to: 1
        }
    }

    Component {
        id: countFace
        Item {
            ShapeView {
                anchors.fill: parent
                capsule: true
                fillTop: style.look.primary
                fillBottom: style.look.primary
            }
            Text {
                anchors.centerIn: parent
                text: style.look.countText
                font: style.look.countFont
                color: style.look.countInk
            }
        }
    }
    Component {
        id: ringFace
        Item { Ring { color: style.look.tertiary } }
    }
    Component {
        id: dashedFace
        Item {
            Ring {
                color: style.look.accentInk
                roundCap: true
                dash: style.look.dashLength
                gap: style.look.dashLength
            }
        }
    }
    Component {
        id: turningFace
        LoopLayerView {
            id: turning
            objectName: "turning"
            stopsAfter: root.turnsFor
            loop: style.turnLoop
            reduceMotion: style.reduceMotion
            Ring {
                color: style.look.accentInk
                roundCap: true
                dash: style.look.dashLength
                gap: style.look.dashLength
                rotation: turning.layerRotation
            }
        }
    }
    Component {
        id: drawnCheckFace
        CheckDraw { size: style.look.size }
    }
    Component {
        id: checkFace
        Item {
            ShapeView {
                anchors.fill: parent
                capsule: true
                fillTop: style.look.accentTop
                fillBottom: style.look.accentBottom
            }
            SymbolImage {
                anchors.centerIn: parent
                name: "checkmark"
                color: style.look.onAccent
                pointSize: style.look.checkSize
                weight: Font.Bold
            }
        }
    }
    Component {
        id: actionFace
        Item {
            Ring { color: style.look.danger }
            SymbolImage {
                anchors.centerIn: parent
                name: "key.fill"
                color: style.look.danger
                pointSize: style.look.keySize
                weight: Font.Bold
            }
        }
    }
    Component {
        id: offFace
        Item {
            Ring { color: style.look.tertiary }
            ShapeView {
                anchors.centerIn: parent
                width: style.look.offBarWidth
                height: style.look.ringWidth
                capsule: true
                fillTop: style.look.tertiary
                fillBottom: style.look.tertiary
            }
        }
    }
}
