import QtQuick
import TessaryUI

// The card the summary's lists stand on: a column of rows, 4 points in, on a rounded rectangle.
Item {
    id: card

    default property alias rows: column.data

    implicitHeight: column.implicitHeight + 8

    ShapeView {
        anchors.fill: parent
        radius: 14
        continuous: true
        fillTop: Environment.surface.card
        fillBottom: Environment.surface.card
        strokeTop: Environment.surface.cardStroke
        strokeBottom: Environment.surface.cardStroke
        strokeWidth: 1
    }
    Column {
        id: column
        x: 4
        y: 4
        width: parent.width - 8
    }
}
