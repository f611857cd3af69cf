import QtQuick
import QtQuick.Templates as T
import TessaryUI

// Shows the owner's pending counted confirmation over the item it fills: as a modal sheet hanging from the
// top of that item, clear of what the window draws above it (its menu bar), or with `inPlace` as a card in the middle of the item over a dimmed area that takes
// every click and does nothing with it. Showing and leaving follow `pending` alone; a fade comes
// from the owner's own transition, never from here.
Item {
    id: root

    property PendingConfirm pending: null
    property bool inPlace: false
    readonly property bool showing: pending !== null && pending.shown
    // The card that asks, as a sheet or in place: what holds the keys while it shows.
    readonly property Item question: (root.inPlace ? card : sheet.contentItem) as Item

    ConfirmCardStyle {
        id: style
    }

    T.Popup {
        id: sheet
        objectName: "sheet"
        parent: root
        // Centred by the width it asks for: one narrowed to fit a window still without its size takes its
        // width back later.
        x: parent ? Math.round((parent.width - implicitWidth) / 2) : 0
        y: 0
        padding: 0
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        modal: true
        // A dimmer of nothing drawn, which marks what the sheet covers.
        dim: true
        focus: true
        closePolicy: T.Popup.NoAutoClose
        visible: !root.inPlace && root.showing
        // The sheet keeps the clicks from what its dimmer covers, the item it hangs from, and from nothing
        // above it: the window's menu bar stays in reach of the mouse. The popup makes the dimmer from
        // this component, in this file's context, which qmllint does not follow.
        T.Overlay.modal: Item {
            y: root.y + (root.parent !== null ? root.parent.mapToItem(null, 0, 0).y : 0) // qmllint disable unqualified
        }
        // Closed from outside while still pending: the question goes, as after Cancel.
        onClosed: if (!root.inPlace && root.showing) root.pending.cancel()
        contentItem: ConfirmSheet {
            objectName: "sheetCard"
            pending: root.pending
            // Hanging from the top of the item, the card may reach its bottom and no further.
            room: root.height
            focus: true
        }
    }

    Item {
        id: overlay
        objectName: "inPlace"
        anchors.fill: parent
        visible: root.inPlace && root.showing
        onVisibleChanged: if (visible) card.forceActiveFocus()

        Rectangle {
            objectName: "scrim"
            anchors.fill: parent
            color: style.look.scrim
            Accessible.ignored: true

            // Clicks, presses, scrolls and hovering stop here: nothing reaches the content below and
            // nothing cancels.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                preventStealing: true
                onWheel: (wheel) => { wheel.accepted = true }
            }
        }

        Item {
            anchors.centerIn: parent
            width: card.implicitWidth
            height: card.implicitHeight

            ShapeView {
                anchors.fill: parent
                anchors.margins: -reach
                radius: style.look.radius
                continuous: true
                fillTop: style.look.shadowColor
                fillBottom: style.look.shadowColor
                shadowColor: style.look.shadowColor
                shadowRadius: style.look.shadowRadius
                shadowX: style.look.shadowX
                shadowY: style.look.shadowY
            }
            ConfirmSheet {
                id: card
                objectName: "inPlaceCard"
                anchors.fill: parent
                pending: root.pending
                radius: style.look.radius
                // Centred, with the card's padding kept clear above and below it.
                room: root.height - 2 * style.look.padding
            }
            ShapeView {
                anchors.fill: parent
                radius: style.look.radius
                continuous: true
                strokeTop: style.look.edge
                strokeBottom: style.look.edge
                strokeWidth: style.look.edgeWidth
            }
        }
    }
}
