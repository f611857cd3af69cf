import QtQuick
import QtTest
import TessaryUI
import Uninstall

// The main window's menu bar over the application's commands, driven by their keys as a user presses
// them, with the window's content under it as in the program.
Item {
    id: host

    width: 1080
    height: 720

    // One bar for every case: a bar made per case would leave its keys behind until its late deletion,
    // and a key bound twice in a window fires neither.
    Item {
        id: view

        anchors.fill: parent

        MenuBarView {
            id: bar
            objectName: "menuBar"
            width: parent.width
            model: scene.window.menus.menu
        }
        MainView {
            anchors.top: bar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            window: scene.window
        }
    }

    TestCase {
        name: "Menus"
        when: windowShown

        function cleanup() {
            const menuBar = findChild(view, "menuBar")
            for (let at = 0; at < menuBar.count; ++at)
                menuBar.itemAt(at).menu.close()
        }

        function init() {
            // No field keeps the keyboard from an earlier case.
            view.forceActiveFocus()
            scene.reset()
            // The menu follows the model one turn of the event loop later.
            wait(0)
        }

        function menuLine(menuTitle, title) {
            for (const head of findChild(view, "menuBar").model.menus) {
                if (head.title !== menuTitle)
                    continue
                for (const line of head.lines) {
                    if (line.title === title)
                        return line
                }
            }
            fail("no " + title + " in " + menuTitle)
        }

        function barItem(title) {
            const menuBar = findChild(view, "menuBar")
            for (let at = 0; at < menuBar.count; ++at) {
                const item = menuBar.itemAt(at)
                if (item.text === title)
                    return item
            }
            fail("no menu " + title)
        }

        function openMenu(title) {
            const item = barItem(title)
            // The bar lays out its titles once per frame: before that they all stand at its start.
            const menuBar = findChild(view, "menuBar")
            tryVerify(() => menuBar.itemAt(menuBar.count - 1).x > 0)
            mouseClick(item, item.width / 2, item.height / 2)
            tryVerify(() => item.menu.opened, 1000, title + " opens with one click")
            return item.menu
        }

        // The contrast of a colour drawn over another, as the web's guidelines count it: 4.5 reads well.
        function contrast(front, back) {
            const channel = (value) => value <= 0.03928 ? value / 12.92 : Math.pow((value + 0.055) / 1.055, 2.4)
            const luminance = (r, g, b) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)
            const mix = (f, b) => f * front.a + b * (1 - front.a)
            const over = luminance(mix(front.r, back.r), mix(front.g, back.g), mix(front.b, back.b))
            const under = luminance(back.r, back.g, back.b)
            return (Math.max(over, under) + 0.05) / (Math.min(over, under) + 0.05)
        }

        function test_openMenuAndItsHoveredLineRead_data() {
            return [{ tag: "light", appearance: "aqua" }, { tag: "dark", appearance: "darkAqua" }]
        }

        function test_openMenuAndItsHoveredLineRead(data) {
            view.Environment.appearance = data.appearance
            const menu = openMenu("List")
            const head = barItem("List")
            const highlight = findChild(view, "menuBar").palette.highlight
            verify(head.highlighted)
            verify(contrast(head.contentItem.color, highlight) >= 4.5,
                   "the open menu's title reads on its highlight: " + contrast(head.contentItem.color, highlight))
            keyClick(Qt.Key_Down)
            const line = menu.itemAt(menu.currentIndex)
            tryVerify(() => line !== null && line.highlighted, 5000, "the arrow lights a line")
            const title = findChild(line, "title")
            verify(contrast(title.color, highlight) >= 4.5,
                   "the hovered line reads on its highlight: " + contrast(title.color, highlight))
            keyClick(Qt.Key_Escape)
            view.Environment.appearance = undefined
        }

        // Every line of every menu shows its title whole: clear of its keys and of its check mark.
        function test_linesLeaveRoomForTheirKeysAndMarks() {
            for (const title of ["File", "Edit", "List", "Go"]) {
                const menu = openMenu(title)
                wait(0)
                for (let at = 0; at < menu.count; ++at) {
                    const line = menu.itemAt(at)
                    const words = findChild(line, "title")
                    if (words === null)
                        continue
                    const keys = findChild(line, "keys")
                    const from = words.mapToItem(line, 0, 0)
                    verify(from.x + words.implicitWidth <= line.width - line.rightPadding,
                           words.text + " fits its line")
                    if (keys.text !== "")
                        verify(from.x + words.implicitWidth + 16 <= keys.mapToItem(line, 0, 0).x,
                               words.text + " stands clear of " + keys.text)
                    if (line.checkable)
                        verify(from.x >= line.indicator.x + line.indicator.width,
                               words.text + " stands clear of its check mark")
                }
                keyClick(Qt.Key_Escape)
                tryVerify(() => !menu.visible)
            }
        }

        // Escape closes the menu and leaves no title lit; the next click on a title opens its menu.
        function test_escapeClosesTheMenuAndOneClickOpensTheNext() {
            const list = openMenu("List")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !list.visible)
            const menuBar = findChild(view, "menuBar")
            for (let at = 0; at < menuBar.count; ++at)
                verify(!menuBar.itemAt(at).highlighted, menuBar.itemAt(at).text + " is not lit")
            const go = openMenu("Go")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !go.visible)
        }

        function test_sortKeyShowsTheAppsSorted() {
            scene.setArea("log")
            tryCompare(scene.window, "area", "log")
            keyClick(Qt.Key_2, Qt.ControlModifier | Qt.AltModifier)
            tryVerify(() => scene.area() === "apps")
            compare(scene.sort(), "size")
            keyClick(Qt.Key_1, Qt.ControlModifier | Qt.AltModifier)
            tryVerify(() => scene.sort() === "name")
        }

        function test_goDigitsFollowTheTilesShown_data() {
            return [
                { tag: "no extension, 3", extension: false, key: Qt.Key_3, area: "updates" },
                { tag: "no extension, 4", extension: false, key: Qt.Key_4, area: "log" },
                { tag: "no extension, 2", extension: false, key: Qt.Key_2, area: "leftovers" },
                { tag: "an extension, 3", extension: true, key: Qt.Key_3, area: "extensions" },
                { tag: "an extension, 5", extension: true, key: Qt.Key_5, area: "log" },
            ]
        }

        function test_goDigitsFollowTheTilesShown(data) {
            if (data.extension) {
                scene.knowExtension()
                tryVerify(() => scene.window.tiles.length === 5)
                wait(0)
            }
            // Each digit is bound once, by the Go menu: a key bound twice in a window would fire neither.
            keyClick(data.key, Qt.ControlModifier)
            tryVerify(() => scene.area() === data.area, 5000, "Control-" + (data.key - Qt.Key_0))
        }

        // The tile of the shown area is the one lit, however the area was chosen: by a click on a tile,
        // by the Go menu's keys or by the model.
        function test_theLitTileFollowsTheShownArea() {
            const sidebar = findChild(view, "areaSidebar")
            const tileOf = (title) => {
                for (let index = 0; ; ++index) {
                    const tile = findChild(sidebar, "tile" + index)
                    if (tile === null)
                        fail("no tile " + title)
                    if (tile.modelData.title === title)
                        return tile
                }
            }
            const updates = tileOf("Updates")
            mouseClick(updates, updates.width / 2, updates.height / 2)
            tryVerify(() => scene.area() === "updates")
            verify(updates.selected)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            tryVerify(() => scene.area() === "apps")
            tryVerify(() => tileOf("Apps").selected, 5000, "the Apps tile is lit")
            verify(!updates.selected)
            scene.setArea("log")
            tryVerify(() => tileOf("Log").selected, 5000, "the Log tile is lit")
            verify(!tileOf("Apps").selected)
        }

        // The rings of the kit shown under `item`.
        function ringsShown(item) {
            let shown = 0
            const visit = (at) => {
                if (at.objectName === "focusRing" && at.visible && at.parent.visible)
                    ++shown
                for (let index = 0; index < at.children.length; ++index)
                    visit(at.children[index])
            }
            visit(item)
            return shown
        }

        // Tab goes from the area tiles to the find field, the Show and Sort menus, the list and the pane,
        // ringing each; what is typed reaches the one with the focus.
        function test_tabMovesThroughTheWindowWithItsRing() {
            // A put back of an earlier case may have left its result over the apps.
            if (scene.window.resultScreen.shown)
                scene.window.resultScreen.done()
            tryVerify(() => findChild(view, "appList").visible)
            const sidebar = findChild(view, "areaSidebar")
            const field = findChild(view, "findField")
            const list = findChild(view, "appList")
            const pane = findChild(view, "summaryPane")
            keyClick(Qt.Key_Tab)
            tryVerify(() => sidebar.activeFocus, 5000, "the tiles take the first Tab")
            compare(ringsShown(sidebar), 1, "the chosen tile is ringed")
            keyClick(Qt.Key_Down)
            tryVerify(() => scene.area() === "leftovers", 5000, "Down chooses the next area")
            keyClick(Qt.Key_Up)
            tryVerify(() => scene.area() === "apps")

            keyClick(Qt.Key_Tab)
            tryVerify(() => field.fieldFocused, 5000, "the find field takes the next Tab")
            compare(ringsShown(sidebar), 0)
            keyClick("B")
            tryVerify(() => scene.shown().length === 1 && scene.shown()[0] === "Beta", 5000, "typing searches")
            keyClick(Qt.Key_Backspace)
            tryVerify(() => scene.shown().length > 1)

            keyClick(Qt.Key_Tab)
            tryVerify(() => findChild(view, "showMenu").activeFocus, 5000, "the Show menu takes the next Tab")
            compare(ringsShown(view), 1, "the Show menu is ringed")
            keyClick(Qt.Key_Tab)
            tryVerify(() => findChild(view, "sortMenu").activeFocus, 5000, "the Sort menu takes the next Tab")
            keyClick(Qt.Key_Tab)
            tryVerify(() => list.activeFocus, 5000, "the list takes the next Tab")
            compare(ringsShown(view), 1, "the list is ringed")
            keyClick(Qt.Key_Space)
            tryVerify(() => scene.ticked().length === 1, 5000, "Space ticks the list's row")
            keyClick(Qt.Key_Space)
            tryVerify(() => scene.ticked().length === 0)

            // With no app chosen the pane has nothing to scroll, and no button of the bar acts: Tab goes
            // round to the tiles.
            keyClick(Qt.Key_Tab)
            tryVerify(() => sidebar.activeFocus, 5000, "the tiles take the next Tab")
            verify(!pane.activeFocusOnTab)
        }

        function test_removalLogAndBack() {
            keyClick(Qt.Key_L, Qt.ControlModifier | Qt.ShiftModifier)
            tryVerify(() => scene.area() === "log")
            tryVerify(() => menuLine("Go", "Back").enabled)
            keyClick(Qt.Key_BracketLeft, Qt.ControlModifier)
            tryVerify(() => scene.area() === "apps")
            // Nowhere to go back to: the key does nothing.
            scene.setArea("updates")
            tryVerify(() => !menuLine("Go", "Back").enabled)
            keyClick(Qt.Key_BracketLeft, Qt.ControlModifier)
            wait(50)
            compare(scene.area(), "updates")
        }

        function test_noKeyActsUnderASheet_data() {
            return [
                { tag: "a confirmation", sheet: "confirm" },
                { tag: "the message alert", sheet: "message" },
                { tag: "the quit question", sheet: "quit" },
            ]
        }

        // Under a sheet or a question, the menus' keys do not act on the content it covers, and their
        // lines grey; once it goes, they act again.
        function test_noKeyActsUnderASheet(data) {
            const tickAll = menuLine("Edit", "Tick All Shown")
            findChild(view, "menuBar").model.trigger(tickAll.menu, tickAll.line)
            tryVerify(() => scene.ticked().length === 3)
            scene.keepRemoval(false)
            scene.showSheet(data.sheet)
            tryVerify(() => !menuLine("Go", "Leftovers").enabled)
            for (const [menu, title] of [["File", "Uninstall"], ["Edit", "Put Back Last Removal"], ["Edit", "Find"],
                                         ["Edit", "Untick All"], ["List", "Sort by Size"], ["Go", "Log"]])
                verify(!menuLine(menu, title).enabled, title + " is grey")
            keyClick(Qt.Key_2, Qt.ControlModifier)
            keyClick(Qt.Key_A, Qt.ControlModifier | Qt.ShiftModifier)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            keyClick(Qt.Key_2, Qt.ControlModifier | Qt.AltModifier)
            wait(50)
            compare(scene.area(), "apps")
            compare(scene.ticked().length, 3)
            verify(!scene.workingNow(), "no put back under the sheet")
            compare(scene.sort(), "name")

            scene.showSheet("")
            tryVerify(() => menuLine("Go", "Leftovers").enabled)
            keyClick(Qt.Key_2, Qt.ControlModifier)
            tryVerify(() => scene.area() === "leftovers")
        }

        function test_putBackLastRemoval_data() {
            return [
                { tag: "nothing kept", kept: false, working: false },
                { tag: "while a move runs", kept: true, working: true },
                { tag: "a removal kept", kept: true, working: false },
            ]
        }

        function test_putBackLastRemoval(data) {
            if (data.kept)
                scene.keepRemoval(data.working)
            wait(0)
            const line = menuLine("Edit", "Put Back Last Removal")
            compare(line.shortcut, "Ctrl+Z")
            compare(line.enabled, data.kept && !data.working)
            const before = scene.workingNow()
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            if (data.kept && !data.working) {
                tryVerify(() => scene.workingNow(), 5000, "the put back started")
                // Ended here, with its reload: a put back ending under a later case would put its result in
                // that case's area, and its reload would replace the list of that case.
                tryVerify(() => !scene.busy(), 20000, "the put back ended")
            } else {
                wait(50)
                compare(scene.workingNow(), before)
            }
        }

        function test_untickAllKeepsTheAreaAndTickAllShowsTheApps() {
            scene.setArea("log")
            wait(0)
            // Tick All Shown has no key: chosen through its menu line.
            const tickAll = menuLine("Edit", "Tick All Shown")
            findChild(view, "menuBar").model.trigger(tickAll.menu, tickAll.line)
            tryVerify(() => scene.area() === "apps")
            compare(scene.ticked(), ["Alpha", "Beta", "Foo"])
            scene.setArea("updates")
            keyClick(Qt.Key_A, Qt.ControlModifier | Qt.ShiftModifier)
            tryVerify(() => scene.ticked().length === 0)
            compare(scene.area(), "updates")
        }

        function test_findFromTheLogShowsTheAppsAndTakesTheKeyboard() {
            scene.setArea("log")
            tryCompare(scene.window, "area", "log")
            keyClick(Qt.Key_F, Qt.ControlModifier)
            tryVerify(() => scene.area() === "apps")
            const field = findChild(view, "findField")
            tryVerify(() => field.fieldFocused, 5000, "the find field takes the keyboard")
            keyClick("B")
            keyClick("e")
            tryVerify(() => scene.shown().length === 1 && scene.shown()[0] === "Beta")
        }

        function test_uninstallingAnAppWithoutANameShowsTheAppsAndTakesTheKeyboard() {
            scene.setArea("log")
            tryCompare(scene.window, "area", "log")
            scene.uninstallNamed("")
            tryVerify(() => scene.area() === "apps")
            const field = findChild(view, "findField")
            tryVerify(() => field.fieldFocused, 5000, "the find field takes the keyboard")
            keyClick("B")
            keyClick("e")
            tryVerify(() => scene.shown().length === 1 && scene.shown()[0] === "Beta", 5000, "typing picks the app")
            // Asked again while the field has the keyboard, it keeps it.
            scene.uninstallNamed(" ")
            wait(0)
            verify(field.fieldFocused)
        }

        function test_appleSwitchMarkFollowsTheList() {
            compare(menuLine("List", "Show Apple's apps").checked, false)
            scene.setShowApple(true)
            tryVerify(() => menuLine("List", "Show Apple's apps").checked)
            const toggle = menuLine("List", "Show Apple's apps")
            scene.setArea("log")
            wait(0)
            findChild(view, "menuBar").model.trigger(toggle.menu, toggle.line)
            verify(!scene.showApple())
            compare(scene.area(), "log")
            tryVerify(() => !menuLine("List", "Show Apple's apps").checked)
        }
    }
}
