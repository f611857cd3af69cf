pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The kit's extra windows and their pieces, light on the left and dark on the right: a glass window's
// content with its step dots under a top rule, the overflow tool row at three widths, the menu-bar
// panel's card with the menu-bar icon card in it, status glyphs plain, paused and needing attention,
// the round row buttons, and one screen of the area selector with a selection and its size badge.
Item {
    id: page

    width: 1200
    height: 740
    Environment.accentName: "uninstall"
    Environment.offscreen: true

    function tool(title, symbol, enabled) {
        return { title: title, symbol: symbol, enabled: enabled, run: () => {} }
    }
    readonly property var tools: [tool("Import", "plus", true), tool("Export", "arrow.down.circle", true),
        tool("Share", "square.on.square", true), tool("Archive", "tray", false)]
    readonly property var pinned: [tool("Settings", "gearshape", true)]

    Row {
        anchors.fill: parent

        Repeater {
            model: ["aqua", "darkAqua"]

            delegate: Item {
                id: half

                required property string modelData

                width: page.width / 2
                height: page.height
                Environment.appearance: half.modelData

                Backdrop {
                    anchors.fill: parent
                }

                Column {
                    x: 24
                    y: 20
                    width: parent.width - 48
                    spacing: 16

                    Text {
                        text: "Windows"
                        font.pixelSize: 22
                        font.weight: Font.Bold
                        color: half.Environment.ink.primary
                    }

                    // A glass window's content: a top rule, the step dots and a line of text.
                    Rectangle {
                        width: parent.width
                        height: insets.implicitHeight
                        radius: 12
                        color: half.Environment.surface.card
                        border.color: half.Environment.surface.cardStroke

                        WindowInsets {
                            id: insets
                            width: parent.width
                            topRule: true

                            Column {
                                spacing: 10
                                StepDots {
                                    count: 4
                                    current: 1
                                }
                                Text {
                                    text: "Step two: choose what to keep."
                                    font.pixelSize: 13
                                    color: half.Environment.ink.primary
                                }
                            }
                        }
                    }

                    Repeater {
                        model: [540, 330, 200]
                        delegate: OverflowToolRow {
                            required property int modelData
                            width: modelData
                            tools: page.tools
                            pinned: page.pinned
                        }
                    }

                    Row {
                        spacing: 16

                        // The menu-bar panel's card, as it drops from its status item.
                        Rectangle {
                            width: 330
                            height: card.implicitHeight + 28
                            radius: 24
                            color: half.Environment.surface.windowTop
                            border.color: half.Environment.surface.cardStroke

                            MenuBarIconCard {
                                id: card
                                x: 14
                                y: 14
                                width: 302
                                app: "Uninstall"
                                isOn: false
                            }
                        }

                        Column {
                            spacing: 12

                            Row {
                                spacing: 14
                                Repeater {
                                    model: ["", "paused", "attention"]
                                    delegate: StatusGlyphView {
                                        required property string modelData
                                        symbol: "trash"
                                        mark: modelData
                                        size: 36
                                        description: "Uninstall"
                                        color: half.Environment.ink.primary
                                    }
                                }
                            }
                            Row {
                                spacing: 10
                                RowIconButton { symbol: "xmark"; label: "Remove" }
                                RowIconButton { symbol: "folder"; label: "Show in Finder" }
                                RowIconButton { symbol: "eye.slash"; label: "Hide"; enabled: false }
                            }
                            StepDots {
                                count: 5
                                current: 4
                            }
                        }
                    }

                    // One screen of the area selector, scaled down, with a selection and the hint.
                    Rectangle {
                        width: parent.width
                        height: 250
                        clip: true
                        gradient: Gradient {
                            GradientStop { position: 0; color: "#5a86c8" }
                            GradientStop { position: 1; color: "#c8a05a" }
                        }

                        SelectionView {
                            anchors.fill: parent
                            selection: Qt.rect(160, 40, 260, 130)
                            hint: "Drag over an area"
                            showsHint: false
                        }
                    }
                }
            }
        }
    }
}
