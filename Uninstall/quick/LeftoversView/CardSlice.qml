import QtQuick
import TessaryUI
import Uninstall

// The part of a section's card behind one line of the list: the card's rounded top above its first
// line, its rounded bottom below its last, and between them its fill and its two sides. Lined up, the
// slices draw the one card the lines stand on.
Item {
    id: slice

    // "top", "bottom", "both" or "" (a line between the first and the last).
    property string edge: ""
    readonly property real radius: 14

    clip: slice.edge !== "both"

    ShapeView {
        visible: slice.edge !== ""
        x: -reach
        width: parent.width + 2 * reach
        // The whole card's shape, reaching past the line where the card goes on.
        y: (slice.edge === "bottom" ? -slice.radius : 0) - reach
        height: parent.height + (slice.edge === "top" || slice.edge === "bottom" ? slice.radius : 0) + 2 * reach
        radius: slice.radius
        continuous: true
        fillTop: Environment.surface.card
        fillBottom: Environment.surface.card
        strokeTop: Environment.surface.cardStroke
        strokeBottom: Environment.surface.cardStroke
        strokeWidth: 1
    }
    Rectangle {
        visible: slice.edge === ""
        anchors.fill: parent
        color: Environment.surface.card
    }
    Rectangle {
        visible: slice.edge === ""
        width: 1
        height: parent.height
        color: Environment.surface.cardStroke
    }
    Rectangle {
        visible: slice.edge === ""
        x: parent.width - 1
        width: 1
        height: parent.height
        color: Environment.surface.cardStroke
    }
}
