import QtQuick
import QtTest
import TessaryUI
import Uninstall
import UninstallTests
import "../TabWalk.js" as TabWalk

// An app uninstalled, its result left and its removal put back from the log, all from the keyboard:
// every control of each screen reached with Tab in reading order, named as a screen reader reads it, and
// the keyboard never left on something hidden.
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

        property var view: null

        function init() {
            scene.reset()
            view = createTemporaryObject(viewComponent, host)
            verify(view !== null)
        }

        function cleanup() {
            view = null
        }

        // Tab until the stop named `name`, as a user does; fails when a whole round never meets it.
        function tabTo(name) {
            FocusWalk.listen()
            for (let count = 0; count < 40; ++count) {
                keyClick(Qt.Key_Tab)
                const item = FocusWalk.focused(view)
                if (item !== null && FocusWalk.read(item).name === name) {
                    FocusWalk.stopListening()
                    return item
                }
            }
            FocusWalk.stopListening()
            fail("Tab never reaches " + name)
        }

        // What has the keyboard is on screen, or nothing has it.
        function verifyFocusShown(when) {
            const item = FocusWalk.focused(view)
            if (item === null)
                return
            FocusWalk.listen()
            const read = FocusWalk.read(item)
            FocusWalk.stopListening()
            verify(read.shown, when + ": the keyboard is on something hidden: " + JSON.stringify(read))
        }

        function test_uninstallPutBackAndTheLogFromTheKeyboard() {
            verify(scene.chooseFoo())
            let stops = TabWalk.check(this, FocusWalk, view, ["areaSidebar", "appList"])
            compare(stops, ["Apps", "Search apps", "Show", "Sort by", "Apps", "Foo", "More", "See what's removed",
                            "Uninstall \u2068Foo\u2069"])

            // What goes opens from the keyboard, which stays on its disclosure; its kinds are stops then.
            tabTo("See what's removed")
            keyClick(Qt.Key_Space)
            tryVerify(() => scene.window.summary.showRemoved)
            // Once the list of what goes has been laid out and drawn.
            waitForRendering(view)
            wait(100)
            compare(FocusWalk.read(FocusWalk.focused(view)).name, "Hide what's removed")
            stops = TabWalk.check(this, FocusWalk, view, ["areaSidebar", "appList"])
            verify(stops.length > 9, JSON.stringify(stops))
            tabTo("Hide what's removed")
            keyClick(Qt.Key_Return)
            tryVerify(() => !scene.window.summary.showRemoved)
            compare(FocusWalk.read(FocusWalk.focused(view)).name, "See what's removed")

            // The flow bar's button, pressed with Space.
            tabTo("Uninstall \u2068Foo\u2069")
            keyClick(Qt.Key_Space)
            verify(scene.settle())
            const screen = findChild(view, "resultScreen")
            tryCompare(screen, "visible", true)
            // The card offers Put Back once the sweep after the move is done: a stop from then on.
            tryVerify(() => findChild(screen, "doneCard") !== null
                            && findChild(findChild(screen, "doneCard"), "wayBack").opacity === 1)
            verifyFocusShown("after the uninstall")
            // The keys land on the result's Done, which Return presses as before.
            tryVerify(() => FocusWalk.focused(view) !== null && FocusWalk.read(FocusWalk.focused(view)).name === "Done",
                      3000, JSON.stringify(FocusWalk.read(FocusWalk.focused(view))))
            stops = TabWalk.check(this, FocusWalk, view, ["areaSidebar"])
            compare(stops, ["Apps", "Back", "Put Back", "Done", "Show in Removal Log", "Privacy & Security"])

            // The removal log from the result, then back, then the log again.
            tabTo("Show in Removal Log")
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(view, "logView").visible)
            verifyFocusShown("in the log")
            // The keys went with the pane: to the log's first stop.
            tryVerify(() => FocusWalk.focused(view) !== null
                            && FocusWalk.read(FocusWalk.focused(view)).name === "What went and what stayed",
                      3000, JSON.stringify(FocusWalk.read(FocusWalk.focused(view))))
            stops = TabWalk.check(this, FocusWalk, view, ["areaSidebar"])
            compare(stops, ["Log", "Back", "What went and what stayed", "Put Back", "Put Back Last Removal"])

            // The row's own Put Back, with Return.
            tabTo("Put Back")
            keyClick(Qt.Key_Return)
            verify(scene.settle())
            tryVerify(() => scene.lastRunPutBack())
            verify(scene.fooInPlace())
            verifyFocusShown("after the put back")
        }

        // An area with nothing to act on hands the keys to the tiles, which read as that area.
        function test_anEmptyAreaHandsTheKeysToTheTiles() {
            verify(scene.chooseFoo())
            tabTo("See what's removed")
            scene.window.chooseArea("log")
            tryVerify(() => findChild(view, "logView").visible)
            tryVerify(() => FocusWalk.focused(view) !== null && FocusWalk.read(FocusWalk.focused(view)).name === "Log",
                      3000, JSON.stringify(FocusWalk.read(FocusWalk.focused(view))))
            compare(FocusWalk.focused(view).objectName, "areaSidebar")
        }

        // The row's disclosure opens and closes its lines from the keyboard, ringed.
        function test_logDisclosureFromTheKeyboard() {
            verify(scene.uninstallFoo())
            scene.window.chooseArea("log")
            tryVerify(() => findChild(view, "logView").visible)
            const disclosure = tabTo("What went and what stayed")
            verify(findChild(disclosure, "focusRing").visible, "the disclosure is ringed")
            const details = findChild(view, "details")
            verify(!details.visible)
            keyClick(Qt.Key_Space)
            tryVerify(() => details.visible)
            keyClick(Qt.Key_Return)
            tryVerify(() => !details.visible)
        }
    }
}
