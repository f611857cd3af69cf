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
            tryVerify(() => scene.area() === data.area, 1000, "Control-" + (data.key - Qt.Key_0))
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
            if (data.kept && !data.working)
                tryVerify(() => scene.workingNow(), 2000, "the put back started")
            else {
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
            tryVerify(() => field.fieldFocused, 2000, "the find field takes the keyboard")
            keyClick("B")
            keyClick("e")
            tryVerify(() => scene.shown().length === 1 && scene.shown()[0] === "Beta")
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
