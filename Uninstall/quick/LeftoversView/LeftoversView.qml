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
        // The list's own ring, while no line of it can have the keyboard.
        FocusRing {
            target: scroller
            inset: 4
            radius: 16
            shown: scroller.activeFocus && scroller.currentIndex < 0
        }
        KeepFocusInView {
            id: keeper

            flickable: scroller
        }
        // The list opens at its top once it has its height, then shows the keys' line.
        ListStart {
            id: start

            list: scroller
            onResized: if (scroller.activeFocus)
                scroller.follow()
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
            // The list takes the keyboard as soon as it shows: one stop of the Tab order, on the line its
            // arrows stand on, however many lines there are; Tab goes on past it. On a group's line Left
            // and Right go between its box and its chevron; Space ticks a box, Space or Return opens a
            // group, the menu key opens an item's menu.
            focus: root.takesKeys
            activeFocusOnTab: true
            keyNavigationEnabled: false
            highlightFollowsCurrentItem: false
            onVisibleChanged: if (visible)
                forceActiveFocus()
            Accessible.role: Accessible.List
            Accessible.name: root.leftovers.listTitle
            Accessible.focusable: true

            // The line the keys stand on, built and brought into view when it lies outside, once the list
            // has its height.
            function follow() {
                const line = root.leftovers.currentLine
                if (scroller.currentIndex !== line)
                    scroller.currentIndex = line
                if (line >= 0 && scroller.activeFocus && start.show(line))
                    keeper.follow()
            }
            Connections {
                target: root.leftovers
                function onSpotChanged() { scroller.follow() }
            }
            onActiveFocusChanged: if (activeFocus)
                scroller.follow()
            Component.onCompleted: scroller.follow()

            // Select All of the Edit menu, sent to the item with the keyboard focus and its parents.
            function selectAll() {
                root.leftovers.tickAll()
            }

            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_A) {
                    event.accepted = root.leftovers.pressA((event.modifiers & Qt.ControlModifier) !== 0,
                                                           (event.modifiers & Qt.ShiftModifier) !== 0)
                    return
                }
                const line = scroller.currentItem
                if ((event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))
                        && line !== null && line.openMenuByKeys !== undefined) {
                    line.openMenuByKeys()
                    event.accepted = true
                    return
                }
                // A page: as many lines as the view holds of the one the keys stand on, less one.
                const page = Math.max(1, Math.floor(scroller.height / Math.max(line !== null ? line.height : 34, 1)) - 1)
                event.accepted = root.leftovers.pressKey(event.key, event.modifiers, page)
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
