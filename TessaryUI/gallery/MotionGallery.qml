import QtQuick
import TessaryUI

// The kit's motion pieces, once in the light appearance and once in the dark one, side by side. With
// `still` (the default) every piece is drawn as nobody saw it move: in its still form, at fixed
// progress, so that a picture of the page is the same each time.
Item {
    id: page

    property bool still: true

    width: 1200
    height: 560
    Environment.accentName: "uninstall"
    Environment.offscreen: still

    component Label: Text {
        width: 110
        font.pixelSize: 12
        color: Environment.ink.secondary
    }

    component Tile: ShapeView {
        width: 40
        height: 40
        radius: 10
        fillTop: Environment.accentTop
        fillBottom: Environment.accentBottom
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: ["aqua", "darkAqua"]

            delegate: Item {
                id: half

                required property string modelData

                // The row fills the page.
                width: parent.width / 2
                height: parent.height
                Environment.appearance: half.modelData

                Backdrop {
                    anchors.fill: parent
                }

                Glass {
                    anchors.fill: parent
                    anchors.margins: 24

                    Column {
                        x: 20
                        y: 20
                        spacing: 16

                        Text {
                            text: "Motion"
                            font.pixelSize: 22
                            font.weight: Font.Bold
                            color: half.Environment.ink.primary
                        }
                        Row {
                            spacing: 12
                            Label { text: "Progress"; anchors.verticalCenter: parent.verticalCenter }
                            Column {
                                spacing: 8
                                Repeater {
                                    model: [0, 0.35, 1]
                                    delegate: GlassProgress { id: bar; required property real modelData; width: 200; height: 8; value: bar.modelData; title: "Progress" }
                                }
                            }
                        }
                        Row {
                            spacing: 12
                            Label { text: "Flow"; anchors.verticalCenter: parent.verticalCenter }
                            FlowDashes {
                                width: 200
                                height: 6
                                cyclesPerSecond: 0.8
                                lineWidth: 3
                                color: half.Environment.accentInk
                            }
                        }
                        Row {
                            spacing: 16
                            Label { text: "Pulse"; anchors.verticalCenter: parent.verticalCenter }
                            PulseDot { size: 8; anchors.verticalCenter: parent.verticalCenter }
                            PulseDot { size: 6; anchors.verticalCenter: parent.verticalCenter }
                            PulseGlyph { symbol: "trash"; size: 22; color: half.Environment.ink.primary }
                            RollingNumber {
                                anchors.verticalCenter: parent.verticalCenter
                                value: 1.2
                                text: "1.2 GB"
                                font.pixelSize: 20
                                font.weight: Font.Bold
                            }
                        }
                        Row {
                            spacing: 16
                            Label { text: "Done"; anchors.verticalCenter: parent.verticalCenter }
                            CheckDraw { size: 44 }
                            CheckDraw { size: 32; anchors.verticalCenter: parent.verticalCenter }
                        }
                        Row {
                            spacing: 12
                            Label { text: "State"; anchors.verticalCenter: parent.verticalCenter }
                            StateSymbol { face: "found"; count: 7 }
                            StateSymbol { face: "found"; count: 12 }
                            StateSymbol { face: "waiting" }
                            StateSymbol { face: "working" }
                            StateSymbol { face: "done" }
                            StateSymbol { face: "needsAction" }
                            StateSymbol { face: "off" }
                        }
                        Row {
                            spacing: 16
                            Label { text: "Modifiers"; anchors.verticalCenter: parent.verticalCenter }
                            Tile {
                                scale: bump.scale
                                Bump { id: bump; trigger: 1; peak: 1.12 }
                            }
                            Tile {
                                opacity: arrive.opacity
                                transform: Translate { y: arrive.rise }
                                Arrive { id: arrive; index: 2 }
                            }
                            Item {
                                width: 90
                                height: 40
                                Tile {
                                    width: 90
                                    scale: lift.scale
                                    HoverLift { id: lift; hovering: hover.hovered }
                                    HoverHandler { id: hover }
                                    ShapeView {
                                        anchors.fill: parent
                                        radius: 10
                                        fillTop: Qt.rgba(1, 1, 1, lift.highlightOpacity)
                                        fillBottom: Qt.rgba(1, 1, 1, lift.highlightOpacity)
                                    }
                                }
                                Shimmer { anchors.fill: parent; trigger: 1 }
                            }
                        }
                        Item {
                            width: 480
                            height: 70
                            Label { text: "Flights"; anchors.verticalCenter: parent.verticalCenter }
                            DockFlights {
                                id: flights
                                anchors.fill: parent
                                frozen: 0.5
                                face: Tile {}
                                Component.onCompleted: {
                                    add(Qt.rect(122, 15, 40, 40), Qt.rect(442, 15, 40, 40), "out", false)
                                    add(Qt.rect(122, 15, 40, 40), Qt.rect(442, 15, 40, 40), "back", true)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
