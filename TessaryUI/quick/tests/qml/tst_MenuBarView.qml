import QtQuick
import QtQuick.Controls as Controls
import QtTest
import TessaryUI

Item {
    id: page
    width: 640
    height: 400

    MenuBarView {
        id: bar
        width: parent.width
        model: MainMenuModel {
            id: menus
            applicationName: "Uninstall"
            onSettingsRequested: page.settings += 1
        }
    }

    property int settings: 0
    property var findWindows: []

    Connections {
        target: FindRequest
        function onRequested(window) { page.findWindows.push(window) }
    }

    Controls.TextField {
        id: field
        y: 60
        width: 200
        text: "abc"
    }

    // Answers undo and redo for whatever inside it has the focus.
    Item {
        id: responder
        y: 120
        width: 200
        height: 40
        property int undone: 0
        property int redone: 0
        function undo() { undone += 1 }
        function redo() { redone += 1 }

        Rectangle {
            id: inner
            anchors.fill: parent
            activeFocusOnTab: true
        }
    }

    TestCase {
        name: "MenuBarView"
        when: windowShown

        // Where the window stands while every case but one runs.
        property point windowHome

        function initTestCase() {
            windowHome = Qt.point(page.Window.window.x, page.Window.window.y)
        }

        // A case that failed with a menu open or the window moved leaves neither to the next.
        function cleanup() {
            for (let index = 0; index < bar.count; ++index)
                bar.menuAt(index).close()
            moveWindow(windowHome)
        }

        // Moves the window to `place` and waits until its items stand there on the screen.
        function moveWindow(place) {
            const window = page.Window.window
            window.x = place.x
            window.y = place.y
            tryVerify(() => {
                const origin = page.mapToGlobal(0, 0)
                return origin.x === place.x && origin.y === place.y
            })
        }

        function init() {
            menus.hasHelp = false
            page.findWindows = []
            responder.undone = 0
            responder.redone = 0
        }

        function menuTitles() {
            const titles = []
            for (let index = 0; index < bar.count; ++index)
                titles.push(bar.menuAt(index).title)
            return titles
        }

        function itemTitled(menu, title) {
            for (let index = 0; index < menu.count; ++index) {
                const item = menu.itemAt(index)
                if (item && item.text === title)
                    return item
            }
            return null
        }

        // The menu at `index`, opened by a click on its title: a menu makes its lines when it first opens.
        function openedMenu(index) {
            const menu = bar.menuAt(index)
            // The bar lays out its titles once per frame: a title just added stands at its start until then.
            tryVerify(() => index === 0 || bar.itemAt(index).x > 0)
            mouseClick(bar.itemAt(index))
            tryCompare(menu, "opened", true)
            return menu
        }

        function test_threeMenusAndHelpLastWhenThereIsHelp() {
            compare(menuTitles(), ["Uninstall", "Edit", "Window"])
            menus.hasHelp = true
            compare(menuTitles(), ["Uninstall", "Edit", "Window", "Help"])
            const help = openedMenu(3)
            verify(itemTitled(help, "Uninstall Help"))
            keyClick(Qt.Key_Escape)
            tryCompare(help, "visible", false)
            const edit = openedMenu(1)
            compare(itemTitled(edit, "Redo").line.shortcut, "Ctrl+Shift+Z")
            keyClick(Qt.Key_Escape)
            tryCompare(edit, "visible", false)
        }

        function test_textCommandsGoToTheNearestItemThatAnswersThem() {
            inner.forceActiveFocus()
            keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
            compare(responder.redone, 1)
            compare(responder.undone, 0)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(responder.undone, 1)
            compare(responder.redone, 1)
        }

        function test_selectAllSelectsTheFocusedFieldByKeysAndFromTheMenu() {
            field.forceActiveFocus()
            field.deselect()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            compare(field.selectedText, "abc")

            field.deselect()
            const edit = bar.menuAt(1)
            mouseClick(bar.itemAt(1))
            tryCompare(edit, "opened", true)
            const selectAll = itemTitled(edit, "Select All")
            verify(selectAll)
            waitForItemPolished(edit.contentItem)
            mouseClick(selectAll)
            tryCompare(edit, "visible", false)
            compare(field.selectedText, "abc")
        }

        // The pointer stays on the title it clicked, as a user's does while reading the menu.
        function test_escapeClosesTheMenuAndClearsTheBarForOneClickToOpenAgain() {
            const title = bar.itemAt(1)
            const edit = bar.menuAt(1)
            field.forceActiveFocus()
            mouseMove(title)
            mouseClick(title)
            tryCompare(edit, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(edit, "visible", false)
            compare(title.highlighted, false)
            tryCompare(field, "activeFocus", true)
            mouseClick(title)
            tryCompare(edit, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(edit, "visible", false)
            compare(title.highlighted, false)
            tryCompare(field, "activeFocus", true)
            mouseMove(field)
            mouseClick(title)
            tryCompare(edit, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(edit, "visible", false)
        }

        // A window dragged down until little more than its bar shows, and past the screen's right edge
        // beside the Edit menu's title: the menu opens in what shows of the window, under the bar, and
        // its lines scroll there. The window learns of a move a little later than it is made.
        function test_aMenuOpensInThePartOfTheWindowTheScreensShow() {
            const title = bar.itemAt(1)
            const screenRight = page.Screen.virtualX + page.Screen.width
            const screenBottom = page.Screen.virtualY + page.Screen.height
            moveWindow(Qt.point(Math.round(screenRight - (title.x + title.width + 40)),
                                Math.round(screenBottom - (bar.height + 60))))
            const edit = openedMenu(1)
            const list = edit.contentItem
            // The lines are made as the menu first opens, and the menu grows to them.
            tryVerify(() => list.count > 5 && list.contentHeight > 100 && edit.implicitHeight > list.contentHeight)
            const menuTop = () => edit.background.mapToGlobal(0, 0)
            const menuBottom = () => edit.background.mapToGlobal(edit.background.width, edit.background.height)
            tryVerify(() => menuBottom().y <= screenBottom, 5000,
                      "the menu reaches past the screen's foot, to " + menuBottom().y)
            tryVerify(() => menuBottom().x <= screenRight, 5000,
                      "the menu reaches past the screen's right edge, to " + menuBottom().x)
            // The menu takes its margins from what shows of the window once the window tells of its
            // move, which may come after the menu opened.
            tryVerify(() => menuTop().y >= bar.mapToGlobal(0, bar.height).y - 1, 5000, "the menu covers the bar")
            tryVerify(() => list.interactive, 5000, "the menu's lines do not scroll")
            const before = list.contentY
            mouseWheel(list, list.width / 2, list.height / 2, 0, -120)
            tryVerify(() => list.contentY > before)
            keyClick(Qt.Key_Escape)
            tryCompare(edit, "visible", false)

            // Back on the screen, the menu has room for all its lines again.
            moveWindow(windowHome)
            openedMenu(1)
            tryVerify(() => !list.interactive && list.height === list.contentHeight, 5000,
                      "the menu shows " + list.height + " of its " + list.contentHeight + " points of lines")
            keyClick(Qt.Key_Escape)
            tryCompare(edit, "visible", false)
        }

        function test_findAndSettingsRunFromTheirKeys() {
            field.forceActiveFocus()
            keyClick(Qt.Key_F, Qt.ControlModifier)
            compare(page.findWindows.length, 1)
            compare(page.findWindows[0], page.Window.window)
            const before = page.settings
            keyClick(Qt.Key_Comma, Qt.ControlModifier)
            compare(page.settings, before + 1)
        }
    }
}
