import QtQuick
import QtTest
import TessaryUI
import Uninstall
import UninstallTests
import "../TabWalk.js" as TabWalk

// The updates area walked with Tab: its switch, the found apps' ticks and buttons and the bar's button, in
// reading order, each named as a screen reader reads it.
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
            scene.reset()
        }

        function test_checksOffAndFound() {
            const view = createTemporaryObject(viewComponent, host)
            tryCompare(findChild(view, "updatesView"), "visible", true)
            waitForRendering(view)
            let stops = TabWalk.check(this, FocusWalk, view, ["areaSidebar"])
            compare(stops, ["Updates", "Allow update checks", "Check Now"])

            scene.report(true, 2, 0, 0, "foo")
            tryCompare(scene.window.updates, "count", 4)
            waitForRendering(view)
            // A row's label updates that app alone, as its Update button does, or ticks macOS, as the list's
            // Space does.
            stops = TabWalk.check(this, FocusWalk, view, ["areaSidebar"], null, ["label"])
            compare(stops, ["Updates", "Tick All Shown", "Untick All", "Check Again", "Updates", "Update Foo", "Update Shop",
                            "Copy the Command for Brewed", "Update macOS", "Allow update checks", "Update 2 Apps"])
        }
    }
}
