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

    implicitWidth: symbolStyle.drawing.size
    implicitHeight: symbolStyle.drawing.size
    Accessible.ignored: true

    StateSymbolStyle {
        id: symbolStyle
        face: root.face
        count: root.count
        size: root.size
    }

    component Ring: StrokeView {
        anchors.fill: parent
        ring: true
        roundCap: false
    }

    Loader {
        id: shown
        objectName: "face"
        anchors.centerIn: parent
        width: symbolStyle.drawing.size
        height: width
        readonly property string form: symbolStyle.drawing.form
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
        // A change of face fades the new one in; the first face, and every face offscreen, shows at once.
        property bool changed: false
        onLoaded: {
            const animation = symbolStyle.drawing.faceAnimation
            const fades = changed && !symbolStyle.offscreen
            changed = true
            if (fades && animation && animation.animated) {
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

    // The faces, each made by the Loader above in a context of its own, where Qt 6.4 refuses a bound
    // component: they read the ids of this file.
    // qmllint disable unqualified
    Component {
        id: countFace
        Item {
            ShapeView {
                anchors.fill: parent
                capsule: true
                fillTop: symbolStyle.drawing.primary
                fillBottom: symbolStyle.drawing.primary
            }
            Text {
                anchors.centerIn: parent
                text: symbolStyle.drawing.countText
                font: symbolStyle.drawing.countFont
                color: symbolStyle.drawing.countInk
            }
        }
    }
    Component {
        id: ringFace
        Item { Ring {
                lineWidth: symbolStyle.drawing.ringWidth; color: symbolStyle.drawing.tertiary } }
    }
    Component {
        id: dashedFace
        Item {
            Ring {
                lineWidth: symbolStyle.drawing.ringWidth
                color: symbolStyle.look.accentInk
                roundCap: true
                dash: symbolStyle.drawing.dashLength
                gap: symbolStyle.drawing.dashLength
            }
        }
    }
    Component {
        id: turningFace
        LoopLayerView {
            id: turning
            objectName: "turning"
            stopsAfter: root.turnsFor
            loop: symbolStyle.turnLoop
            reduceMotion: symbolStyle.reduceMotion
            Ring {
                lineWidth: symbolStyle.drawing.ringWidth
                color: symbolStyle.look.accentInk
                roundCap: true
                dash: symbolStyle.drawing.dashLength
                gap: symbolStyle.drawing.dashLength
                rotation: turning.layerRotation
            }
        }
    }
    Component {
        id: drawnCheckFace
        CheckDraw { size: symbolStyle.drawing.size }
    }
    Component {
        id: checkFace
        Item {
            ShapeView {
                anchors.fill: parent
                capsule: true
                fillTop: symbolStyle.look.accentTop
                fillBottom: symbolStyle.look.accentBottom
            }
            SymbolImage {
                anchors.centerIn: parent
                name: "checkmark"
                color: symbolStyle.drawing.onAccent
                pointSize: symbolStyle.drawing.checkSize
                weight: Font.Bold
            }
        }
    }
    Component {
        id: actionFace
        Item {
            Ring {
                lineWidth: symbolStyle.drawing.ringWidth; color: symbolStyle.drawing.danger }
            SymbolImage {
                anchors.centerIn: parent
                name: "key.fill"
                color: symbolStyle.drawing.danger
                pointSize: symbolStyle.drawing.keySize
                weight: Font.Bold
            }
        }
    }
    Component {
        id: offFace
        Item {
            Ring {
                lineWidth: symbolStyle.drawing.ringWidth; color: symbolStyle.drawing.tertiary }
            ShapeView {
                anchors.centerIn: parent
                width: symbolStyle.drawing.offBarWidth
                height: symbolStyle.drawing.ringWidth
                capsule: true
                fillTop: symbolStyle.drawing.tertiary
                fillBottom: symbolStyle.drawing.tertiary
            }
        }
    }
    // qmllint enable unqualified
}
