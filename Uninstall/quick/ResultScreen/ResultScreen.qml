import QtQuick
import TessaryUI
import Uninstall

// The result screen of an area after a move or a put back: the done card with the way back, what
// stayed, Try Again, the way to the log and, after an app went, the way to its privacy settings.
// Everything comes from `screen`.
Item {
    id: root

    required property ResultScreenModel screen
    // The list of what stayed starts closed on every new screen.
    property bool showStayed: false

    Glass {
        anchors.fill: parent
        radius: 24
    }

    Connections {
        target: root.screen
        function onIdentityChanged() { root.showStayed = false }
    }

    // Gives the keyboard to the card's Done, at once or as soon as the card is made.
    property bool keysWanted: false
    function takeKeys() {
        const card = cards.count > 0 ? cards.itemAt(0) as DoneCard : null
        if (card !== null)
            card.takeKeys()
        root.keysWanted = card === null
        return true
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 8

        // A new card for each outcome, so that its counter starts again; none while hidden, where its
        // Return and Escape would clash with the flow bar's.
        Repeater {
            id: cards
            model: root.visible && root.screen.identity !== "" ? [root.screen.identity] : []
            // A card made anew takes the keyboard from the one it replaces.
            onItemRemoved: (index, item) => {
                if ((item as DoneCard).holdsKeys)
                    root.keysWanted = true
            }
            onItemAdded: (index, item) => {
                if (root.keysWanted) {
                    // Named first: a line opening with a bracket would carry on the assignment above it.
                    const card = item as DoneCard
                    root.keysWanted = false
                    card.takeKeys()
                }
            }

            DoneCard {
                // The identity of the outcome the card was made for.
                required property string modelData

                objectName: "doneCard"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 440)
                // What the pane leaves beside the rest of the screen, so that a long skipped list scrolls
                // within it.
                maxHeight: root.height - 24 - (stayed.visible ? stayed.height + 8 : 0) // qmllint disable unqualified
                           - (tryAgain.visible ? tryAgain.height + 8 : 0) - showInLog.height - 8
                           - (privacyRow.visible ? privacyRow.height + 8 : 0)
                value: root.screen.value // qmllint disable unqualified
                check: root.screen.moved // qmllint disable unqualified
                text: function(shown) { return root.screen.counterText(shown) }
                line: root.screen.line // qmllint disable unqualified
                // The rows are made as the card's list shows them, the copy of all of them on request.
                skippedModel: root.screen.skippedRows // qmllint disable unqualified
                skippedAll: ({ "count": root.screen.skippedRows.count, "copy": function() { return root.screen.skippedRows.text() } }) // qmllint disable unqualified
                putBack: root.screen.offersPutBack ? function() { root.screen.putBack() } : null // qmllint disable unqualified
                next: ({ "title": root.screen.doneTitle, "run": function() { root.screen.done() } }) // qmllint disable unqualified
            }
        }

        Column {
            id: stayed
            objectName: "stayedSection"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 440)
            visible: root.screen.stayedTitle !== ""
            spacing: 3

            ChevronButton {
                objectName: "stayedDisclosure"
                anchors.horizontalCenter: parent.horizontalCenter
                title: root.screen.stayedTitle
                open: root.showStayed
                onToggled: root.showStayed = !root.showStayed
            }
            // The rows are made as they scroll into view: a move stopped at once leaves every item.
            ListView {
                id: stayedRows
                objectName: "stayedRows"
                width: parent.width
                visible: root.showStayed
                height: visible ? Math.min(contentHeight, stayedRowMetrics.height * 8 + spacing * 7) : 0
                model: root.showStayed ? root.screen.stayedRows : null
                clip: true
                cacheBuffer: 0
                spacing: 3
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds

                delegate: Text {
                    required property string modelData

                    width: ListView.view.width
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    font: WindowFonts.captionText
                    color: Environment.ink.secondary
                }

                FontMetrics {
                    id: stayedRowMetrics
                    font: WindowFonts.captionText
                }
            }
        }

        PillButton {
            id: tryAgain
            objectName: "tryAgain"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.screen.showsTryAgain
            text: root.screen.tryAgainTitle
            onClicked: root.screen.tryAgain()
        }

        PlainLink {
            id: showInLog
            objectName: "showInLog"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screen.showInLogTitle
            onClicked: root.screen.showInLog()
        }

        Row {
            id: privacyRow
            objectName: "privacyRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.screen.showsPrivacy
            topPadding: 8
            spacing: 8

            Text {
                anchors.verticalCenter: privacyButton.verticalCenter
                text: root.screen.privacyLine
                textFormat: Text.PlainText
                font: WindowFonts.captionText
                color: Environment.ink.secondary
            }
            PlainLink {
                id: privacyButton

                objectName: "privacyButton"
                text: root.screen.privacyTitle
                onClicked: root.screen.openPrivacy()
            }
        }
    }
}
