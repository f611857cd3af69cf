import QtQuick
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
            onClicked: menu.openFrom(more)

            Accessible.role: Accessible.ButtonMenu
            Accessible.name: style.look.moreTitle
            Accessible.description: style.menuValue(row.titles(row.menuTools))

            ActionMenu {
                id: menu
                objectName: "moreMenu"
                title: style.look.moreTitle
                lines: row.menuTools.map(tool => ({ text: tool.title, symbol: tool.symbol, enabled: tool.enabled,
                                                    run: tool.run }))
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
