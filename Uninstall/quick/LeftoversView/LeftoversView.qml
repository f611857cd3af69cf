import QtQuick
import Qt.labs.qmlmodels
import TessaryUI
import Uninstall

// The leftovers area: while the search runs, its pulse; then what apps that are gone left behind, filed
// under each app's name, and the installer files, each with a tick; or that nothing was found. The
// result screen of a removal stands in its place (the main window draws it). Everything comes from
// `leftovers`.
Item {
    id: root

    required property LeftoversViewModel leftovers

    // The list takes the keyboard while it shows; the window's loader of the area passes it on.
    readonly property bool takesKeys: list.visible

    Glass {
        anchors.fill: parent
        radius: 24
        visible: root.leftovers.pane !== "result"
    }

    WorkingState {
        objectName: "leftoversSearching"
        anchors.centerIn: parent
        width: parent.width
        visible: root.leftovers.pane === "searching"
        symbol: "shippingbox"
        text: root.leftovers.searchingText
    }

    EmptyState {
        objectName: "leftoversNone"
        anchors.centerIn: parent
        width: parent.width
        visible: root.leftovers.pane === "nothing"
        symbol: "checkmark.seal"
        title: root.leftovers.noneTitle
        line: root.leftovers.noneLine
        prominent: true
    }

    Item {
        id: list

        objectName: "leftoversList"
        anchors.fill: parent
        visible: root.leftovers.pane === "list"
        clip: true

        BulkBar {
            id: bulk

            objectName: "leftoversBulk"
            x: 28
            y: 12
            width: parent.width - 44
            enabled: !root.leftovers.working
            ticked: root.leftovers.ticked
            total: root.leftovers.total
            untick: "all"
            tickAllShown: function () { root.leftovers.tickAll() }
            untickAll: function () { root.leftovers.untickAll() }
        }
        FocusRing {
            target: scroller
            inset: 4
            radius: 16
        }
        KeepFocusInView {
            flickable: scroller
        }
        Rectangle {
            id: divider

            y: bulk.y + bulk.height + 8
            width: parent.width
            height: 1
            color: Environment.surface.hairline
        }

        // The notes, each section's heading and, on the section's card, its groups and the items of the
        // open ones: one line each, built as they scroll into view however many there are.
        ListView {
            id: scroller

            objectName: "leftoversScroller"
            anchors.top: divider.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            topMargin: 16
            bottomMargin: 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            reuseItems: true
            model: root.leftovers.lines
            // The list takes the keyboard as soon as it shows: a stop of the Tab order, ringed, whose
            // arrows and page keys scroll it; Tab goes on to the rows' chevrons and ticks.
            focus: root.takesKeys
            activeFocusOnTab: true
            onVisibleChanged: if (visible)
                forceActiveFocus()
            Accessible.role: Accessible.List
            Accessible.name: root.leftovers.listTitle
            Accessible.focusable: true

            // Select All of the Edit menu, sent to the item with the keyboard focus and its parents.
            function selectAll() {
                root.leftovers.tickAll()
            }

            Keys.onPressed: (event) => {
                const page = scroller.height - 40
                const step = event.key === Qt.Key_Down ? 40 : event.key === Qt.Key_Up ? -40
                           : event.key === Qt.Key_PageDown ? page : event.key === Qt.Key_PageUp ? -page : 0
                if (step !== 0) {
                    const bottom = Math.max(0, scroller.contentHeight - scroller.height)
                    scroller.contentY = Math.max(0, Math.min(bottom, scroller.contentY + step))
                    event.accepted = true
                    return
                }
                if (event.key !== Qt.Key_A)
                    return
                event.accepted = root.leftovers.pressA((event.modifiers & Qt.ControlModifier) !== 0,
                                                       (event.modifiers & Qt.ShiftModifier) !== 0)
            }

            delegate: DelegateChooser {
                role: "kind"

                DelegateChoice {
                    roleValue: "note"

                    Item {
                        id: noteLine

                        required property int index
                        required property string key
                        required property string symbol
                        required property string text

                        objectName: key === "note:status" ? "statusNote" : "passwordNote"
                        x: 16
                        width: scroller.width - 32 // qmllint disable unqualified
                        height: note.height + (index > 0 ? 12 : 0)

                        NoteLine {
                            id: note

                            y: noteLine.height - height
                            width: noteLine.width
                            symbol: noteLine.symbol
                            text: noteLine.text
                        }
                    }
                }
                DelegateChoice {
                    roleValue: "heading"

                    Column {
                        id: heading

                        required property int index
                        required property string key
                        required property string text
                        required property string note

                        objectName: key === "heading:gone" ? "goneSection" : "installersSection"
                        x: 16
                        width: scroller.width - 32 // qmllint disable unqualified
                        topPadding: index > 0 ? 12 : 0
                        bottomPadding: 8
                        spacing: 8

                        Text {
                            width: heading.width
                            text: heading.text
                            textFormat: Text.PlainText
                            font: WindowFonts.cardTitle
                            color: Environment.ink.primary
                        }
                        Text {
                            width: heading.width
                            text: heading.note
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: WindowFonts.captionText
                            color: Environment.ink.secondary
                        }
                    }
                }
                DelegateChoice {
                    roleValue: "group"

                    GoneAppRow {
                        x: 16
                        width: scroller.width - 32 // qmllint disable unqualified
                        leftovers: root.leftovers // qmllint disable unqualified
                    }
                }
                DelegateChoice {
                    roleValue: "item"

                    LeftoverItemRow {
                        x: 16
                        width: scroller.width - 32 // qmllint disable unqualified
                        leftovers: root.leftovers // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
