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

        // A first start without Full Disk Access, whose sheet shows once the list has loaded; with `moreApps`
        // apps more than Foo.
        function showFirstStart(sized, moreApps) {
            if (host.shown !== null) {
                host.shown.destroy()
                host.shown = null
                wait(0)
            }
            if (moreApps)
                scene.resetWithApps(moreApps, false, false, false)
            else
                scene.resetWithFoo(false, false, false)
            host.sized = sized !== false
            host.shown = windowComponent.createObject(host)
            verify(scene.waitForLoad())
            settingsAsked.target = scene.window.menus
        }

        // The same on a Mac with leftovers of removed apps, with or without Full Disk Access, once the
        // search for them has answered.
        function showWithLeftovers(granted) {
            if (host.shown !== null) {
                host.shown.destroy()
                host.shown = null
                wait(0)
            }
            scene.resetWithLeftovers(granted, granted, false)
            host.sized = true
            host.shown = windowComponent.createObject(host)
            verify(scene.waitForLoad())
            verify(scene.waitForLeftovers())
            settingsAsked.target = scene.window.menus
        }

        // The sheet or question of that name, as the window shows it, and how it is asked again once
        // a key answered it.
        function sheetItem(sheet) {
            switch (sheet) {
            case "access": return named("accessSheet").contentItem
            case "confirm": return findChild(named("confirmCount"), "sheetCard")
            case "message": return named("messageAlert")
            case "quit": return named("quitQuestion")
            }
            fail("no sheet " + sheet)
        }
        function askAgain(sheet) {
            switch (sheet) {
            case "access": scene.access.showStep = true; break
            case "confirm": scene.askToConfirm(3); break
            case "message": scene.say("Put back 4 items where they were."); break
            case "quit": scene.askToQuit(true); break
            }
        }
        function sheetShows(sheet) {
            switch (sheet) {
            case "access": return named("accessSheet").opened
            case "confirm": return findChild(named("confirmCount"), "sheet").opened
            case "message": return named("messagePopup").opened
            case "quit": return named("quitPopup").opened
            }
            return false
        }
        // Whether the keys are in `item` or below it.
        function keysIn(item) {
            for (let at = host.Window.activeFocusItem; at !== null; at = at.parent) {
                if (at === item)
                    return true
            }
            return false
        }
        function keysHolder() {
            const item = host.Window.activeFocusItem
            return item === null ? "nothing" : (item.objectName !== "" ? item.objectName : String(item))
        }

        function test_underEverySheet_data() {
            return [
                { tag: "the Full Disk Access sheet", sheet: "access" },
                { tag: "a counted confirmation", sheet: "confirm" },
                { tag: "the message alert", sheet: "message" },
                { tag: "the quit question", sheet: "quit" },
            ]
        }

        // While a sheet or a question is up, the keys stay in it: the leftovers list shown behind it, which
        // takes the keys when it shows, does not take them, and Tab, Space, Return and the arrows act in
        // the sheet or on nothing, never on what it covers. The menu bar stays usable with the mouse.
        // Once the sheet is answered, the list has the keys.
        function test_underEverySheet(data) {
            showWithLeftovers(data.sheet !== "access")
            if (data.sheet !== "access")
                askAgain(data.sheet)
            tryVerify(() => sheetShows(data.sheet))
            tryVerify(() => keysIn(sheetItem(data.sheet)), 5000, keysHolder())

            // What the sheet covers changes: the leftovers show, then show anew after a search.
            scene.window.chooseArea("leftovers")
            tryVerify(() => findChild(host.shown, "leftoversScroller") !== null)
            const list = named("leftoversScroller")
            tryVerify(() => list.visible && list.count > 0)
            verify(keysIn(sheetItem(data.sheet)), "the leftovers list took the keys from the sheet: " + keysHolder())
            scene.searchLeftoversAgain()
            tryVerify(() => !list.visible)
            scene.answerLeftovers()
            tryVerify(() => list.visible)
            verify(keysIn(sheetItem(data.sheet)), "the list shown anew took the keys: " + keysHolder())

            // Ticked, so that the flow bar's Remove could ask to confirm, and a key could untick.
            const leftovers = scene.window.leftovers
            leftovers.tickAll()
            tryVerify(() => leftovers.ticked > 0)
            const ticked = leftovers.ticked
            const keys = [
                { name: "Tab", key: Qt.Key_Tab }, { name: "Space", key: Qt.Key_Space },
                { name: "Tab", key: Qt.Key_Tab }, { name: "Space", key: Qt.Key_Space },
                { name: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier },
                { name: "Return", key: Qt.Key_Return }, { name: "Up", key: Qt.Key_Up },
                { name: "Down", key: Qt.Key_Down }, { name: "Space", key: Qt.Key_Space },
                { name: "Left", key: Qt.Key_Left }, { name: "Right", key: Qt.Key_Right },
                { name: "Space", key: Qt.Key_Space }, { name: "Return", key: Qt.Key_Return },
            ]
            for (const press of keys) {
                keyClick(press.key, press.modifiers === undefined ? Qt.NoModifier : press.modifiers)
                wait(20)
                const after = "after " + press.name
                compare(leftovers.ticked, ticked, "a leftover's tick changed " + after)
                compare(scene.window.area, "leftovers", "the area changed " + after)
                if (data.sheet !== "confirm")
                    verify(!scene.hasConfirm, "a confirmation came from behind the sheet " + after)
                else if (scene.hasConfirm)
                    compare(findChild(sheetItem("confirm"), "title").text, "Move 3 apps to the Trash?", after)
                if (!sheetShows(data.sheet)) {
                    // The key answered the sheet; it is asked again.
                    askAgain(data.sheet)
                    tryVerify(() => sheetShows(data.sheet))
                }
                tryVerify(() => keysIn(sheetItem(data.sheet)), 5000, "the keys left the sheet " + after + ": " + keysHolder())
            }

            // The menu bar stays in reach of the mouse: its menus open over the sheet, the commands on the
            // content it covers grey, Settings and Quit chosen with a click; Escape closes the menu and
            // leaves the sheet to be answered.
            const edit = openByMouse("Edit")
            for (const title of ["Put Back Last Removal", "Find", "Tick All Shown", "Untick All"])
                verify(!menuLine(edit, title).enabled, title + " is grey under the sheet")
            menuPicture("menu-over-" + data.sheet)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !edit.visible)
            verify(sheetShows(data.sheet), "Escape closed the menu, not the sheet")
            tryVerify(() => keysIn(sheetItem(data.sheet)), 5000, "the keys are back in the sheet: " + keysHolder())

            const go = openByMouse("Go")
            verify(!menuLine(go, "Leftovers").enabled)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !go.visible)

            const settings = settingsAsked.count
            clickLine(openByMouse("Uninstall"), "Settings\u2026")
            compare(settingsAsked.count, settings + 1, "Settings chosen with the mouse")
            const quits = scene.quits
            clickLine(openByMouse("Uninstall"), "Quit Uninstall")
            compare(scene.quits, quits + 1, "Quit chosen with the mouse")
            verify(sheetShows(data.sheet))
            tryVerify(() => keysIn(sheetItem(data.sheet)), 5000, "the keys are back in the sheet: " + keysHolder())

            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheetShows(data.sheet))
            tryVerify(() => list.activeFocus, 5000, "the list has the keys once the sheet is answered: " + keysHolder())
        }

        // The menu bar's title of that name, once the bar has laid its titles out.
        function barTitle(title) {
            const bar = named("menuBar")
            tryVerify(() => bar.itemAt(bar.count - 1).x > 0)
            for (let at = 0; at < bar.count; ++at) {
                if (bar.itemAt(at).text === title)
                    return bar.itemAt(at)
            }
            fail("no menu " + title)
        }
        // Opens that menu with a click on its title; its lines, once it shows them.
        function openByMouse(title) {
            const head = barTitle(title)
            mouseMove(head, head.width / 2, head.height / 2)
            mouseClick(head)
            tryVerify(() => head.menu.opened, 5000, title + " did not open with a click")
            // Drawn with OpenGL the menu shows before its lines have their places: a click would land on
            // the wrong line.
            tryVerify(() => {
                const menu = head.menu
                const last = menu.count > 0 ? menu.itemAt(menu.count - 1) : null
                return last !== null && last.width > 0 && (menu.count === 1 || last.y > 0)
                       && menu.height >= last.y + last.height
            }, 5000, title + " did not lay its lines out")
            waitForRendering(host.shown)
            return head.menu
        }
        function menuLine(menu, title) {
            for (let at = 0; at < menu.count; ++at) {
                const line = menu.itemAt(at)
                if (line && line.text === title)
                    return line
            }
            fail("no line " + title + " in " + menu.title)
        }
        function clickLine(menu, title) {
            const line = menuLine(menu, title)
            mouseMove(line, line.width / 2, line.height / 2)
            mouseClick(line)
            tryVerify(() => !menu.visible)
        }

        // The window with a menu open over a sheet, light and dark.
        function menuPicture(name) {
            if (scene.pictures === "")
                return
            wait(400)
            const content = host.Window.window.contentItem
            waitForRendering(content)
            grabImage(content).save(scene.pictures + "/" + name + "-light.png")
            // The bar takes the window's look as the program gives it, on its own.
            for (const item of [host.shown, named("menuBar")])
                item.Environment.appearance = "darkAqua"
            wait(400)
            waitForRendering(content)
            grabImage(content).save(scene.pictures + "/" + name + "-dark.png")
            for (const item of [host.shown, named("menuBar")])
                item.Environment.appearance = "aqua"
        }

        // Where the window stands while every case but those that move it runs.
        property point windowHome

        function initTestCase() {
            windowHome = Qt.point(host.Window.window.x, host.Window.window.y)
        }

        // A case that failed with the window moved does not leave it so to the next.
        function cleanup() {
            moveWindow(windowHome)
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

        // The first item of that name under `item` that shows.
        function shownNamed(item, name) {
            if (!item.visible)
                return null
            if (item.objectName === name)
                return item
            for (let at = 0; at < item.children.length; ++at) {
                const found = shownNamed(item.children[at], name)
                if (found !== null)
                    return found
            }
            return null
        }

        // The apps list and the summary draw the app's icon from the program's own image provider, as the
        // program does.
        function test_theAppsIconIsDrawn() {
            showWithLeftovers(true)
            verify(scene.chooseFoo())
            const list = named("appList")
            tryVerify(() => list.count > 0 && list.itemAtIndex(0) !== null)
            tryCompare(findChild(list.itemAtIndex(0), "icon"), "status", Image.Ready)
            tryCompare(named("appIcon"), "status", Image.Ready)
        }

        // Whether the apps list stands at its top, its first row whole below its top margin, where the row's
        // ring shows whole; what it stands at else.
        function appsListAtTop() {
            const list = named("appList")
            const first = list.itemAtIndex(0)
            if (first === null)
                return "no first row"
            const top = first.mapToItem(list, 0, 0).y
            return list.contentY === list.originY - list.topMargin && top === list.topMargin
                   ? "" : "scrolled to " + list.contentY + ", its first row " + top + " below its top"
        }

        // The apps list opens at its top: at the start, under the Full Disk Access sheet, also when the
        // window has its size only after the list was made, as the program's window does, and once "Not
        // Now" answered the sheet.
        function test_theAppsListOpensAtItsTop() {
            showFirstStart(false, 30)
            host.sized = true
            const access = named("accessSheet")
            tryVerify(() => access.opened)
            const list = named("appList")
            tryVerify(() => list.visible && list.count === 31)
            verify(list.contentHeight > list.height, "the list is longer than its view")
            waitForRendering(host.shown)
            compare(appsListAtTop(), "", "at the start")
            const notNow = findChild(access.contentItem, "mainButton")
            compare(notNow.text, "Not Now")
            clickOn(notNow)
            tryVerify(() => !access.visible)
            waitForRendering(host.shown)
            compare(appsListAtTop(), "", "after Not Now")
        }

        // Moves the window to `place` and waits until its items stand there on the screen: the window learns
        // of a move a little later than it is made.
        function moveWindow(place) {
            const window = host.Window.window
            window.x = place.x
            window.y = place.y
            // The platform may move it by a few points to keep it where it can be dragged.
            tryVerify(() => {
                const origin = host.mapToGlobal(0, 0)
                return Math.abs(origin.x - place.x) <= 8 && Math.abs(origin.y - place.y) <= 8
            })
        }

        // Each pop-up, how to reach the state it opens in, the point it opens from (the foot of the control
        // that opens it, or the click that does) and how to open it.
        function test_aPopupOpensInThePartOfTheWindowTheScreensShow_data() {
            const chip = (name) => ({
                opener: () => named(name),
                from: (opener) => opener.mapToItem(null, opener.width, opener.height),
                open: (opener) => clickOn(opener),
                popup: (opener) => opener.menu,
            })
            const more = {
                ready: () => verify(scene.chooseFoo()),
                opener: () => named("moreButton"),
                from: (opener) => opener.mapToItem(null, opener.width, opener.height),
                open: (opener) => clickOn(opener),
                popup: () => named("moreMenu"),
            }
            return [
                Object.assign({ tag: "the Show menu", opens: "cut above" }, chip("showMenu")),
                Object.assign({ tag: "the Sort menu", opens: "cut above" }, chip("sortMenu")),
                Object.assign({ tag: "the Show menu with more room below", room: 110, opens: "cut below" },
                              chip("showMenu")),
                {
                    tag: "an app row's menu",
                    opens: "above",
                    opener: () => named("appList").itemAtIndex(0),
                    from: (opener) => opener.mapToItem(null, 40, 10),
                    open: (opener) => mouseClick(opener, 40, 10, Qt.RightButton),
                    popup: (opener) => findChild(opener, "rowMenu"),
                },
                Object.assign({ tag: "the More menu", opens: "cut above" }, more),
                Object.assign({}, more, {
                    tag: "About This App",
                    opens: "above",
                    open: (opener) => {
                        clickOn(opener)
                        tryVerify(() => named("moreMenu").opened)
                        // About This App, the menu's third line.
                        for (let step = 0; step < 3; ++step)
                            keyClick(Qt.Key_Down)
                        keyClick(Qt.Key_Return)
                    },
                    popup: () => named("aboutPopover"),
                }),
                {
                    tag: "a file's menu",
                    opens: "above",
                    ready: () => {
                        verify(scene.chooseFoo())
                        // Each laid out before it takes the click.
                        waitForRendering(host.shown)
                        clickOn(findChild(named("removedDisclosure"), "title"))
                        tryVerify(() => shownNamed(named("summaryList"), "kindOpener") !== null)
                        waitForRendering(host.shown)
                        clickOn(shownNamed(named("summaryList"), "kindOpener"))
                        tryVerify(() => shownNamed(named("summaryList"), "fileRow") !== null)
                    },
                    opener: () => shownNamed(named("summaryList"), "fileRow"),
                    from: (opener) => opener.mapToItem(null, opener.width - 4, opener.height / 2),
                    open: (opener) => mouseClick(opener, opener.width - 4, opener.height / 2, Qt.RightButton),
                    popup: (opener) => findChild(opener, "fileMenu"),
                },
                {
                    tag: "a leftover's menu",
                    opens: "above",
                    ready: () => {
                        scene.window.chooseArea("leftovers")
                        tryVerify(() => findChild(host.shown, "leftoversScroller") !== null)
                        const list = named("leftoversScroller")
                        tryVerify(() => list.visible && list.count > 0)
                        // The first group open, its items shown, once the list has laid its lines out.
                        waitForRendering(list)
                        clickOn(shownNamed(list, "disclosure"))
                        tryVerify(() => shownNamed(list, "itemBox") !== null)
                    },
                    opener: () => shownNamed(named("leftoversScroller"), "itemBox").parent,
                    from: (opener) => opener.mapToItem(null, opener.width / 2, opener.height / 2),
                    open: (opener) => mouseClick(opener, opener.width / 2, opener.height / 2, Qt.RightButton),
                    popup: (opener) => findChild(opener, "itemMenu"),
                },
            ]
        }

        // With the window dragged down and right until what opens the pop-up stands near the screen's foot
        // and its right edge, the pop-up opens where the screen shows it, over what opened it when there is
        // room there, and in what little shows of the window else, its lines scrolling.
        function test_aPopupOpensInThePartOfTheWindowTheScreensShow(data) {
            showWithLeftovers(true)
            const home = windowHome
            if (data.ready)
                data.ready()
            tryVerify(() => data.opener() !== null && data.opener().visible, 5000, data.tag + ": nothing opens it")
            const opener = data.opener()
            waitForRendering(host.shown)
            const screen = Qt.rect(host.Screen.virtualX, host.Screen.virtualY, host.Screen.width, host.Screen.height)
            const from = data.from(opener)
            const room = data.room ?? 30
            moveWindow(Qt.point(Math.round(Math.min(home.x, screen.x + screen.width - 40 - from.x)),
                                Math.round(screen.y + screen.height - room - from.y)))
            data.open(opener)
            const popup = data.popup(opener)
            verify(popup !== null)
            tryVerify(() => popup.opened)
            const back = popup.background
            const box = () => {
                const top = back.mapToGlobal(0, 0)
                return Qt.rect(top.x, top.y, back.width, back.height)
            }
            // Placed on whole points.
            const fromY = from.y + host.mapToGlobal(0, 0).y + 1
            const where = () => data.tag + " stands at " + box().x + "," + box().y + " " + box().width + "x"
                          + box().height + " of " + popup.implicitHeight + " in the screen's " + screen
            // The lines are made as the menu first opens, and it is placed again as they come.
            const inScreen = () => box().y >= Math.max(screen.y, host.mapToGlobal(0, 0).y) && box().x >= screen.x
                                   && box().y + box().height <= screen.y + screen.height
                                   && box().x + box().width <= screen.x + screen.width
            if (data.opens === "above") {
                tryVerify(() => inScreen() && popup.height === popup.implicitHeight && box().y + box().height <= fromY,
                          5000, where() + ", not whole above what opened it")
            } else {
                tryVerify(() => inScreen() && popup.height < popup.implicitHeight - 1
                          && (data.opens === "cut above" ? box().y + box().height <= fromY : box().y >= fromY),
                          5000, where() + ", not " + data.opens)
                const scroller = findChild(popup.contentItem, "menuScroller") ?? popup.contentItem
                verify(scroller.interactive, "the lines scroll")
                const before = scroller.contentY
                mouseWheel(scroller, scroller.width / 2, scroller.height / 2, 0, -120)
                tryVerify(() => scroller.contentY > before)
            }
            keyClick(Qt.Key_Escape)
            tryVerify(() => !popup.visible)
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
