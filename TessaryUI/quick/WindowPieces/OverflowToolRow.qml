import QtQuick
import QtQuick.Controls as Controls
import QtQml.Models
import TessaryUI

// A row of tool buttons across the top of a window: the leading `tools` that fit its width, a More menu
// with the rest when some do not, and the `pinned` tools at the right end, always shown. A tool is
// `{ title, symbol, enabled, run }`; its title names it, so the titles of a row differ. Choosing a tool,
// in the row or in the menu, calls its `run`; a disabled one cannot be chosen in either.
Item {
    id: row

    property var tools: []
    property var pinned: []

    OverflowToolRowStyle {
        id: style
    }

    function titles(list) {
        return list.map(tool => tool.title)
    }

    // How many of the leading tools show in the row; the rest are in the menu.
    readonly property int shownCount: style.fitCount(titles(tools), titles(pinned), width)
    readonly property var shownTools: tools.slice(0, shownCount)
    readonly property var menuTools: tools.slice(shownCount)

    implicitHeight: style.look.height
    height: style.look.height

    Row {
        objectName: "shown"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: style.look.spacing

        Repeater {
            model: row.shownTools
            delegate: PillButton {
                required property var modelData
                objectName: "tool " + modelData.title
                text: modelData.title
                symbol: modelData.symbol
                enabled: modelData.enabled
                onClicked: modelData.run()
            }
        }

        PillButton {
            id: more
            objectName: "more"
            visible: row.menuTools.length > 0
            text: style.look.moreTitle
            symbol: style.look.moreSymbol
            onClicked: menu.popup(more, 0, more.height + 4)

            Accessible.role: Accessible.ButtonMenu
            Accessible.name: style.look.moreTitle
            Accessible.description: style.menuValue(row.titles(row.menuTools))

            Controls.Menu {
                id: menu
                objectName: "moreMenu"

                palette.window: row.Environment.surface.windowTop
                palette.windowText: row.Environment.ink.primary
                palette.base: row.Environment.surface.windowTop
                palette.text: row.Environment.ink.primary
                palette.light: row.Environment.surface.controlStrong
                palette.midlight: row.Environment.surface.control
                palette.mid: row.Environment.surface.hairline
                palette.dark: row.Environment.surface.controlStroke
                palette.highlight: row.Environment.accentTop
                palette.highlightedText: row.Environment.accentInk

                // The instantiator owns the lines it makes; the menu only takes them back before they go.
                Instantiator {
                    model: row.menuTools
                    delegate: Controls.MenuItem {
                        id: item
                        required property var modelData
                        objectName: "menuItem " + modelData.title
                        text: modelData.title
                        enabled: modelData.enabled
                        onTriggered: modelData.run()

                        contentItem: Row {
                            spacing: 6
                            opacity: item.enabled ? 1 : 0.4

                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                name: item.modelData.symbol
                                pointSize: 12
                                color: item.highlighted ? item.palette.highlightedText : item.palette.windowText
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: item.text
                                textFormat: Text.PlainText
                                font: item.font
                                color: item.highlighted ? item.palette.highlightedText : item.palette.windowText
                            }
                        }
                    }
                    onObjectAdded: (index, object) => menu.insertItem(index, object)
                    onObjectRemoved: (index, object) => {
                        for (let at = 0; at < menu.count; ++at) {
                            if (menu.itemAt(at) === object) {
                                menu.takeItem(at)
                                return
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        objectName: "pinned"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: style.look.spacing

        Repeater {
            model: row.pinned
            delegate: PillButton {
                required property var modelData
                objectName: "tool " + modelData.title
                text: modelData.title
                symbol: modelData.symbol
                enabled: modelData.enabled
                onClicked: modelData.run()
            }
        }
    }
}
