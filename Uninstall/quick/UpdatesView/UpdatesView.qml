pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI
import Uninstall

// The updates area: the notes on the last check, the updates it found with their ticks under a bulk bar,
// and the switch that allows checks at all; or, after an update run, its result card alone. Everything
// comes from `updates`.
Item {
    id: root

    required property UpdatesViewModel updates

    readonly property bool listShown: root.visible && root.updates.pane === "list"

    // The list takes the keyboard while it shows; the window's loader of the area passes it on.
    readonly property bool takesKeys: root.listShown && list.visible

    // Scrolls the least that shows the whole item, the row at the list's cursor.
    function reveal(item) {
        const top = item.mapToItem(scroller.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top - 8)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom - scroller.height + 8)
    }

    // Ctrl+R: the Check Again that shows, while it is on.
    Shortcut {
        sequence: "Ctrl+R"
        enabled: root.listShown && root.updates.showsReport
                 && (root.updates.upToDate ? root.updates.checkAgainEnabled : root.updates.bulkCheckAgainEnabled)
        onActivated: root.updates.checkAgain()
    }

    Glass {
        anchors.fill: parent
        radius: 24
    }

    UpdatesDone {
        objectName: "updatesDone"
        anchors.fill: parent
        visible: root.visible && root.updates.pane === "card"
        updates: root.updates
    }

    KeepFocusInView {
        flickable: scroller
    }

    Flickable {
        id: scroller

        objectName: "updatesScroller"
        anchors.fill: parent
        visible: root.updates.pane === "list"
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content

            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 12

            NoteLine {
                objectName: "offlineNote"
                width: parent.width
                visible: root.updates.showsReport && root.updates.offline
                symbol: "wifi.slash"
                text: root.updates.offlineText
            }

            Item {
                objectName: "upToDate"
                width: parent.width
                height: Math.max(upToDateText.implicitHeight, checkAgain.implicitHeight)
                visible: root.updates.showsReport && root.updates.upToDate

                Text {
                    id: upToDateText

                    anchors.left: parent.left
                    anchors.right: checkAgain.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.updates.upToDateText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: WindowFonts.cardTitle
                    color: Environment.ink.primary
                }
                PillButton {
                    id: checkAgain

                    objectName: "checkAgain"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: root.updates.checkAgainEnabled
                    text: root.updates.checkAgainTitle
                    onClicked: root.updates.checkAgain()
                }
            }

            BulkBar {
                objectName: "updatesBulk"
                x: 12
                width: parent.width - 12
                visible: root.updates.showsReport && root.updates.showsList
                enabled: root.updates.bulkBarEnabled
                ticked: root.updates.ticked
                total: root.updates.total
                untick: "all"
                tickAllShown: function () { root.updates.tickAllShown() }
                untickAll: function () { root.updates.untickAll() }

                PillButton {
                    objectName: "bulkCheckAgain"
                    enabled: root.updates.bulkCheckAgainEnabled
                    text: root.updates.checkAgainTitle
                    onClicked: root.updates.checkAgain()
                }
            }

            // The findings on a card; the keys of a focused list move the cursor and tick.
            Rectangle {
                id: list

                objectName: "updatesList"
                width: parent.width
                height: rows.implicitHeight + 8
                visible: root.updates.showsReport && root.updates.showsList
                radius: 14
                color: Environment.surface.card
                border.color: Environment.surface.cardStroke
                border.width: 1
                focus: root.takesKeys
                // A stop of the Tab order, read as the list of what was found and ringed; Tab goes on to
                // the rows' ticks and buttons.
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: root.updates.listTitle
                Accessible.focusable: true
                onVisibleChanged: if (visible && root.listShown)
                    forceActiveFocus()
                Keys.onPressed: (event) => { event.accepted = root.updates.pressKey(event.key, event.modifiers) }

                FocusRing {
                    radius: 14
                }

                // Select All of the Edit menu, sent to the item with the keyboard focus and its parents.
                function selectAll() {
                    root.updates.tickAllShown()
                }

                Column {
                    id: rows

                    x: 4
                    y: 4
                    width: parent.width - 8

                    Repeater {
                        model: root.updates.rows

                        Column {
                            id: entry

                            required property int index
                            required property var model

                            width: rows.width

                            UpdateRow {
                                id: updateRow

                                width: parent.width
                                updates: root.updates
                                index: entry.index
                                path: entry.model.path
                                name: entry.model.name
                                macOS: entry.model.macOS
                                versionLine: entry.model.versionLine
                                status: entry.model.status
                                statusFailed: entry.model.statusFailed
                                ticked: entry.model.ticked
                                tickable: entry.model.tickable
                                tickBoxEnabled: entry.model.tickBoxEnabled
                                trailing: entry.model.trailing
                                trailingText: entry.model.trailingText
                                trailingSpoken: entry.model.trailingSpoken
                                trailingEnabled: entry.model.trailingEnabled
                                label: entry.model.label
                                value: entry.model.value
                                hint: entry.model.hint
                                icon: entry.model.icon
                                current: entry.model.current
                                onCurrentChanged: if (current && list.activeFocus)
                                    root.reveal(updateRow)
                            }
                            Rectangle {
                                x: 74
                                width: parent.width - 74
                                height: 1
                                visible: entry.index < root.updates.count - 1
                                color: Environment.surface.hairline
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "footnotes"
                width: parent.width
                visible: root.updates.showsReport && root.updates.footnotes.length > 0
                spacing: 4

                Repeater {
                    model: root.updates.showsReport ? root.updates.footnotes : []

                    Text {
                        required property string modelData

                        width: parent.width
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: WindowFonts.captionText
                        color: Environment.ink.tertiary
                    }
                }
            }

            // The settings card, always there.
            Rectangle {
                objectName: "settingsCard"
                width: parent.width
                height: settings.implicitHeight + 24
                radius: 14
                color: Environment.surface.card
                border.color: Environment.surface.cardStroke
                border.width: 1

                Column {
                    id: settings

                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8

                    GlowSwitch {
                        objectName: "checksSwitch"
                        width: parent.width
                        enabled: root.updates.switchEnabled
                        checked: root.updates.checksOn
                        text: root.updates.toggleTitle
                        onToggled: root.updates.setChecks(checked)
                    }
                    Text {
                        objectName: "settingText"
                        width: parent.width
                        text: root.updates.settingText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: WindowFonts.captionText
                        color: Environment.ink.secondary
                    }
                }
            }
        }
    }
}
