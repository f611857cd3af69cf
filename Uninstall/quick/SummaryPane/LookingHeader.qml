import QtQuick
import TessaryUI
import Uninstall

// The title of the chosen app while its files are being found, with a pulsing "Finding its files" where
// the size will stand.
Column {
    id: header

    required property SummaryPaneModel summary

    spacing: 16

    AppTitle {
        width: parent.width
        summary: header.summary
    }
    Item {
        width: parent.width
        height: placeHolder.implicitHeight
        Accessible.role: Accessible.StaticText
        Accessible.name: header.summary.findingText

        // The size block's height, laid out but not drawn.
        Column {
            id: placeHolder
            opacity: 0
            spacing: 2
            Text { text: "0 KB"; font: SummaryLook.bigNumber }
            Text { text: " "; font: SummaryLook.bodyText }
        }
        // Centred on the place holder, where the size's line will stand.
        Row {
            objectName: "looking"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            PulseDot {
                anchors.verticalCenter: parent.verticalCenter
                size: 8
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: header.summary.findingText
                textFormat: Text.PlainText
                font: SummaryLook.bodyText
                color: Environment.ink.secondary
            }
        }
    }
}
