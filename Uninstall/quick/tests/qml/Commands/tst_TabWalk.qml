import QtQuick
import QtTest
import TessaryUI
import Uninstall
import UninstallTests
import "../TabWalk.js" as TabWalk

// Every control of the apps area and of the settings window reached with Tab, in reading order, each
// ringed and named as a screen reader reads it.
Item {
    id: host

    width: 1080
    height: 720

    Item {
        id: view

        anchors.fill: parent

        MainView {
            id: main
            anchors.fill: parent
            window: scene.window
        }
    }

    Component {
        id: settingsComponent

        SettingsWindow {
            settings: scene.settings
            trashWatch: scene.trashWatch
            name: "Uninstall"
            visible: true
        }
    }

    TestCase {
        name: "TabWalk"
        when: windowShown

        function init() {
            view.forceActiveFocus()
            scene.reset()
            wait(0)
            tryVerify(() => findChild(view, "appList").visible)
        }

        function named(name) {
            const found = findChild(view, name)
            verify(found !== null, "no item named " + name)
            return found
        }

        // The rings drawn in `item`.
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

        function test_appsArea_data() {
            return [
                { tag: "nothing chosen", tick: false, group: "all",
                  stops: ["Apps", "Search apps", "Show", "Sort by", "Apps"] },
                { tag: "an app ticked", tick: true, group: "all",
                  stops: ["Apps", "Search apps", "Show", "Sort by", "Untick All", "Apps", "Alpha",
                          "See what's removed"] },
                { tag: "an app ticked, a group shown that holds none", tick: true, group: "lately",
                  stops: ["Apps", "Search apps", "Show", "Sort by", "Tick All Shown", "Untick All", "Clear Search",
                          "Alpha", "See what's removed"] },
            ]
        }

        function test_appsArea(data) {
            if (data.tick) {
                const box = named("tickBox")
                tryVerify(() => box.visible && box.width > 0)
                mouseClick(box, box.width / 2, box.height / 2)
                tryVerify(() => named("tickLine").visible)
                // The summary of what is ticked has been found.
                tryVerify(() => named("summaryPane").activeFocusOnTab)
            }
            scene.window.apps.chooseShow(data.group)
            wait(0)
            view.forceActiveFocus()
            compare(TabWalk.check(this, FocusWalk, main, ["areaSidebar", "appList"]), data.stops)
        }

        // The settings window's tabs are stops of their own: About opens from the keyboard.
        function test_settingsWindow() {
            const settings = createTemporaryObject(settingsComponent, host)
            verify(settings !== null)
            tryVerify(() => settings.visible && settings.height > 100)
            settings.requestActivate()
            tryVerify(() => settings.active)
            const press = (key) => scene.pressKey(settings, key, 0)
            const content = settings.contentItem
            let stops = TabWalk.check(this, FocusWalk, content, [], () => press(Qt.Key_Tab))
            compare(stops.slice(0, 2), ["General", "About"])

            // Tab to About and Space shows it; the arrows go back to General and on again.
            const tabTo = (name) => {
                for (let count = 0; count < 40 && FocusWalk.read(FocusWalk.focused(content)).name !== name; ++count)
                    press(Qt.Key_Tab)
                return FocusWalk.focused(content)
            }
            const about = tabTo("About")
            verify(findChild(about, "focusRing").visible, "the tab is ringed")
            press(Qt.Key_Space)
            tryCompare(scene.settings, "tab", "about")
            tryVerify(() => findChild(content, "aboutTab") !== null)
            stops = TabWalk.check(this, FocusWalk, content, [], () => press(Qt.Key_Tab))
            compare(stops.slice(0, 2), ["General", "About"])
            tabTo("About")
            press(Qt.Key_Left)
            tryCompare(scene.settings, "tab", "general")
            compare(FocusWalk.read(FocusWalk.focused(content)).name, "General")
            press(Qt.Key_Right)
            tryCompare(scene.settings, "tab", "about")
            compare(FocusWalk.read(FocusWalk.focused(content)).name, "About")
        }

        // Each stop is ringed while it has the keyboard, one ring at a time.
        function test_everyStopIsRinged() {
            FocusWalk.listen()
            for (let count = 0; count < 12; ++count) {
                keyClick(Qt.Key_Tab)
                const item = FocusWalk.focused(main)
                verify(item !== null)
                // The find field lights its own edge.
                const read = FocusWalk.read(item)
                compare(ringsShown(main), read.role === "EditableText" ? 0 : 1, "one ring at " + JSON.stringify(read))
            }
            FocusWalk.stopListening()
        }
    }
}
