pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls as Controls
import TessaryUI

// The card of a counted confirmation: its title, its line, and Cancel and the confirm button at the
// trailing end, on the window backdrop. Escape cancels; Return confirms when the confirmation lets it,
// and otherwise does nothing here and reaches nothing behind the card. A line taller than the room the
// card is given scrolls (the wheel, the arrows and Page Up and Down), its paragraphs laid out as they
// come into view, and the buttons stay in the room.
FocusScope {
    id: card

    property PendingConfirm pending: null
    property real radius: 0
    // The height the card may take; the whole line shows while the card fits in it.
    property real room: Infinity

    implicitWidth: cardStyle.look.width
    implicitHeight: stack.implicitHeight + 2 * cardStyle.look.padding
    Accessible.role: Accessible.Dialog
    Accessible.name: pending ? pending.title : ""

    ConfirmCardStyle {
        id: cardStyle
    }

    function isReturn(event) {
        return event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    // The card's keys come before any shortcut of the window behind it.
    Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Escape || isReturn(event) }
    Keys.onPressed: (event) => {
        if (!pending)
            return
        if (event.key === Qt.Key_Escape) {
            event.accepted = true
            pending.cancel()
        } else if (isReturn(event)) {
            event.accepted = true
            pending.returnPressed()
        } else if (line.interactive) {
            const step = event.key === Qt.Key_Down ? 40 : event.key === Qt.Key_Up ? -40
                       : event.key === Qt.Key_PageDown ? line.height : event.key === Qt.Key_PageUp ? -line.height : 0
            if (step !== 0) {
                event.accepted = true
                line.scrollBy(step)
            }
        }
    }

    Backdrop {
        anchors.fill: parent
        radius: card.radius
    }

    Column {
        id: stack
        x: cardStyle.look.padding
        y: cardStyle.look.padding
        width: card.width - 2 * cardStyle.look.padding
        spacing: cardStyle.look.spacing

        Text {
            id: title
            objectName: "title"
            width: parent.width
            text: card.pending ? card.pending.title : ""
            textFormat: Text.PlainText
            font: cardStyle.look.titleFont
            color: cardStyle.look.titleColor
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        ListView {
            id: line
            objectName: "line"

            // The whole line, as the card was given it.
            readonly property string text: card.pending ? card.pending.line : ""

            function scrollBy(points) {
                contentY = Math.max(originY, Math.min(originY + contentHeight - height, contentY + points))
            }

            width: parent.width
            height: cardStyle.lineHeight(card.room, title.implicitHeight, contentHeight, buttonRow.height - cardStyle.look.buttonRowTop)
            interactive: contentHeight > height
            clip: interactive
            boundsBehavior: Flickable.StopAtBounds
            model: card.pending ? card.pending.paragraphs : []
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Controls.ScrollBar.vertical: Controls.ScrollBar {
                objectName: "lineScroll"
                policy: line.interactive ? Controls.ScrollBar.AlwaysOn : Controls.ScrollBar.AlwaysOff
            }

            delegate: Text {
                required property string modelData

                // Clear of the scroll bar while there is one.
                width: ListView.view.width - (ListView.view.interactive ? 12 : 0)
                text: modelData
                textFormat: Text.PlainText
                font: cardStyle.look.lineFont
                color: cardStyle.look.lineColor
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }

        Item {
            id: buttonRow
            width: parent.width
            height: cardStyle.look.buttonRowTop + Math.max(cancel.implicitHeight, confirmButton.implicitHeight)

            Row {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: cardStyle.look.buttonSpacing

                PillButton {
                    id: cancel
                    objectName: "cancel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: cardStyle.look.cancelTitle
                    onClicked: if (card.pending) card.pending.cancel()
                }
                DangerButton {
                    id: confirmButton
                    objectName: "confirm"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.pending ? card.pending.button : ""
                    onClicked: if (card.pending) card.pending.confirm()
                }
            }
        }
    }
}
