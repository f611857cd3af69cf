import QtQuick
import TessaryUI
import Uninstall

// A small capsule label for a fact about an app: 11-point semibold text on the control fill with a
// hairline edge.
Item {
    id: badge

    property string text

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 2

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        capsule: true
        fillTop: Environment.surface.control
        fillBottom: Environment.surface.control
        strokeTop: Environment.surface.controlStroke
        strokeBottom: Environment.surface.controlStroke
        strokeWidth: 1
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        font: WindowFonts.badge
        color: Environment.ink.secondary
        maximumLineCount: 1
    }
}
