import QtQuick
import QtQuick.Controls as Controls
import TessaryUI

// A window's main menu, drawn as a menu bar at its top: the menus of `model`, each line an item with its
// keys, or a separator. The keys work while the window has the focus, a menu open or not, unless the
// focused item takes them itself (a text field its undo and copy keys); choosing a line, by click or by
// keys, runs it through the model.
Controls.MenuBar {
    id: bar

    property MainMenuModel model: MainMenuModel {}

    Binding {
        target: bar.model
        property: "window"
        value: bar.Window.window
    }

    palette.window: Environment.surface.windowTop
    palette.windowText: Environment.ink.primary
    palette.base: Environment.surface.windowTop
    palette.text: Environment.ink.primary
    palette.button: Environment.surface.windowTop
    palette.buttonText: Environment.ink.primary
    palette.light: Environment.surface.controlStrong
    palette.midlight: Environment.surface.control
    palette.mid: Environment.surface.hairline
    palette.dark: Environment.surface.controlStroke
    palette.highlight: Environment.accentTop
    palette.highlightedText: Environment.accentInk

    Component {
        id: menuMaker
        Controls.Menu {}
    }
    Component {
        id: separatorMaker
        Controls.MenuSeparator {}
    }
    Component {
        id: itemMaker
        Controls.MenuItem {
            id: item
            property var line
            objectName: "menuItem " + line.title
            text: line.title
            enabled: line.enabled
            checkable: line.checkable
            checked: line.checked
            onTriggered: bar.model.trigger(line.menu, line.line)

            // The title on the left, the keys on the right. Pop-ups follow the bar's palette but not
            // its environment, so both texts take their colours from the palette.
            contentItem: Item {
                implicitWidth: title.implicitWidth + 32 + keys.implicitWidth
                implicitHeight: Math.max(title.implicitHeight, keys.implicitHeight)
                opacity: item.enabled ? 1 : 0.4

                Text {
                    id: title
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.text
                    textFormat: Text.PlainText
                    font: item.font
                    color: item.highlighted ? item.palette.highlightedText : item.palette.windowText
                }
                Text {
                    id: keys
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.line.shortcut
                    textFormat: Text.PlainText
                    font: item.font
                    color: item.highlighted ? item.palette.highlightedText : item.palette.windowText
                    opacity: 0.55
                }
            }
        }
    }
    Component {
        id: keysMaker
        Shortcut {
            property var line
            sequence: line.shortcut
            enabled: line.enabled
            onActivated: bar.model.trigger(line.menu, line.line)
        }
    }

    property var keys: []

    // The menus and their keys are made again whenever the model's menus change.
    function rebuild() {
        while (bar.count > 0)
            bar.removeMenu(bar.menuAt(0))
        for (const shortcut of bar.keys)
            shortcut.destroy()
        const made = []
        for (const head of bar.model.menus) {
            const menu = menuMaker.createObject(null, { title: head.title })
            for (const line of head.lines) {
                menu.addItem(line.separator ? separatorMaker.createObject(null)
                                            : itemMaker.createObject(null, { line: line }))
                if (!line.separator && line.shortcut !== "")
                    made.push(keysMaker.createObject(bar, { line: line }))
            }
            bar.addMenu(menu)
        }
        bar.keys = made
    }

    Connections {
        target: bar.model
        function onMenusChanged() { bar.rebuild() }
    }
    Component.onCompleted: rebuild()
}
