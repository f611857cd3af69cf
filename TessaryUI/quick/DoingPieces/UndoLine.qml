import QtQuick
import TessaryUI

// The undo line around a window's content: a short-lived card at the bottom that tells what just happened
// and offers Undo. `note` is the owner's `{ text, undo }`, or null; each new object is a new note, said
// to the screen reader as it comes (unless offscreen) and gone by itself 6 seconds later. When the line
// lets the note go, on its own or on Undo (before the step is taken back), it says `cleared` and the
// owner stores null. With `commandZ`, Ctrl+Z (Command-Z) undoes while the card shows. With `reserves`
// the card takes a band of its own below the content, which then ends 60 points above the bottom;
// otherwise it floats over the content.
Item {
    id: root

    property var note: null
    property bool commandZ: false
    property bool reserves: false
    default property alias content: body.data

    signal cleared()

    UndoLineStyle {
        id: line
        note: root.note
        commandZ: root.commandZ
        reserves: root.reserves
        onCleared: root.cleared()
    }

    Item {
        id: body
        objectName: "content"
        anchors.fill: parent
        anchors.bottomMargin: line.contentBottomInset
    }

    // Command-Z's hidden twin of the Undo button, alive only while the rule says the line answers it.
    Shortcut {
        sequence: "Ctrl+Z"
        enabled: line.answersCommandZ
        onActivated: line.commandZPressed()
    }

    Item {
        id: place
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: line.look.margin
        anchors.rightMargin: line.look.margin
        anchors.bottomMargin: root.reserves ? 0 : line.look.margin
        height: root.reserves ? line.look.reservedHeight : card.height
        visible: line.shown

        Item {
            id: card
            objectName: "undoCard"
            anchors.centerIn: parent
            width: Math.min(line.look.maxWidth, place.width)
            height: Math.max(sentence.height, undoButton.implicitHeight) + 2 * line.look.verticalPadding

            Accessible.role: Accessible.Grouping
            Accessible.name: line.text

            ShapeView {
                anchors.fill: parent
                anchors.margins: -reach
                radius: line.look.radius
                continuous: line.look.continuous
                fillTop: line.look.fillTop
                fillBottom: line.look.fillBottom
                strokeTop: line.look.stroke
                strokeBottom: line.look.stroke
                strokeWidth: line.look.strokeWidth
                shadowColor: line.look.shadowColor
                shadowRadius: line.look.shadowRadius
                shadowY: line.look.shadowY
            }

            SymbolImage {
                id: symbol
                anchors.left: parent.left
                anchors.leftMargin: line.look.leadingPadding
                anchors.verticalCenter: parent.verticalCenter
                name: line.look.symbol
                color: line.look.symbolColor
                pointSize: line.look.symbolSize
                weight: line.look.symbolWeight
                Accessible.ignored: true
            }

            Text {
                id: sentence
                objectName: "undoText"
                anchors.left: symbol.right
                anchors.leftMargin: line.look.spacing
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, undoButton.x - line.look.minSpacer - x)
                text: line.text
                font: line.look.textFont
                color: line.look.textColor
                wrapMode: Text.Wrap
                maximumLineCount: line.look.maxLines
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            PillButton {
                id: undoButton
                objectName: "undoButton"
                anchors.right: parent.right
                anchors.rightMargin: line.look.trailingPadding
                anchors.verticalCenter: parent.verticalCenter
                text: line.look.undoTitle
                onClicked: line.undo()
            }
        }
    }
}
