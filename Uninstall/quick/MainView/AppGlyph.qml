import QtQuick
import TessaryUI

// The uninstaller's glyph: a white cross on a rounded plate in the accent's gradient.
Item {
    id: glyph

    property real size: 22
    // Read here: a gradient's stops are no items and see no environment.
    readonly property color accentTop: Environment.accentTop
    readonly property color accentBottom: Environment.accentBottom

    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: glyph.size * 0.3
        border.color: Qt.rgba(1, 1, 1, 0.3)
        border.width: 1
        gradient: Gradient {
            GradientStop {
                position: 0
                color: glyph.accentTop
            }
            GradientStop {
                position: 1
                color: glyph.accentBottom
            }
        }
    }
    SymbolImage {
        anchors.centerIn: parent
        name: "xmark.app.fill"
        color: Environment.ink.onAccent
        pointSize: glyph.size * 0.52
        weight: Font.DemiBold
    }
}
