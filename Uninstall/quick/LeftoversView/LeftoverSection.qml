import QtQuick
import TessaryUI
import Uninstall

// A titled section of the leftovers list: its title, its note and its groups on one card.
Column {
    id: section

    required property LeftoversViewModel leftovers
    property string title
    property string note
    property var groups

    spacing: 8

    Text {
        width: parent.width
        text: section.title
        textFormat: Text.PlainText
        font: WindowFonts.cardTitle
        color: Environment.ink.primary
    }
    Text {
        width: parent.width
        text: section.note
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: WindowFonts.captionText
        color: Environment.ink.secondary
    }
    Item {
        width: parent.width
        height: rows.implicitHeight + 8

        ShapeView {
            anchors.fill: parent
            anchors.margins: -reach
            radius: 14
            continuous: true
            fillTop: Environment.surface.card
            fillBottom: Environment.surface.card
            strokeTop: Environment.surface.cardStroke
            strokeBottom: Environment.surface.cardStroke
            strokeWidth: 1
        }
        Column {
            id: rows

            x: 4
            y: 4
            width: parent.width - 8

            Repeater {
                model: section.groups

                GoneAppRow {
                    width: rows.width // qmllint disable unqualified
                    leftovers: section.leftovers // qmllint disable unqualified
                }
            }
        }
    }
}
