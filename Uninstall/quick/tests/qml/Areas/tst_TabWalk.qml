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

        function test_leftovers() {
            const view = shown("leftovers")
            tryCompare(findChild(view, "leftoversList"), "visible", true)
            const stops = TabWalk.check(this, FocusWalk, view, ["areaSidebar"])
            compare(stops.slice(0, 4), ["Leftovers", "Tick All Shown", "Leftovers", "com.example.goneapp"])

            // A group's chevron opens its items with Space; its items' boxes tick with Space.
            const gone = findChild(view, "group_com.example.goneapp")
            FocusWalk.listen()
            let reached = null
            for (let count = 0; count < 40 && reached === null; ++count) {
                keyClick(Qt.Key_Tab)
                const item = FocusWalk.focused(view)
                if (item !== null && item.objectName === "disclosure" && item.parent.parent === gone)
                    reached = item
            }
            FocusWalk.stopListening()
            verify(reached !== null, "Tab never reaches the gone app's chevron")
            verify(findChild(reached, "focusRing").visible, "the chevron is ringed")
            keyClick(Qt.Key_Space)
            tryCompare(gone, "open", true)
            keyClick(Qt.Key_Tab)
            const box = FocusWalk.focused(view)
            compare(box.objectName, "itemBox")
            verify(findChild(box, "focusRing").visible, "the box is ringed")
            keyClick(Qt.Key_Space)
            tryCompare(gone, "tick", "mixed")
            TabWalk.check(this, FocusWalk, view, ["areaSidebar"])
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
