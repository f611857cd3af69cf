import QtQuick
import TessaryUI

// A key's name drawn as a small keyboard key with a darker lower lip. It only displays.
Item {
    id: key

    property string text

    KeyCapStyle {
        id: style
    }

    readonly property size keySize: style.size(Qt.size(label.implicitWidth, label.implicitHeight))
    implicitWidth: keySize.width
    implicitHeight: keySize.height

    ShapeView {
        anchors.fill: parent
        radius: style.look.radius
        fillTop: style.look.fill
        fillBottom: style.look.fill
        strokeTop: style.look.border
        strokeBottom: style.look.border
        strokeWidth: style.look.borderWidth
    }

    ShapeView {
        readonly property rect frame: style.lipFrame(Qt.size(key.width, key.height))
        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height
        radius: style.look.radius
        fillTop: style.look.lipColor
        fillBottom: style.look.lipColor
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: key.text
        font: style.look.font
        color: style.look.textColor
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
}
