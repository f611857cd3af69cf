import QtQuick
import TessaryUI

// The card of a counted confirmation: its title, its line, and Cancel and the confirm button at the
// trailing end, on the window backdrop. Escape cancels; Return confirms when the confirmation lets it,
// and otherwise does nothing here and reaches nothing behind the card.
FocusScope {
    id: card

    property PendingConfirm pending: null
    property real radius: 0

    implicitWidth: style.look.width
    implicitHeight: stack.implicitHeight + 2 * style.look.padding
    Accessible.role: Accessible.Dialog
    Accessible.name: pending ? pending.title : ""

    ConfirmCardStyle {
        id: style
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
        }
    }

    Backdrop {
        anchors.fill: parent
        radius: card.radius
    }

    Column {
        id: stack
        x: style.look.padding
        y: style.look.padding
        width: card.width - 2 * style.look.padding
        spacing: style.look.spacing

        Text {
            objectName: "title"
            width: parent.width
            text: card.pending ? card.pending.title : ""
            font: style.look.titleFont
            color: style.look.titleColor
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "line"
            width: parent.width
            text: card.pending ? card.pending.line : ""
            font: style.look.lineFont
            color: style.look.lineColor
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            width: parent.width
            height: style.look.buttonRowTop + Math.max(cancel.implicitHeight, confirmButton.implicitHeight)

            Row {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: style.look.buttonSpacing

                PillButton {
                    id: cancel
                    objectName: "cancel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: style.look.cancelTitle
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
