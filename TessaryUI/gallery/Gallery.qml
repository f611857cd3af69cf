pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// Every piece of the kit, once in the light appearance and once in the dark one, side by side.
Item {
    id: gallery

    // One kind of pill in its idle, pressed and disabled states.
    component PillRow: Row {
        id: pillRow

        property string title
        property bool prominent: false
        property bool large: false
        property string label
        property string symbol

        spacing: 12

        Text {
            width: 110
            anchors.verticalCenter: parent.verticalCenter
            text: pillRow.title
            font.pixelSize: 12
            color: pillRow.Environment.ink.secondary
        }
        Repeater {
            model: ["idle", "pressed", "disabled"]
            delegate: Item {
                id: pill

                required property string modelData

                width: 118
                height: button.implicitHeight

                PillButton {
                    id: button
                    anchors.verticalCenter: parent.verticalCenter
                    text: pillRow.label
                    symbol: pillRow.symbol
                    prominent: pillRow.prominent
                    large: pillRow.large
                    // Only the pressed one is held down; the others press under the pointer.
                    down: pill.modelData === "pressed" ? true : undefined
                    enabled: pill.modelData !== "disabled"
                }
            }
        }
    }

    property bool reduceMotion: false

    width: 1200
    height: 760
    Environment.accentName: "uninstall"
    Environment.reduceMotionOverride: reduceMotion ? true : undefined

    Row {
        anchors.fill: parent

        Repeater {
            model: ["aqua", "darkAqua"]

            delegate: Item {
                id: half

                required property string modelData

                width: gallery.width / 2
                height: gallery.height
                Environment.appearance: half.modelData

                Backdrop {
                    anchors.fill: parent
                }

                Column {
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 18

                    Item {
                        width: parent.width
                        height: toggle.implicitHeight

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: half.modelData === "darkAqua" ? "Dark" : "Light"
                            font.pixelSize: 26
                            font.weight: Font.Bold
                            color: half.Environment.ink.primary
                        }
                        PillButton {
                            id: toggle
                            anchors.right: parent.right
                            text: "Reduce Motion"
                            symbol: gallery.reduceMotion ? "checkmark" : ""
                            prominent: gallery.reduceMotion
                            onClicked: gallery.reduceMotion = !gallery.reduceMotion
                        }
                    }

                    Glass {
                        width: parent.width
                        height: pills.implicitHeight + 32

                        Column {
                            id: pills
                            x: 16
                            y: 16
                            spacing: 12

                            Row {
                                spacing: 12
                                Repeater {
                                    model: ["", "Idle", "Pressed", "Disabled"]
                                    delegate: Text {
                                        id: heading
                                        required property int index
                                        required property string modelData
                                        width: heading.index === 0 ? 110 : 118
                                        text: heading.modelData
                                        font.pixelSize: 11
                                        font.weight: Font.DemiBold
                                        color: half.Environment.ink.tertiary
                                    }
                                }
                            }
                            PillRow { title: "Prominent, large"; prominent: true; large: true; label: "Uninstall" }
                            PillRow { title: "Prominent, small"; prominent: true; label: "Remove"; symbol: "trash" }
                            PillRow { title: "Plain, large"; large: true; label: "Show Files" }
                            PillRow { title: "Plain, small"; label: "Clear"; symbol: "xmark" }
                        }
                    }

                    Glass {
                        width: parent.width
                        height: keys.implicitHeight + 32

                        Row {
                            id: keys
                            x: 16
                            y: 16
                            spacing: 8

                            Repeater {
                                model: ["⌘", "⌥", "⇧", "A", "M", "7", "Space", "Delete", "F12"]
                                delegate: KeyCap {
                                    id: cap
                                    required property string modelData
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: cap.modelData
                                }
                            }
                            Item { width: 16; height: 1 }
                            DangerIconLabel {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "trash"
                                text: "Move to Trash"
                                color: half.Environment.ink.primary
                                font.pixelSize: 13
                            }
                        }
                    }

                    Glass {
                        width: parent.width
                        height: empty.implicitHeight

                        EmptyState {
                            id: empty
                            width: parent.width
                            symbol: "magnifyingglass"
                            title: "Nothing matches"
                            line: "No app, helper or leftover has these letters in its name. Try fewer letters, or clear the search to see every row."
                            action: ({ title: "Clear Search", run: function() {} })
                            prominent: true
                        }
                    }
                }
            }
        }
    }
}
