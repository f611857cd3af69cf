pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI
import Uninstall

// The result card of an update run, centred: how many apps changed, what happened to them, the apps not
// updated and why, the offer to put the old versions back while it stands, and Done. A new identity
// (once the old versions are back) builds the card anew, so its figure rolls again.
Item {
    id: root

    required property UpdatesViewModel updates

    Repeater {
        // None while hidden, where its Return and Escape would clash with the window's.
        model: root.visible ? [root.updates.cardIdentity] : []

        DoneCard {
            objectName: "updatesCard"
            anchors.centerIn: parent
            width: Math.min(root.width - 48, 440)
            value: root.updates.cardValue
            text: function (shown) { return root.updates.figureText(shown) }
            line: root.updates.cardLine
            // The kit's card reads plain script objects.
            skipped: Array.from(root.updates.cardSkipped, (item) => ({ name: item.name, reason: item.reason }))
            putBack: root.updates.cardOffersPutBack ? function () { root.updates.putBack() } : null
            next: ({ "title": root.updates.doneTitle, "run": function () { root.updates.closeDone() } })
        }
    }
}
