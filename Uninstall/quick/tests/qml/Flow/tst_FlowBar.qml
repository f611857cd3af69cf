import QtQuick
import QtTest
import TessaryUI
import Uninstall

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
        name: "FlowBar"
        when: windowShown

        function init() {
            scene.pretendMove("", [], 0, 0)
            scene.reset()
        }

        function barOf(view) {
            return findChild(view, "flowBar")
        }

        // The apps list and the summary draw the app's icon from the program's own image provider, as the
        // program does.
        function test_theAppsIconIsDrawn() {
            const view = createTemporaryObject(viewComponent, host)
            verify(scene.chooseFoo())
            const list = findChild(view, "appList")
            tryVerify(() => list.count > 0 && list.itemAtIndex(0) !== null)
            tryCompare(findChild(list.itemAtIndex(0), "icon"), "status", Image.Ready)
            tryCompare(findChild(view, "appIcon"), "status", Image.Ready)
        }

        function test_aMoveShowsItsProgressAndStopInItsAreaOnly() {
            const view = createTemporaryObject(viewComponent, host)
            const bar = barOf(view)
            scene.pretendMove("apps", ["Foo"], 0, -1)
            tryCompare(findChild(bar, "busyBar"), "visible", true)
            // Before the move counts its items they are being looked at: no value yet, but Stop.
            compare(findChild(bar, "sentence").text, "Checking items before the move")
            verify(findChild(bar, "dashes").visible, "no value before any progress")
            verify(!findChild(bar, "actionButton").visible)

            scene.pretendMove("apps", ["Foo"], 2, 4)
            tryCompare(findChild(bar, "progress"), "visible", true)
            compare(findChild(bar, "progress").value, 0.5)
            compare(findChild(bar, "sentence").text, "Uninstalling \u2068Foo\u2069")

            // The log keeps its own bar meanwhile, with Put Back off.
            mouseClick(findChild(findChild(view, "areaSidebar"), "tile3"))
            tryCompare(scene.window, "area", "log")
            tryCompare(findChild(bar, "line"), "text", "0 removals kept")
            verify(!findChild(bar, "busyBar").visible)
            verify(!findChild(bar, "actionButton").enabled)

            scene.window.chooseArea("apps")
            const stop = findChild(bar, "stop")
            tryCompare(stop, "visible", true)
            mouseClick(stop)
            verify(scene.stopAsked(), "Stop sets the move's stop flag")
        }

        function test_theUninstallButtonNamesTheChosenAppAndMoves() {
            const view = createTemporaryObject(viewComponent, host)
            const bar = barOf(view)
            verify(scene.chooseFoo())
            const button = findChild(bar, "actionButton")
            tryCompare(button, "text", "Uninstall \u2068Foo\u2069")
            tryVerify(function() { return findChild(bar, "line").text.startsWith("\u2068Foo\u2069, ") })
            tryCompare(button, "enabled", true)
            // Return is not the apps area's key: nothing moves.
            keyClick(Qt.Key_Return)
            wait(50)
            verify(scene.fooInPlace())

            mouseClick(button)
            verify(scene.settle())
            compare(scene.trashCount(), 4, scene.lastRun().join(", "))
            verify(!scene.fooInPlace())
            tryCompare(findChild(view, "resultScreen"), "visible", true)
        }

        function test_theLogPutsBackTheLastRunOnReturn() {
            const view = createTemporaryObject(viewComponent, host)
            const bar = barOf(view)
            verify(scene.uninstallFoo())
            compare(scene.trashCount(), 4, scene.lastRun().join(", "))
            verify(!scene.fooInPlace())
            scene.window.chooseArea("log")
            tryCompare(findChild(bar, "line"), "text", "1 removal kept")
            tryCompare(findChild(bar, "actionButton"), "enabled", true)
            keyClick(Qt.Key_Return)
            verify(scene.settle())
            tryVerify(function() { return scene.lastRunPutBack() })
            verify(scene.fooInPlace())
            compare(scene.trashCount(), 0)
            tryCompare(findChild(bar, "actionButton"), "enabled", false)
        }
    }
}
