import QtQuick
import TessaryUI

// A label in a destructive place: its title as given, its symbol in the danger colour.
Row {
    id: label

    property string symbol
    property string text
    property color color: Environment.ink.primary
    property font font
    property real symbolSize: 13

    spacing: 5

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        visible: known
        name: label.symbol
        color: label.Environment.ink.danger
        pointSize: label.symbolSize
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        color: label.color
        font: label.font
    }
}
