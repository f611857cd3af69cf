pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import QtQml.Models
import Qt.labs.qmlmodels
import TessaryUI

// A window's main menu, drawn as a menu bar at its top: the menus of `model`, each line an item with its
// keys, or a separator. The keys work while the window has the focus, a menu, pop-over or sheet open or
// not, unless the focused item takes them itself (a text field its undo and copy keys); choosing a line,
// by click or by keys, runs it through the model.
// The bar, its menus and their lines are Qt's templates drawn here in the bar's palette: a style's
// controls would bring the style's plugins and files into every window that has a menu bar.
T.MenuBar {
    id: bar

    property MainMenuModel model: MainMenuModel {}
    // What of the window the screens show: a window dragged partly off them would have its menus open
    // out of sight.
    readonly property ScreenRoom room: ScreenRoom {
        item: bar
    }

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
    // The accent's own ink is a shade of the accent: on the accent it could not be read.
    palette.highlightedText: Environment.ink.onAccent

    // The titles take the font from the bar, the lines from their menu.
    font: bar.model.font
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    // A title: its words on the window's surface, on the highlight while its menu is open.
    delegate: T.MenuBarItem {
        id: head

        objectName: "menuTitle " + head.text
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 implicitContentHeight + topPadding + bottomPadding)
        padding: 6

        PressAction {}

        contentItem: Text {
            text: head.text
            textFormat: Text.PlainText
            font: head.font
            color: head.highlighted ? head.palette.highlightedText : head.palette.windowText
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 20
            color: head.palette.highlight
            visible: head.highlighted
        }
    }

    contentItem: Row {
        spacing: bar.spacing

        Repeater {
            model: bar.contentModel
        }
    }
    background: Rectangle {
        implicitHeight: 20
        color: bar.palette.window

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: bar.palette.mid
        }
    }

    // A menu is made for each title, and made again only when the titles change. Its lines are made
    // when it first opens, as the keys need none of them, and made again when they change. The
    // instantiators own what they make: the bar and the menus only take them back before they go.
    Instantiator {
        model: bar.model.titles
        delegate: T.Menu {
            id: menu
            required property string modelData
            required property int index
            readonly property menuHead head: bar.model.menus[menu.index]
            // Set for good once the menu opens.
            property bool linesWanted: false
            title: menu.modelData

            // As wide as its widest line.
            readonly property real widestLine: {
                let widest = 0
                for (let at = 0; at < menu.count; ++at) {
                    const line = menu.itemAt(at)
                    if (line)
                        widest = Math.max(widest, line.implicitWidth)
                }
                return widest
            }
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    widestLine + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                     implicitContentHeight + topPadding + bottomPadding)
            // Inside the part of the window the screens show, under the bar as the system's menus are;
            // a menu taller than that room scrolls its lines.
            topMargin: Math.max(bar.room.top, menu.barBottom)
            leftMargin: bar.room.left
            rightMargin: bar.room.right
            bottomMargin: bar.room.bottom
            padding: 1
            overlap: 1
            // Over every pop-over, sheet and question of the window, which leave the bar in reach.
            z: 1000
            font: bar.font
            // A pop-up takes the bar's palette when it is made but misses its later changes (a new
            // appearance): each colour is bound to the bar's.
            palette.base: bar.palette.base
            palette.window: bar.palette.window
            palette.windowText: bar.palette.windowText
            palette.text: bar.palette.text
            palette.highlight: bar.palette.highlight
            palette.highlightedText: bar.palette.highlightedText
            palette.mid: bar.palette.mid
            palette.dark: bar.palette.dark
            palette.light: bar.palette.light
            palette.midlight: bar.palette.midlight

            // Qt's bar stays in its menu mode, its title lit, when a menu closes by Escape, by a line
            // chosen by keys or by a click elsewhere while the pointer rests on the menu's title: the
            // next click on that title would only leave the mode. Once the menu is gone, closed by other
            // means than its title and with no other menu opened in its place, the bar is told the title
            // was clicked, which leaves the mode, and the title goes dark. However a menu closed, the
            // keyboard goes back to the item that had it, unless a chosen line gave it to another.
            property T.MenuBarItem barTitle: null
            property Item focusBefore: null
            property bool closedByTitle: false

            function titleClicked() { menu.closedByTitle = !menu.visible }

            // The keyboard left in the bar (on a title) or on the window's root is the bar's, not the user's.
            function givenToNobody(item) {
                if (!item || !item.parent)
                    return true
                for (let at = item; at; at = at.parent) {
                    if (at === bar)
                        return true
                }
                return false
            }

            function otherMenuShown() {
                for (let at = 0; at < bar.count; ++at) {
                    if (bar.menuAt(at) !== menu && bar.menuAt(at).visible)
                        return true
                }
                return false
            }

            // The bar's foot in the window, read as the menu opens.
            property real barBottom: 0

            onAboutToShow: {
                menu.barBottom = bar.mapToItem(null, 0, bar.height).y
                menu.linesWanted = true
                if (!menu.barTitle) {
                    for (let at = 0; at < bar.count; ++at) {
                        if (bar.menuAt(at) === menu) {
                            menu.barTitle = bar.itemAt(at)
                            menu.barTitle.triggered.connect(menu.titleClicked)
                        }
                    }
                }
                if (menu.barTitle)
                    menu.barTitle.highlighted = true
                const focused = bar.Window.activeFocusItem
                if (!menu.otherMenuShown() && !menu.givenToNobody(focused))
                    menu.focusBefore = focused
                menu.closedByTitle = false
            }
            onClosed: afterClose.restart()
            // Once the close has run through the bar and any other menu has opened in its place.
            property Timer afterClose: Timer {
                interval: 0
                onTriggered: {
                    const title = menu.barTitle
                    if (!title || menu.visible || menu.otherMenuShown())
                        return
                    if (title.hovered && !menu.closedByTitle) {
                        title.triggered()
                        title.highlighted = false
                    }
                    menu.closedByTitle = false
                    // With nothing focused before, the window's content takes it back from the bar, where
                    // the arrow keys would open menus.
                    if (menu.givenToNobody(bar.Window.activeFocusItem))
                        (menu.focusBefore ?? bar.Window.contentItem).forceActiveFocus()
                }
            }

            contentItem: ListView {
                implicitHeight: contentHeight
                model: menu.contentModel
                interactive: contentHeight > height
                clip: true
                currentIndex: menu.currentIndex
            }
            background: Rectangle {
                implicitWidth: 200
                implicitHeight: 20
                color: menu.palette.base
                border.color: menu.palette.dark
                border.width: 1
            }

            Instantiator {
                active: menu.linesWanted
                model: menu.head.lines
                delegate: DelegateChooser {
                    role: "separator"
                    DelegateChoice {
                        roleValue: true
                        T.MenuSeparator {
                            id: separator
                            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                                    implicitContentWidth + leftPadding + rightPadding)
                            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                                     implicitContentHeight + topPadding + bottomPadding)
                            horizontalPadding: 6
                            verticalPadding: 4
                            contentItem: Rectangle {
                                implicitWidth: 188
                                implicitHeight: 1
                                color: separator.palette.mid
                            }
                        }
                    }
                    DelegateChoice {
                        T.MenuItem {
                            id: item
                            required property menuLine modelData
                            readonly property menuLine line: item.modelData
                            objectName: "menuItem " + line.title
                            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                                    implicitContentWidth + leftPadding + rightPadding)
                            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                                     implicitContentHeight + topPadding + bottomPadding,
                                                     implicitIndicatorHeight + topPadding + bottomPadding)
                            padding: 6
                            spacing: 6
                            text: line.title
                            enabled: line.enabled
                            checkable: line.checkable
                            checked: line.checked
                            onTriggered: bar.model.trigger(line.menu, line.line)
                            palette.windowText: bar.palette.windowText
                            palette.text: bar.palette.text
                            palette.highlight: bar.palette.highlight
                            palette.highlightedText: bar.palette.highlightedText

                            PressAction {}

                            // A box on a line that can be ticked, with a check mark while it is.
                            indicator: Rectangle {
                                x: item.leftPadding
                                y: item.topPadding + (item.availableHeight - height) / 2
                                visible: item.checkable
                                implicitWidth: 14
                                implicitHeight: 14
                                radius: 2
                                color: item.palette.base
                                border.color: item.palette.dark
                                border.width: 1

                                SymbolImage {
                                    anchors.centerIn: parent
                                    visible: item.checked
                                    name: "checkmark"
                                    pointSize: 9
                                    weight: Font.Bold
                                    color: item.palette.text
                                }
                            }
                            background: Rectangle {
                                implicitWidth: 200
                                implicitHeight: 20
                                color: item.palette.highlight
                                visible: item.down || item.highlighted
                            }

                            // The title on the left, after the check mark's room on a line that has one,
                            // the keys on the right, a gap between them. Pop-ups follow the bar's palette
                            // but not its environment, so both texts take their colours from the palette.
                            contentItem: Item {
                                readonly property real markRoom: item.checkable && item.indicator
                                                                 ? item.indicator.width + item.spacing : 0
                                implicitWidth: markRoom + title.implicitWidth
                                               + (keys.text !== "" ? 32 + keys.implicitWidth : 0)
                                implicitHeight: Math.max(title.implicitHeight, keys.implicitHeight)
                                opacity: item.enabled ? 1 : 0.4

                                Text {
                                    id: title
                                    objectName: "title"
                                    x: parent.markRoom
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: item.text
                                    textFormat: Text.PlainText
                                    font: item.font
                                    color: item.highlighted ? item.palette.highlightedText : item.palette.windowText
                                }
                                Text {
                                    id: keys
                                    objectName: "keys"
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
        onObjectAdded: (index, object) => bar.insertMenu(index, object)
        onObjectRemoved: (index, object) => {
            for (let at = 0; at < bar.count; ++at) {
                if (bar.menuAt(at) === object) {
                    bar.takeMenu(at)
                    return
                }
            }
        }
    }

    // The keys of every item that has keys, held by the bar so that they work in its window. The
    // shortcuts are kept when the menus are made again, each given its new line, and those left over
    // wait without keys for a later line: an instantiator would make them anew on each change and
    // never free the old ones, which the bar may not destroy.
    property var keys: []
    // A line without keys, for the shortcuts no line needs.
    property menuLine noKeys
    Component {
        id: keyMaker
        Shortcut {
            id: shortcut
            property menuLine line
            sequence: shortcut.line.shortcut
            // Qt keeps a window's own keys from the window while any pop-up that closes on Escape is open
            // in it, a menu or a sheet that has no use for them: the keys are the application's, taken
            // only while this window is the active one.
            context: Qt.ApplicationShortcut
            enabled: shortcut.line.enabled && shortcut.line.shortcut !== "" && bar.Window.active
            onActivated: bar.model.trigger(shortcut.line.menu, shortcut.line.line)
        }
    }
    function takeKeys() {
        const lines = []
        for (const head of bar.model.menus) {
            for (const line of head.lines) {
                if (!line.separator && line.shortcut !== "")
                    lines.push(line)
            }
        }
        const keys = bar.keys.slice()
        while (keys.length < lines.length)
            keys.push(keyMaker.createObject(bar))
        for (let at = 0; at < keys.length; ++at)
            keys[at].line = at < lines.length ? lines[at] : bar.noKeys
        bar.keys = keys
    }
    Connections {
        target: bar.model
        function onMenusChanged() { bar.takeKeys() }
    }
    onModelChanged: bar.takeKeys()
    Component.onCompleted: bar.takeKeys()
}
