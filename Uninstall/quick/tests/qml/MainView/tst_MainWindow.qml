import QtQuick
import QtTest
import TessaryUI
import Uninstall

// The main window as the program lays it out, its menu bar over its content: the bar's keys reach the
// window under every pop-over and sheet that does not answer them itself, and the sheets hang below the
// bar, centred.
Item {
    id: host

    width: 1080
    height: 720

    // Made once, after the scene of these cases: a bar made per case would leave its keys behind until
    // its late deletion, and a key bound twice fires neither.
    property Item shown: null
    // Whether the window has its size: the program may ask for a sheet before it has.
    property bool sized: true

    Component {
        id: windowComponent

        Item {
            width: host.sized ? host.width : 0
            height: host.sized ? host.height : 0

            MenuBarView {
                id: bar
                objectName: "menuBar"
                width: parent.width
                model: scene.window.menus.menu
            }
            MainView {
                objectName: "mainView"
                anchors.top: bar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                window: scene.window
                access: scene.access
            }
        }
    }

    SignalSpy {
        id: settingsAsked

        signalName: "settingsRequested"
    }

    TestCase {
        name: "MainWindow"
        when: windowShown

        function named(name) {
            const found = findChild(host.shown, name)
            verify(found !== null, "no item named " + name)
            return found
        }

        function clickOn(item, button) {
            mouseClick(item, item.width / 2, item.height / 2, button === undefined ? Qt.LeftButton : button)
        }

        // Quit reaches the desk and Settings the application, each once, while `what` stays open.
        function pressQuitAndSettings(what, stillOpen) {
            const quits = scene.quits
            const settings = settingsAsked.count
            keyClick(Qt.Key_Q, Qt.ControlModifier)
            compare(scene.quits, quits + 1, "Ctrl+Q quits under " + what)
            keyClick(Qt.Key_Comma, Qt.ControlModifier)
            compare(settingsAsked.count, settings + 1, "Ctrl+, opens the settings under " + what)
            verify(stillOpen(), what + " stays open")
        }

        // A first start without Full Disk Access, whose sheet shows once the list has loaded.
        function showFirstStart(sized) {
            if (host.shown !== null) {
                host.shown.destroy()
                host.shown = null
                wait(0)
            }
            scene.resetWithFoo(false, false, false)
            host.sized = sized !== false
            host.shown = windowComponent.createObject(host)
            verify(scene.waitForLoad())
            settingsAsked.target = scene.window.menus
        }

        function cleanupTestCase() {
            host.shown.destroy()
            host.shown = null
        }

        // In one case, in this order: the access sheet shows first and goes for good.
        function test_keysReachTheWindowUnderEveryPopover() {
            showFirstStart()
            const access = named("accessSheet")
            tryVerify(() => access.opened)
            pressQuitAndSettings("the Full Disk Access sheet", () => access.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !access.visible)

            scene.askToConfirm(3)
            const confirm = findChild(named("confirmCount"), "sheet")
            tryVerify(() => confirm.opened)
            pressQuitAndSettings("the counted confirmation", () => confirm.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !confirm.visible)

            for (const name of ["showMenu", "sortMenu"]) {
                const chip = named(name)
                clickOn(chip)
                tryVerify(() => chip.menu.opened)
                pressQuitAndSettings("the " + name, () => chip.menu.opened)
                keyClick(Qt.Key_Escape)
                tryVerify(() => !chip.menu.visible)
            }

            const row = named("appList").itemAtIndex(0)
            mouseClick(row, 40, 10, Qt.RightButton)
            const rowMenu = findChild(row, "rowMenu")
            verify(rowMenu !== null)
            tryVerify(() => rowMenu.opened)
            pressQuitAndSettings("an app row's menu", () => rowMenu.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !rowMenu.visible)

            verify(scene.chooseFoo())
            const more = named("moreButton")
            tryVerify(() => more.visible)
            // Laid out before it takes the click.
            waitForRendering(host.shown)
            clickOn(more)
            const moreMenu = named("moreMenu")
            tryVerify(() => moreMenu.opened)
            pressQuitAndSettings("the More menu", () => moreMenu.opened)

            // About This App, the menu's third line.
            for (let step = 0; step < 3; ++step)
                keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            const about = named("aboutPopover")
            tryVerify(() => about.opened)
            pressQuitAndSettings("the About popover", () => about.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !about.visible)
        }

        // Each sheet hangs from the bottom of the menu bar, centred across the window, also the Full Disk
        // Access sheet asked for before the window had its size, as the program may.
        function test_sheetsHangBelowTheMenuBarCentred() {
            showFirstStart(false)
            const access = named("accessSheet")
            tryVerify(() => access.visible)
            host.sized = true
            const barBottom = named("menuBar").mapToItem(null, 0, named("menuBar").height).y
            const middle = host.width / 2
            tryVerify(() => access.opened)
            const accessAt = access.contentItem.mapToItem(null, 0, 0)
            compare(accessAt.y, barBottom, "the Full Disk Access sheet hangs from the bar")
            compare(accessAt.x + access.contentItem.width / 2, middle, "the Full Disk Access sheet is centred")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !access.visible)

            scene.askToConfirm(3)
            const confirm = findChild(named("confirmCount"), "sheet")
            tryVerify(() => confirm.opened)
            const confirmAt = confirm.contentItem.mapToItem(null, 0, 0)
            compare(confirmAt.y, barBottom, "the counted confirmation hangs from the bar")
            compare(confirmAt.x + confirm.contentItem.width / 2, middle, "the counted confirmation is centred")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !confirm.visible)
        }
    }
}
