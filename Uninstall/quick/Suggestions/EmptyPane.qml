pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI
import Uninstall

// The right side of the apps area while no app is chosen: a note when the leftover search left places
// out, the suggestion cards with the line while their searches run, and the hint to pick or drop an
// app; without cards, the hint alone in the middle under the uninstaller's glyph.
Item {
    id: pane

    required property SuggestionsModel suggestions
    readonly property bool hasCards: pane.suggestions.cards.length > 0

    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12

        NoteLine {
            objectName: "paneNote"
            visible: pane.suggestions.noteShown
            width: parent.width
            symbol: pane.suggestions.noteSymbol
            text: pane.suggestions.noteText
        }

        Repeater {
            model: pane.hasCards ? pane.suggestions.cards : []
            delegate: Card {
                required property suggestionCard modelData
                objectName: "card_" + modelData.kind
                width: column.width
                suggestions: pane.suggestions
                facts: modelData
            }
        }

        Row {
            objectName: "progressLine"
            visible: pane.hasCards && pane.suggestions.progressShown
            leftPadding: 8
            rightPadding: 8
            spacing: 8

            PulseDot {
                anchors.verticalCenter: parent.verticalCenter
                size: 8
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: pane.suggestions.progressText
                textFormat: Text.PlainText
                font: WindowFonts.captionText
                color: Environment.ink.secondary
            }
        }
    }

    // With cards the hint stands at the bottom, small.
    Text {
        objectName: "hintLine"
        visible: pane.hasCards
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: pane.suggestions.hint
        textFormat: Text.PlainText
        font: WindowFonts.captionText
        color: Environment.ink.tertiary
    }

    // Without cards the glyph and the hint stand in the middle of the space below the note.
    Column {
        objectName: "hint"
        visible: !pane.hasCards
        x: 24
        width: parent.width - 48
        y: column.y + (pane.suggestions.noteShown ? column.height + 12 : 0)
           + (parent.height - 24 - column.y - (pane.suggestions.noteShown ? column.height + 12 : 0) - height) / 2
        spacing: 12

        AppGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 52
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: pane.suggestions.hint
            textFormat: Text.PlainText
            font: WindowFonts.cardTitle
            color: Environment.ink.secondary
        }
    }
}
