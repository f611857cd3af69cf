import QtQuick
import TessaryUI

// A symbol that breathes in scale and opacity, in a square frame 1.4 times its point size. Still, at
// full size and opacity, when motion is reduced, nobody sees it or it is drawn offscreen; an unknown
// symbol draws nothing and keeps its frame.
Item {
    id: root

    property string symbol
    property real size: 30
    property color color: "white"

    implicitWidth: style.glyphFrame(size)
    implicitHeight: style.glyphFrame(size)
    Accessible.ignored: true

    PulseStyle {
        id: style
    }

    LoopLayerView {
        id: layer
        objectName: "layer"
        anchors.centerIn: parent
        width: style.glyphFrame(root.size)
        height: width
        loop: style.offscreen ? undefined : style.glyphLoop
        reduceMotion: style.reduceMotion

        SymbolImage {
            anchors.centerIn: parent
            name: root.symbol
            color: root.color
            pointSize: style.drawnSize(root.size)
            weight: Font.ExtraBold
            scale: layer.layerScale
            opacity: layer.layerOpacity
        }
    }
}
