import QtQuick
import QtTest
import TessaryUI
import Uninstall
import UninstallTests

// The Full Disk Access sheet as a keyboard user and a screen reader work it: each of its controls that
// Tab reaches is ringed while it has the keyboard, light and dark, and a screen reader's Press works each
// of its buttons.
Item {
    id: host

    width: 1080
    height: 720

    Component {
        id: viewComponent

        MainView {
            width: host.width
            height: host.height
            window: scene.window
            access: scene.access
        }
    }

    SignalSpy {
        id: reopened
        signalName: "clicked"
    }

    TestCase {
        name: "AccessSheet"
        when: windowShown

        property var view: null

        // The sheet of a first start, open.
        function shownSheet() {
            if (view !== null) {
                view.destroy()
                view = null
                wait(0)
            }
            scene.reset(false, false, false)
            view = createTemporaryObject(viewComponent, host)
            verify(view !== null)
            verify(scene.waitForLoad())
            const sheet = findChild(view, "accessSheet")
            verify(sheet !== null)
            tryVerify(() => sheet.opened)
            return sheet
        }

        function inside(item, within) {
            for (let at = item; at !== null; at = at.parent)
                if (at === within)
                    return true
            return false
        }

        function test_everyStopOfTheSheetIsRinged_data() {
            return [
                { tag: "light", appearance: "aqua" },
                { tag: "dark", appearance: "darkAqua" },
            ]
        }

        function test_everyStopOfTheSheetIsRinged(data) {
            const sheet = shownSheet()
            const content = view.Window.window.contentItem
            content.Environment.appearance = data.appearance
            const reached = []
            for (let count = 0; count < 80; ++count) {
                keyClick(Qt.Key_Tab)
                const item = view.Window.activeFocusItem
                if (item === null || !inside(item, sheet.contentItem))
                    continue
                if (reached.includes(item.objectName))
                    break
                reached.push(item.objectName)
                const ring = findChild(item, "focusRing")
                verify(ring !== null && ring.visible, "no focus mark on " + item.objectName + " (" + item.text + ")")
                verify(ring.border.color.a > 0 && ring.border.width > 0, item.objectName + "'s ring is drawn")
            }
            verify(reached.includes("reopen"), "Tab reaches Quit and Reopen: " + reached)
            verify(reached.includes("mainButton"), "Tab reaches Not Now: " + reached)
            content.Environment.appearance = "aqua"
        }

        function test_aScreenReaderPressesEachButton() {
            const sheet = shownSheet()
            const reopen = findChild(sheet.contentItem, "reopen")
            reopened.target = reopen
            reopened.clear()
            verify(ScreenReader.press(reopen), "Quit and Reopen offers no Press: " + ScreenReader.actions(reopen))
            compare(reopened.count, 1)
            const main = findChild(sheet.contentItem, "mainButton")
            compare(main.text, "Not Now")
            verify(ScreenReader.press(main), "Not Now offers no Press: " + ScreenReader.actions(main))
            tryVerify(() => !sheet.visible)
            verify(scene.asked)
        }
    }
}
