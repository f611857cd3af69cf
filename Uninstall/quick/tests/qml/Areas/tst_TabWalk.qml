import QtQuick
import QtTest
import TessaryUI
import Uninstall
import UninstallTests
import "../TabWalk.js" as TabWalk

// The leftovers and extensions areas walked with Tab: every control in reading order, each named as a
// screen reader reads it, and a gone app's items opened and ticked from the keyboard.
Item {
    id: host

    width: 1080
    height: 720

    Component {
        id: viewComponent

        MainView {
            anchors.fill: parent
            window: scene.window
        }
    }

    TestCase {
        name: "TabWalk"
        when: windowShown

        function init() {
            scene.pretendWorking(false)
            verify(scene.reset())
        }

        function shown(area) {
            const view = createTemporaryObject(viewComponent, host)
            scene.window.chooseArea(area)
            tryCompare(findChild(view, area + "View"), "visible", true)
            waitForRendering(view)
            return view
        }

        // The lines of the list that act, from the top, each with the controls it shows as a screen
        // reader reads them: a group's box and chevron, an item's box.
        function linesShown(view) {
            const list = findChild(view, "leftoversScroller")
            const lines = Array.from(list.contentItem.children).filter((line) => line.visible && line.objectName.match(/^(group|item)_/))
            lines.sort((a, b) => a.y - b.y)
            return lines.map((line) => FocusWalk.controls(line, []).map((control) => control.name))
        }

        // Walks the list with the arrows from its first line: on each line Left, then Right, then Down
        // to the next; every control reached named, on screen and ringed, a stop of the list's. Returns
        // the controls reached, by line.
        function arrowWalk(view) {
            keyClick(Qt.Key_Home)
            const reached = []
            const read = (item) => {
                const seen = FocusWalk.read(item)
                verify(seen.name !== "", "a control without a name: " + JSON.stringify(seen))
                verify(seen.shown, "a control that is not on screen: " + JSON.stringify(seen))
                compare(seen.stopObjectName, "leftoversScroller", JSON.stringify(seen))
                verify(findChild(item, "focusRing").visible, "not ringed: " + JSON.stringify(seen))
                return seen.name
            }
            for (let count = 0; count < 200; ++count) {
                keyClick(Qt.Key_Left)
                const box = FocusWalk.focused(view)
                const line = [read(box)]
                keyClick(Qt.Key_Right)
                const right = FocusWalk.focused(view)
                if (right !== box)
                    line.push(read(right))
                reached.push(line)
                keyClick(Qt.Key_Down)
                if (FocusWalk.focused(view) === right)
                    return reached
            }
            fail("the arrows never reach the list's end")
        }

        // Tab to the list, listening as a screen reader does.
        function intoList(view) {
            FocusWalk.listen()
            for (let count = 0; count < 10 && FocusWalk.read(FocusWalk.focused(view)).stopObjectName !== "leftoversScroller"; ++count)
                keyClick(Qt.Key_Tab)
            compare(FocusWalk.read(FocusWalk.focused(view)).stopObjectName, "leftoversScroller")
        }

        function test_leftovers() {
            const view = shown("leftovers")
            tryCompare(findChild(view, "leftoversList"), "visible", true)
            // Something ticked, for Untick All and the flow bar's button to act.
            keyClick(Qt.Key_A, Qt.ControlModifier)
            tryVerify(() => scene.window.leftovers.ticked > 0)
            // The list is one stop, however long: its arrows reach its lines.
            const stops = TabWalk.check(this, FocusWalk, view, ["areaSidebar", "leftoversScroller"])
            compare(stops.slice(0, 4), ["Leftovers", "Tick All Shown", "Untick All", "Leftovers"])
            intoList(view)
            compare(arrowWalk(view), linesShown(view))
            compare(linesShown(view).map((line) => line[0]), ["com.example.goneapp", "com.example.notesmith", "Installer files"])

            // A group's chevron opens its items with Space; its items' boxes tick with Space, and the menu
            // key opens an item's menu.
            const gone = findChild(view, "group_com.example.goneapp")
            keyClick(Qt.Key_Home)
            keyClick(Qt.Key_Right)
            const chevron = FocusWalk.focused(view)
            compare(chevron.objectName, "disclosure")
            verify(chevron.parent.parent === gone, "the arrows reach the gone app's chevron")
            keyClick(Qt.Key_Space)
            tryCompare(gone, "open", true)
            keyClick(Qt.Key_Down)
            const box = FocusWalk.focused(view)
            compare(box.objectName, "itemBox")
            verify(findChild(box, "focusRing").visible, "the box is ringed")
            keyClick(Qt.Key_A, Qt.ControlModifier | Qt.ShiftModifier)
            tryCompare(gone, "tick", "off")
            keyClick(Qt.Key_Space)
            tryCompare(gone, "tick", "mixed")
            keyClick(Qt.Key_Menu)
            const menu = findChild(findChild(view, "item_" + FocusWalk.read(box).name), "itemMenu")
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            tryVerify(() => FocusWalk.focused(view) === box, 3000, "the box takes the keys back")
            compare(arrowWalk(view), linesShown(view))
            compare(linesShown(view).length, 5)
            TabWalk.check(this, FocusWalk, view, ["areaSidebar", "leftoversScroller"])
            intoList(view)

            // Return on the chevron closes the group; the keys stay on it.
            keyClick(Qt.Key_Home)
            keyClick(Qt.Key_Down)
            compare(FocusWalk.focused(view).objectName, "itemBox")
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            tryCompare(gone, "open", false)
            compare(FocusWalk.focused(view).objectName, "disclosure")
            verify(FocusWalk.focused(view).parent.parent === gone)
            FocusWalk.stopListening()
        }

        function test_manyLinesAreBuiltAsTheArrowsReachThem() {
            scene.leaveGoneApps(120)
            verify(scene.reset())
            const view = shown("leftovers")
            const leftovers = scene.window.leftovers
            tryCompare(leftovers, "goneCount", 122)
            const list = findChild(view, "leftoversScroller")
            tryCompare(list, "activeFocus", true)
            FocusWalk.listen()
            const onScreen = (what) => {
                const seen = FocusWalk.read(FocusWalk.focused(view))
                verify(seen.shown && seen.name !== "", what + ": " + JSON.stringify(seen))
                verify(findChild(FocusWalk.focused(view), "focusRing").visible, what + " is ringed")
                return seen.name
            }
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_End)
            compare(onScreen("the last line"), "Installer files")
            keyClick(Qt.Key_Home)
            compare(onScreen("the first line"), "com.example.goneapp")
            keyClick(Qt.Key_PageDown)
            const paged = onScreen("a page down")
            verify(paged !== "com.example.goneapp")
            keyClick(Qt.Key_PageUp)
            compare(onScreen("a page up"), "com.example.goneapp")
            // Every line, one after the other, built and shown as the arrows come to it.
            keyClick(Qt.Key_Right)
            const names = [onScreen("a chevron")]
            for (let count = 0; count < 130; ++count) {
                keyClick(Qt.Key_Down)
                const name = onScreen("line " + count)
                if (name === names[names.length - 1])
                    break
                names.push(name)
            }
            compare(names.length, 123)
            compare(FocusWalk.focused(view).objectName, "disclosure")
            FocusWalk.stopListening()
        }

        function cleanup() {
            scene.leaveGoneApps(0)
        }

        function test_extensions() {
            // The keys on a leftover's box go with its pane to the area chosen next.
            const view = shown("leftovers")
            tryCompare(findChild(view, "leftoversList"), "visible", true)
            for (let count = 0; count < 40 && FocusWalk.focused(view).objectName !== "groupBox"; ++count)
                keyClick(Qt.Key_Tab)
            compare(FocusWalk.focused(view).objectName, "groupBox")
            scene.window.chooseArea("extensions")
            tryCompare(findChild(view, "extensionsView"), "visible", true)
            const pane = findChild(view, "extensionsView")
            const inPane = (item) => {
                let at = item
                while (at !== null && at !== pane)
                    at = at.parent
                return at !== null
            }
            tryVerify(() => {
                const item = FocusWalk.focused(view)
                return item !== null && inPane(item) && FocusWalk.read(item).shown && FocusWalk.read(item).name !== ""
            }, 3000, JSON.stringify(FocusWalk.read(FocusWalk.focused(view))))

            const stops = TabWalk.check(this, FocusWalk, view, ["areaSidebar"])
            compare(stops, ["Extensions", "Page Reader", "Shield Notes", "tabs@example.com", "Translate Helper"])
        }
    }
}
