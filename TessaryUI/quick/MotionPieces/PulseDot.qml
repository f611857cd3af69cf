import QtQuick
import TessaryUI

// A small dot in the accent's top colour whose opacity breathes (one breath 1.8 s). Still, at full
// opacity, when motion is reduced, nobody sees it or it is drawn offscreen.
Item {
    id: root

    property real size: 8

    implicitWidth: style.drawnSize(size)
    implicitHeight: style.drawnSize(size)
    Accessible.ignored: true

    PulseStyle {
        id: style
    }

    LoopLayerView {
        id: layer
        objectName: "layer"
        anchors.centerIn: parent
        width: style.drawnSize(root.size)
        height: width
        loop: style.offscreen ? undefined : style.dotLoop
        reduceMotion: style.reduceMotion

        ShapeView {
            anchors.fill: parent
            capsule: true
            fillTop: style.look.accentTop
            fillBottom: style.look.accentTop
            opacity: layer.layerOpacity
        }
    }
}
