pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import TessaryUI

// The kit's list pieces, once in the light appearance and once in the dark one, side by side, drawn as
// nobody saw them move: search fields, the bulk bar, a menu chip, a long tick table and the area
// sidebar.
Item {
    id: page

    width: 1200
    height: 820
    Environment.accentName: "uninstall"
    Environment.offscreen: true

    component Label: Text {
        width: 110
        font.pixelSize: 12
        color: Environment.ink.secondary
    }

    // Rows of a long list: apps, and every fifth a folder of leftovers, 28 points each.
    readonly property var tickRows: Array.from({ length: 400 }, (_, i) => ({
        id: "app" + i,
        kind: i % 5 === 4 ? "folder" : "app",
        height: 28
    }))

    component TickRow: TickTableCell {
        id: cell

        property string symbol
        property string title

        ShapeView {
            anchors.fill: parent
            anchors.margins: 2
            radius: 6
            visible: cell.highlighted
            fillTop: Environment.accentTop
            fillBottom: Environment.accentBottom
        }
        SymbolImage {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            pointSize: 14
            name: cell.symbol
            color: cell.highlighted ? Environment.ink.onAccent : Environment.ink.secondary
        }
        Text {
            x: 32
            anchors.verticalCenter: parent.verticalCenter
            text: cell.title
            font.pixelSize: 13
            color: cell.highlighted ? Environment.ink.onAccent : Environment.ink.primary
        }
    }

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

                Glass {
                    anchors.fill: parent
                    anchors.margins: 24

                    Column {
                        x: 20
                        y: 20
                        spacing: 16

                        Text {
                            text: "Lists"
                            font.pixelSize: 22
                            font.weight: Font.Bold
                            color: half.Environment.ink.primary
                        }
                        Row {
                            spacing: 12
                            Label { text: "Find"; anchors.verticalCenter: parent.verticalCenter }
                            FindField { width: 180; prompt: "Search" }
                            FindField { width: 180; prompt: "Search"; text: "Safari" }
                        }
                        Row {
                            spacing: 12
                            Label { text: "Fields"; anchors.verticalCenter: parent.verticalCenter }
                            GlassField { width: 120; prompt: "Name" }
                            GlassField { width: 120; prompt: "Password"; kind: "secure"; text: "secret" }
                            GlassField { width: 120; prompt: "Code"; kind: "monospaced"; text: "0xA7" }
                        }
                        Row {
                            spacing: 12
                            Label { text: "Bulk bar"; anchors.verticalCenter: parent.verticalCenter }
                            BulkBar {
                                width: 420
                                ticked: 3
                                total: 10
                                size: "1.2 MB"
                                untick: "shown"
                                tickAllShown: () => {}
                                untickAll: () => {}
                            }
                        }
                        Row {
                            spacing: 12
                            Label { text: "Menu chip"; anchors.verticalCenter: parent.verticalCenter }
                            MenuChip {
                                title: "Show"
                                selection: "All Apps"
                                options: ["All Apps", "Large Apps", "Unused Apps"]
                            }
                        }
                        Row {
                            spacing: 12
                            Label { text: "Tick table" }
                            TickTable {
                                objectName: "tickTable"
                                width: 380
                                height: 196
                                rowHeight: 28
                                rows: page.tickRows
                                chosen: "app2"

                                DelegateChoice {
                                    roleValue: "app"
                                    TickRow { symbol: "tray"; title: "App " + rowId.slice(3) }
                                }
                                DelegateChoice {
                                    roleValue: "folder"
                                    TickRow { symbol: "folder"; title: "Leftovers of app " + rowId.slice(3) }
                                }
                            }
                        }
                        Row {
                            spacing: 12
                            Label { text: "Sidebar"; anchors.verticalCenter: parent.verticalCenter }
                            AreaSidebar {
                                height: 290
                                selection: "apps"
                                areas: [
                                    { id: "apps", title: "Apps", symbol: "tray", busy: 0.45, count: 12, countSpoken: "12 apps", bumps: 0 },
                                    { id: "left", title: "Leftovers", symbol: "trash", busy: "unknown", count: 3, countSpoken: "3 items", bumps: 0 },
                                    { id: "ext", title: "Extensions", symbol: "puzzlepiece.extension", bumps: 0 },
                                    { id: "log", title: "Log", symbol: "clock.arrow.circlepath", bumps: 0 },
                                ]
                            }
                        }
                    }
                }
            }
        }
    }
}
