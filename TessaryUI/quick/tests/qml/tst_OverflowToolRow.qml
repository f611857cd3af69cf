import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 900
    height: 300

    property var ran: []

    function tool(title, enabled) {
        return { title: title, symbol: "folder", enabled: enabled, run: () => { page.ran = page.ran.concat([title]) } }
    }

    OverflowToolRow {
        id: row
        width: 900
        tools: [page.tool("Import Pictures", true), page.tool("Export Everything", true), page.tool("Locked", false)]
        pinned: [page.tool("Settings", true)]
    }

    // At the window's foot, narrow: every tool is in its More menu.
    OverflowToolRow {
        id: lowRow
        y: page.height - height
        width: 200
        tools: [page.tool("Import Pictures", true), page.tool("Export Everything", true), page.tool("Locked", false)]
    }

    RowIconButton {
        id: icon
        y: 100
        symbol: "xmark"
        label: "Remove"
        onClicked: page.ran = page.ran.concat(["icon"])
    }

    // In the window's bottom right corner, where its help can go neither below nor right of it.
    RowIconButton {
        id: cornerIcon
        x: page.width - width
        y: page.height - height
        symbol: "magnifyingglass"
        label: "Show in the file manager, with its folder"
    }

    TestCase {
        name: "OverflowToolRow"
        when: windowShown

        // The lines of the More menu, from the top.
        function menuLines(menu) {
            return Array.from(menu.lineColumn.children).filter((line) => line.objectName === "line")
        }

        // Opens the More menu of `of` (the top row when none) and waits until its lines are laid out, as
        // they are before anyone can click.
        function openMenu(of) {
            const more = findChild(of ?? row, "more")
            verify(more.visible)
            mouseClick(more)
            const menu = findChild(more, "moreMenu")
            tryVerify(() => menu.opened && menuLines(menu).length === (of ?? row).menuTools.length
                      && menu.lineColumn.height >= menuLines(menu).length * menuLines(menu)[0].height)
            waitForItemPolished(menu.lineColumn)
            return menu
        }

        function init() {
            page.ran = []
            row.width = 900
            icon.enabled = true
        }

        // Where the window stands while every case but one runs.
        property point windowHome

        function initTestCase() {
            windowHome = Qt.point(page.Window.window.x, page.Window.window.y)
        }

        // A case that failed with the window moved does not leave it so to the next.
        function cleanup() {
            moveWindow(windowHome)
        }

        // Moves the window to `place` and waits until its items stand there on the screen, or a few points
        // from it where the platform keeps the window in reach.
        function moveWindow(place) {
            const window = page.Window.window
            window.x = place.x
            window.y = place.y
            tryVerify(() => {
                const origin = page.mapToGlobal(0, 0)
                return Math.abs(origin.x - place.x) <= 8 && Math.abs(origin.y - place.y) <= 8
            })
        }

        // The window dragged down until its foot, where a row stands, lies just above the screen's: the
        // row's More menu opens whole above its button, where the screen shows it.
        function test_theMoreMenuOpensAboveItsButtonAtTheScreensFoot() {
            const more = findChild(lowRow, "more")
            const screenBottom = page.Screen.virtualY + page.Screen.height
            moveWindow(Qt.point(windowHome.x, Math.round(screenBottom - 20 - more.mapToItem(null, 0, more.height).y)))
            const menu = openMenu(lowRow)
            const back = menu.background
            tryVerify(() => back.mapToGlobal(0, back.height).y <= more.mapToGlobal(0, 0).y, 5000,
                      "the menu reaches down to " + back.mapToGlobal(0, back.height).y + ", past the button's top at "
                      + more.mapToGlobal(0, 0).y)
            compare(menu.height, menu.implicitHeight, "the menu shows whole")
            verify(back.mapToGlobal(0, 0).y >= page.mapToGlobal(0, 0).y, "the menu reaches above the window")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
        }

        function test_allToolsFitAndNoMenuShows() {
            compare(row.shownCount, 3)
            verify(!findChild(row, "more").visible)
            const pinned = findChild(row, "tool Settings")
            verify(pinned.visible)
            compare(pinned.mapToItem(row, pinned.width, 0).x, row.width)
            compare(row.height, 30)
        }

        function test_toolsThatDoNotFitGoIntoTheMenuFromTheEnd() {
            const wide = findChild(row, "tool Import Pictures").width
            row.width = 2 * wide + 200
            verify(row.shownCount < 3)
            const more = findChild(row, "more")
            verify(more.visible)
            compare(more.Accessible.name, "More")
            const inMenu = row.tools.slice(row.shownCount).map(tool => tool.title)
            compare(row.menuTools.map(tool => tool.title), inMenu)
            verify(more.Accessible.description.indexOf("Locked") >= 0)
            // The row never runs past its width: the pinned tool keeps its place at the right end.
            const shown = findChild(row, "shown")
            const pinned = findChild(row, "pinned")
            waitForItemPolished(shown)
            verify(shown.x + shown.width + 8 <= pinned.x, shown.width + " beside " + pinned.x)
        }

        function test_choosingARowToolOrAMenuToolRunsIt() {
            row.width = 320
            const menu = openMenu()
            const item = menuLines(menu)[0]
            compare(item.Accessible.name, row.menuTools[0].title)
            // Past the double-click interval: a second click so soon after the one on More would be its
            // double click, which the menu's line does not take as a click.
            wait(600)
            mouseClick(item)
            compare(page.ran, [row.menuTools[0].title])
            tryVerify(() => !menu.visible)

            row.width = 900
            mouseClick(findChild(row, "tool Export Everything"))
            mouseClick(findChild(row, "tool Settings"))
            compare(page.ran, [row.tools[0].title, "Export Everything", "Settings"])
        }

        function test_aDisabledToolIsListedInTheMenuButCannotBeChosen() {
            row.width = 200
            compare(row.shownCount, 0)
            const menu = openMenu()
            compare(menuLines(menu).length, 3)
            const locked = menuLines(menu)[2]
            compare(locked.Accessible.name, "Locked")
            verify(!locked.runs)
            mouseClick(locked)
            compare(page.ran, [])
            verify(menu.opened)
            // The arrows pass over it, from the line above it round to the first.
            keyClick(Qt.Key_Up)
            compare(menu.highlighted, 1)
            keyClick(Qt.Key_Down)
            compare(menu.highlighted, 0, "past Locked")
            // The first line can be chosen where the last cannot.
            mouseClick(menuLines(menu)[0])
            compare(page.ran, ["Import Pictures"])
            tryVerify(() => !menu.visible)
        }

        function test_aRowIconButtonIsReadByItsLabelAndTakesClicksOnlyInItsCircle() {
            compare(icon.width, 24)
            compare(icon.Accessible.name, "Remove")
            mouseClick(icon, 1, 1)
            compare(page.ran, [])
            mouseClick(icon)
            compare(page.ran, ["icon"])
            icon.enabled = false
            mouseClick(icon)
            compare(page.ran, ["icon"])
            verify(icon.opacity < 1)
        }

        function test_aRowIconButtonsHelpStaysInsideTheWindowOnItsBackground() {
            mouseMove(cornerIcon, cornerIcon.width / 2, cornerIcon.height / 2)
            const help = findChild(cornerIcon, "help")
            tryCompare(help, "opened", true)
            const back = help.background
            const text = help.contentItem
            verify(back.width >= text.implicitWidth && back.height >= text.implicitHeight, "the help's background holds its text")
            const at = back.mapToItem(null, 0, 0)
            verify(at.x >= 0 && at.y >= 0 && at.x + back.width <= page.width && at.y + back.height <= page.height,
                   "the help lies inside the window: " + at.x + "," + at.y + " " + back.width + "x" + back.height)
            const over = text.mapToItem(back, 0, 0)
            verify(over.x >= 0 && over.y >= 0 && over.x + text.width <= back.width && over.y + text.height <= back.height)
            mouseMove(page, 10, 10)
            tryCompare(help, "visible", false)
        }
    }
}
