import QtQuick
import QtTest
import TessaryUI
import Uninstall

// The leftovers area in the main window over a Mac with what removed apps left and two installers:
// its groups, boxes, disclosures and keys, and a removal that ends in the Trash.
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

    Component {
        id: previewMaker

        PreviewWindow {}
    }

    TestCase {
        name: "LeftoversView"
        when: windowShown

        function init() {
            scene.pretendWorking(false)
            verify(scene.reset())
        }

        function cleanup() {
            scene.leaveGoneApps(0)
        }

        function picture(view, name) {
            if (scene.pictures === "")
                return
            // Only for the picture: the boxes, tiles and numbers end their motion first.
            wait(600)
            waitForRendering(view)
            grabImage(view).save(scene.pictures + "/" + name + ".png")
        }

        // The window's own content, with the sheets over the view.
        function windowPicture(view, name) {
            if (scene.pictures === "")
                return
            wait(600)
            waitForRendering(view)
            grabImage(view.Window.contentItem).save(scene.pictures + "/" + name + ".png")
        }

        function shown() {
            const view = createTemporaryObject(viewComponent, host)
            scene.window.chooseArea("leftovers")
            const leftovers = findChild(view, "leftoversView")
            tryCompare(leftovers, "visible", true)
            tryCompare(findChild(leftovers, "leftoversList"), "visible", true)
            waitForRendering(view)
            return view
        }

        function group(view, name) {
            return findChild(findChild(view, "leftoversView"), "group_" + name)
        }

        // The pointer goes to where it clicks, as a mouse's does. A click alone leaves the row it pressed
        // hovered after the pointer has gone, and that row's help, shown a second later, would stand over
        // the next thing clicked and take the click.
        function pointAndClick(item, x, y, button) {
            mouseMove(item, x, y)
            mouseClick(item, x, y, button)
        }

        function test_groupsBoxesAndDisclosure() {
            const view = shown()
            const leftovers = scene.window.leftovers
            // Installers stand apart; nothing of them is ticked for you.
            verify(findChild(view, "installersSection").visible, scene.planned())
            const installers = group(view, "Installer files")
            compare(installers.count, "2 files")
            compare(installers.tick, "off")

            const gone = group(view, "com.example.goneapp")
            verify(gone !== null, scene.planned())
            compare(gone.count, "2 files")
            compare(gone.tick, "off", "not sure: nothing shows it is gone")
            const box = findChild(gone, "groupBox")
            const before = leftovers.ticked
            mouseClick(box)
            tryCompare(gone, "tick", "on")
            compare(leftovers.ticked, before + 2)
            mouseClick(box)
            tryCompare(gone, "tick", "off")
            compare(leftovers.ticked, before)

            // The chevron opens the group; its items tick one by one and tell where they lie.
            mouseClick(findChild(gone, "disclosure"))
            tryCompare(gone, "open", true)
            tryVerify(() => findChild(view, "item_com.example.goneapp.plist") !== null)
            waitForRendering(view)
            mouseClick(findChild(findChild(view, "item_com.example.goneapp.plist"), "itemBox"))
            tryCompare(gone, "tick", "mixed")
            // The rows are made anew with the plan's ticks.
            const row = findChild(view, "item_com.example.goneapp.plist")
            compare(findChild(row, "itemBox").tickState, "on")
            compare(row.help.split(" \u00B7 ")[0], "\u2068~/Library/Preferences\u2069")
            picture(view, "leftovers-full-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "leftovers-full-dark")
            view.Environment.appearance = "aqua"

            // Quick Look, the first line of the item's menu, by the arrow and Space: the preview window
            // shows the item and nothing goes to the file manager.
            const preview = createTemporaryObject(previewMaker, host)
            // The row as it stands once the look has changed back and the view is drawn again.
            waitForRendering(view)
            const shownRow = findChild(view, "item_com.example.goneapp.plist")
            pointAndClick(shownRow, shownRow.width / 2, shownRow.height / 2, Qt.RightButton)
            const menu = findChild(shownRow, "itemMenu")
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Space)
            tryCompare(QuickLookPanel, "shown", true)
            compare(QuickLookPanel.name, "com.example.goneapp.plist")
            verify(preview.visible)
            compare(scene.revealed().length, 0)
            QuickLookPanel.shown = false
            // The preview window had the keys: they come back to the main window.
            host.Window.window.requestActivate()
            tryVerify(() => host.Window.activeFocusItem !== null)

            // Show in Finder, the second line, by Return.
            pointAndClick(shownRow, shownRow.width / 2, shownRow.height / 2, Qt.RightButton)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(scene.revealed().length, 1)
            verify(scene.revealed()[0].startsWith("file://"))
            verify(scene.revealed()[0].endsWith("/Library/Preferences/com.example.goneapp.plist"))

            // A menu on its way out still takes the next click, on a slow machine too. The row's help, shown
            // once the pointer has rested on it, stands over the group's name: it goes as the pointer leaves
            // the row for the chevron, which the click reaches.
            tryCompare(menu, "visible", false)
            tryCompare(findChild(shownRow, "help"), "opened", true)
            const disclosure = findChild(gone, "disclosure")
            pointAndClick(disclosure, disclosure.width / 2, disclosure.height / 2)
            tryCompare(gone, "open", false)
        }

        // The list opens at its top, the keys on its first group, however many groups follow: the
        // heading above that group shows whole under the bulk bar, not scrolled under it.
        function test_opensAtItsTop() {
            scene.leaveGoneApps(20)
            verify(scene.reset())
            const view = shown()
            const scroller = findChild(view, "leftoversScroller")
            verify(scroller.activeFocus)
            verify(scroller.contentHeight > scroller.height, "the list is longer than its view")
            waitForRendering(view)
            verify(scroller.atYBeginning, "scrolled to " + scroller.contentY + " from " + (scroller.originY - scroller.topMargin))
            const heading = findChild(view, "goneSection")
            verify(heading !== null && heading.visible)
            const top = heading.mapToItem(scroller, 0, 0).y
            verify(top >= 0, "the heading \"Apps that are gone\" starts " + -top + " above the list")
        }

        function test_keysTickUntickAndPassOn() {
            const view = shown()
            const leftovers = scene.window.leftovers
            verify(findChild(view, "leftoversScroller").activeFocus, "the list takes the keyboard when shown")
            keyClick(Qt.Key_A, Qt.ControlModifier)
            tryCompare(leftovers, "ticked", leftovers.total)
            verify(leftovers.total > 0)
            keyClick(Qt.Key_A, Qt.ControlModifier | Qt.ShiftModifier)
            tryCompare(leftovers, "ticked", 0)
            keyClick(Qt.Key_A)
            wait(50)
            compare(leftovers.ticked, 0, "a plain a goes on")

            // While a move runs Ctrl+A is taken and changes nothing; the boxes cannot be used.
            scene.pretendWorking(true)
            tryCompare(leftovers, "working", true)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            wait(50)
            compare(leftovers.ticked, 0)
            verify(!findChild(group(view, "Installer files"), "groupBox").enabled)
            verify(!findChild(view, "leftoversBulk").enabled)
            scene.pretendWorking(false)

            // Select All of the Edit menu reaches the list.
            findChild(view, "leftoversScroller").selectAll()
            tryCompare(leftovers, "ticked", leftovers.total)
        }

        function test_removeTickedLeftoversIntoTheTrash() {
            const view = shown()
            const gone = group(view, "com.example.goneapp")
            mouseClick(findChild(gone, "groupBox"))
            tryCompare(gone, "tick", "on")
            const installers = group(view, "Installer files")
            mouseClick(findChild(installers, "groupBox"))
            tryCompare(installers, "tick", "on")
            // The flow bar's Remove by Return, then the confirmation by Return.
            const bar = scene.window.flowBar
            tryCompare(bar, "actionEnabled", true)
            keyClick(Qt.Key_Return)
            const card = findChild(findChild(view, "confirmCount"), "sheetCard")
            tryVerify(() => card.visible)
            // The question lists the installer files it moves beside the removed app.
            verify(findChild(card, "line").text.endsWith("\n\n\u2068com.example.goneapp\u2069: 2 items\n\u2068Installer files\u2069: 2 items"),
                   findChild(card, "line").text)
            compare(findChild(card, "title").text, "Move 4 items left by 1 removed app to the Trash?")
            windowPicture(view, "leftovers-confirm-light")
            view.Environment.appearance = "darkAqua"
            windowPicture(view, "leftovers-confirm-dark")
            view.Environment.appearance = "aqua"
            keyClick(Qt.Key_Return)
            verify(scene.settle())
            tryVerify(() => scene.trashed().indexOf("com.example.goneapp") >= 0, 5000, scene.trashed().join(", "))
            verify(!scene.inHome("Library/Caches/com.example.goneapp"))
            compare(scene.lastRunPurpose(), "leftovers")
            tryCompare(findChild(view, "resultScreen"), "visible", true)
            verify(!findChild(view, "leftoversView").visible, "the result screen stands in the list's place")
            picture(view, "leftovers-after-removal-light")
        }

        function test_nothingFoundSearchingAndItsStop() {
            const view = shown()
            scene.clearPlan()
            const none = findChild(view, "leftoversNone")
            tryCompare(none, "visible", true)
            compare(none.title, "No leftovers found.")
            compare(none.line, "No files left by apps that are gone.")
            picture(view, "leftovers-empty-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "leftovers-empty-dark")
            scene.forgetLeftovers()
            tryCompare(findChild(view, "leftoversSearching"), "visible", true)
            picture(view, "leftovers-searching-dark")
            view.Environment.appearance = "aqua"

            // The flow bar's Stop ends the search: nothing found, at once.
            const bar = findChild(view, "flowBar")
            compare(findChild(bar, "sentence").text, "Looking for files left by apps that are gone")
            const stop = findChild(bar, "stop")
            tryCompare(stop, "visible", true)
            mouseClick(stop)
            tryCompare(none, "visible", true)
            verify(!findChild(view, "leftoversSearching").visible)
            tryCompare(findChild(bar, "busyBar"), "visible", false)
        }
    }
}
