import QtQuick
import QtTest
import TessaryUI
import Uninstall
import UninstallTests

// The summary pane over a real model, with real clicks and keys: the kinds' boxes and disclosures, a
// file's box and menu, the More menu, the note on apps still open, the batch's rows, and pictures.
Item {
    id: page
    width: 640
    height: 900

    // The pane on the window's own background, so that its pictures read in both appearances.
    Component {
        id: paneMaker
        Rectangle {
            anchors.fill: parent
            color: Environment.surface.windowTop
            readonly property SummaryPaneModel summary: pane.summary

            SummaryPane {
                id: pane
                anchors.fill: parent
                summary: scene.summary
                suggestions: scene.suggestions
            }
        }
    }
    Component {
        id: previewMaker
        PreviewWindow {}
    }

    SignalSpy {
        id: clicks
        signalName: "clicked"
    }

    TestCase {
        name: "SummaryPane"
        when: windowShown

        function init() {
            verify(scene.reset())
            activate()
        }

        function shown() {
            const pane = createTemporaryObject(paneMaker, page)
            verify(pane !== null)
            return pane
        }

        function named(name, within) {
            const found = findChild(within, name)
            verify(found !== null, "no item named " + name)
            return found
        }

        function clickOn(item) {
            mouseClick(item, item.width / 2, item.height / 2)
        }

        // The rows of the removed-files card that the list has made, in order.
        function slices(pane) {
            const list = named("summaryList", pane)
            const made = []
            for (let index = 0; index < list.count; ++index) {
                const slice = list.itemAtIndex(index)
                if (slice !== null)
                    made.push(slice)
            }
            return made
        }

        function kindSlice(pane, kind) {
            return slices(pane).find(slice => slice.isKind && slice.kind === kind) ?? null
        }

        function fileSlices(pane, kind) {
            return slices(pane).filter(slice => !slice.isKind && slice.kind === kind)
        }

        // Foo, chosen, with its removed files shown; the card of caches (a folder of caches and one of
        // logs) is the one these cases work on.
        function fooWithCaches() {
            const pane = shown()
            verify(scene.choose("Foo"))
            tryCompare(pane.summary, "state", "summary")
            compare(pane.summary.header, "app")
            clickOn(named("title", named("removedDisclosure", pane)))
            tryVerify(() => scene.showRemoved(), 5000, "the disclosure opens the removed files")
            tryVerify(() => kindSlice(pane, caches) !== null)
            // Which kinds are open is the pane's own: close what an earlier case left open.
            if (kindSlice(pane, caches).open)
                clickOn(named("kindOpener", kindSlice(pane, caches)))
            tryVerify(() => fileSlices(pane, caches).length === 0)
            return pane
        }

        // The test's window takes the keys again once the preview window has had them.
        function activate() {
            page.Window.window.requestActivate()
            tryVerify(() => page.Window.activeFocusItem !== null, 5000, "the test's window has the keys")
        }

        readonly property int caches: 2

        function picture(item, name) {
            if (scene.pictures === "")
                return
            // Only for the picture: the boxes, tiles and numbers end their motion first.
            wait(600)
            waitForRendering(item)
            grabImage(item).save(scene.pictures + "/" + name + ".png")
        }

        function test_kindBoxTicksItsFilesAndAnOpenKindStaysOpen() {
            const pane = fooWithCaches()
            const kind = kindSlice(pane, caches)
            compare(kind.count, "2 files")
            compare(kind.tickState, "on")
            const size = pane.summary.sizeText
            clickOn(named("kindBox", kind))
            tryCompare(kind, "tickState", "off")
            verify(pane.summary.sizeText !== size, "the size freed follows the ticks")
            clickOn(named("kindBox", kind))
            tryCompare(kind, "tickState", "on")
            tryCompare(pane.summary, "sizeText", size)

            // The row opens onto its files, indented and without their folder.
            clickOn(named("kindOpener", kind))
            tryCompare(kind, "open", true)
            tryVerify(() => fileSlices(pane, caches).length === 2)
            const file = fileSlices(pane, caches)[0]
            verify(!named("folder", file).visible)
            verify(named("tickBox", file).mapToItem(kind, 0, 0).x > named("kindBox", kind).mapToItem(kind, 0, 0).x)

            // A file's box unticks it alone: the kind turns mixed, and the new summary keeps it open.
            clickOn(named("tickBox", file))
            tryCompare(file, "ticked", false)
            tryCompare(kind, "tickState", "mixed")
            compare(kind.open, true)
            compare(fileSlices(pane, caches).length, 2)
            compare(named("fileRow", file).Accessible.description, "Not ticked, stays")
            // A mixed kind's box ticks all its files.
            clickOn(named("kindBox", kind))
            tryCompare(kind, "tickState", "on")
            tryCompare(file, "ticked", true)
            picture(pane, "summary-app-light")
            pane.Environment.appearance = "darkAqua"
            picture(pane, "summary-app-dark")
            pane.Environment.appearance = "aqua"

            clickOn(named("kindOpener", kind))
            tryVerify(() => fileSlices(pane, caches).length === 0)
            clickOn(named("title", named("removedDisclosure", pane)))
            tryVerify(() => !scene.showRemoved())
        }

        function test_fileMenuQuickLooksBySpaceAndShowsInFinder() {
            const preview = createTemporaryObject(previewMaker, page)
            const pane = fooWithCaches()
            clickOn(named("kindOpener", kindSlice(pane, caches)))
            tryVerify(() => fileSlices(pane, caches).length === 2)
            const file = fileSlices(pane, caches)[1]
            const row = named("fileRow", file)

            // The menu by the right button, its first line by the arrow, run by Space.
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            const menu = named("fileMenu", row)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Space)
            tryCompare(menu, "opened", false)
            tryCompare(QuickLookPanel, "shown", true)
            compare(QuickLookPanel.name, file.title)
            verify(preview.visible)
            QuickLookPanel.shown = false
            compare(scene.revealed(), [], "Quick Look shows nothing in the file manager")
            activate()

            // Show in Finder, the second line, by Return.
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(scene.revealed(), ["file://" + file.path])

            // The row's own Show in Finder button shows only under the pointer.
            const button = named("revealButton", row)
            mouseMove(pane, 2, 2)
            tryCompare(button, "visible", false)
            mouseMove(row, row.width / 2, row.height / 2)
            tryCompare(button, "visible", true)
            clickOn(button)
            compare(scene.revealed().length, 2)
        }

        // A screen reader's Press on each control of the pane acts as a click on it does, and not while
        // the control is disabled or hidden.
        function test_aScreenReadersPressActsAsAClickUnlessDisabledOrHidden() {
            const pane = fooWithCaches()
            const kind = kindSlice(pane, caches)
            const menu = named("moreMenu", pane)
            const file = () => named("fileRow", fileSlices(pane, caches)[0])
            const cases = [
                { name: "a kind's opener", control: () => named("kindOpener", kind), acted: () => kind.open },
                { name: "More", control: () => named("moreButton", pane), acted: () => menu.opened,
                  after: () => menu.close() },
                // A file's Show in Finder shows under the pointer.
                { name: "Show in Finder", acted: () => scene.revealed().length === 1,
                  control: () => {
                      tryVerify(() => fileSlices(pane, caches).length === 2)
                      mouseMove(file(), 10, 5)
                      return named("revealButton", file())
                  } },
            ]
            for (const c of cases) {
                const control = c.control()
                tryVerify(() => control.visible, 5000, c.name + " shows")
                clicks.target = control
                clicks.clear()
                control.enabled = false
                verify(ScreenReader.press(control), c.name + " offers Press")
                control.enabled = true
                control.visible = false
                ScreenReader.press(control)
                control.visible = true
                compare(clicks.count, 0, c.name + " takes no Press while disabled or hidden")
                verify(ScreenReader.press(control))
                tryVerify(c.acted, 5000, c.name + " acts on a Press")
                compare(clicks.count, 1)
                if (c.after)
                    c.after()
            }
        }

        // The preview takes the keyboard while it shows; closed, it gives it back to the window it came from.
        function test_closingThePreviewGivesTheKeyboardBack() {
            const preview = createTemporaryObject(previewMaker, page)
            const pane = fooWithCaches()
            clickOn(named("kindOpener", kindSlice(pane, caches)))
            tryVerify(() => fileSlices(pane, caches).length === 2)
            const row = named("fileRow", fileSlices(pane, caches)[0])
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            const menu = named("fileMenu", row)
            tryCompare(menu, "opened", true)
            menu.choose(0)
            tryCompare(QuickLookPanel, "shown", true)
            tryVerify(() => preview.active, 5000, "the preview has the keyboard")
            // Escape in the preview, or its close button, ends in this.
            QuickLookPanel.shown = false
            tryVerify(() => page.Window.window.active, 5000, "the main window has the keyboard again")
        }

        function test_moreMenuOpensAndTellsAboutTheApp() {
            const pane = shown()
            verify(scene.choose("Foo"))
            tryCompare(pane.summary, "state", "summary")
            const more = named("moreButton", pane)
            verify(more.visible, "Foo's own bundle is in the plan")
            clickOn(more)
            const menu = named("moreMenu", pane)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(scene.opened(), ["file://" + scene.appFile("Foo")])

            // About This App, the third line: the name and each fact as a badge.
            clickOn(more)
            tryCompare(menu, "opened", true)
            for (let step = 0; step < 3; ++step)
                keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            const about = named("aboutPopover", pane)
            tryCompare(about, "opened", true)
            verify(pane.summary.facts.length > 0)
            const facts = named("aboutFacts", pane)
            const badges = () => {
                const texts = []
                for (let index = 0; index < facts.children.length; ++index)
                    if (facts.children[index].text !== undefined)
                        texts.push(facts.children[index].text)
                return texts
            }
            tryCompare(facts.children, "length", pane.summary.facts.length + 1)
            compare(badges(), pane.summary.facts)
            keyClick(Qt.Key_Escape)
            tryCompare(about, "opened", false)
        }

        // The popover and the menu lie over the window, not in the pane: they close when the pane goes
        // (another area shows) and when a command of the menus acts, rather than stand over what follows.
        function test_thePopoverAndTheMenuGoWithTheirPaneAndWhenACommandActs() {
            const pane = shown()
            verify(scene.choose("Foo"))
            tryCompare(pane.summary, "state", "summary")
            const more = named("moreButton", pane)
            const menu = named("moreMenu", pane)
            const about = named("aboutPopover", pane)
            const openAbout = () => {
                clickOn(more)
                tryCompare(menu, "opened", true)
                for (let step = 0; step < 3; ++step)
                    keyClick(Qt.Key_Down)
                keyClick(Qt.Key_Return)
                tryCompare(about, "opened", true)
            }

            openAbout()
            pane.visible = false
            tryCompare(about, "opened", false)
            pane.visible = true
            wait(50)
            verify(!about.opened, "it does not come back with the pane")

            openAbout()
            pane.summary.dismissPopovers()
            tryCompare(about, "opened", false)
            clickOn(more)
            tryCompare(menu, "opened", true)
            pane.summary.dismissPopovers()
            tryCompare(menu, "opened", false)
        }

        // A popup lies wholly inside the window, its text on its background.
        function verifyInsideOnItsBackground(popup, what) {
            const window = page.Window.window
            const back = popup.background
            const content = popup.contentItem
            verify(back.width > 0 && back.height > 0, what + " draws a background")
            const at = back.mapToItem(null, 0, 0)
            verify(at.x >= 0 && at.y >= 0 && at.x + back.width <= window.width && at.y + back.height <= window.height,
                   what + " lies inside the window: " + at.x + "," + at.y + " " + back.width + "x" + back.height)
            const text = content.mapToItem(back, 0, 0)
            verify(text.x >= 0 && text.y >= 0 && text.x + Math.max(content.width, content.implicitWidth) <= back.width
                   && text.y + Math.max(content.height, content.implicitHeight) <= back.height,
                   what + "'s text lies on its background")
        }

        function test_popupsNearTheEdgesStayInsideTheWindowOnTheirBackgrounds() {
            const pane = fooWithCaches()
            const more = named("moreButton", pane)
            verify(more.mapToItem(null, more.width, 0).x > page.width - 60, "the More button stands at the right edge")
            clickOn(more)
            const menu = named("moreMenu", pane)
            tryCompare(menu, "opened", true)
            verifyInsideOnItsBackground(menu, "the More menu")
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "opened", false)

            clickOn(more)
            tryCompare(menu, "opened", true)
            for (let step = 0; step < 3; ++step)
                keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            const about = named("aboutPopover", pane)
            tryCompare(about, "opened", true)
            verifyInsideOnItsBackground(about, "About This App")
            keyClick(Qt.Key_Escape)
            tryCompare(about, "opened", false)

            // A file's menu opened at the row's right end, and its help under the pointer.
            clickOn(named("kindOpener", kindSlice(pane, caches)))
            tryVerify(() => fileSlices(pane, caches).length === 2)
            const row = named("fileRow", fileSlices(pane, caches)[0])
            mouseClick(row, row.width - 4, row.height / 2, Qt.RightButton)
            const fileMenu = named("fileMenu", row)
            tryCompare(fileMenu, "opened", true)
            verifyInsideOnItsBackground(fileMenu, "a file's menu")
            keyClick(Qt.Key_Escape)
            tryCompare(fileMenu, "opened", false)
            mouseMove(row, row.width - 4, row.height / 2)
            const tip = named("fileTip", row)
            tryCompare(tip, "opened", true)
            verifyInsideOnItsBackground(tip, "a file's help")
            verify(tip.background.mapToItem(null, 0, 0).y + tip.background.height <= row.mapToItem(null, 0, 0).y
                   || tip.background.mapToItem(null, 0, 0).y >= row.mapToItem(null, 0, row.height).y,
                   "the help leaves the row's own text readable")
            mouseMove(pane, 2, 2)
            tryCompare(tip, "visible", false)
        }

        function test_stillOpenNoteGoesByCancelOrEscape() {
            const pane = shown()
            verify(scene.choose("Foo"))
            tryCompare(pane.summary, "state", "summary")
            scene.setStuck(["Foo", "Bar"])
            const note = "note_0"
            tryVerify(() => findChild(pane, note) !== null)
            compare(pane.summary.notes.length, 1, "the summary's own notes wait behind it")
            compare(named(note, pane).text, "\u2068Foo\u2069 and \u2068Bar\u2069 are still open. They may be asking you to save.")
            verify(!named("skipOpen", named(note, pane)).visible, "Skip Open Apps needs two apps planned")
            clickOn(named("cancel", named(note, pane)))
            tryCompare(pane.summary.notes, "length", 0)
            compare(scene.stuckCount(), 0)

            scene.setStuck(["Foo"])
            tryVerify(() => findChild(pane, note) !== null)
            compare(named(note, pane).text, "\u2068Foo\u2069 is still open. It may be asking you to save.")
            keyClick(Qt.Key_Escape)
            tryCompare(pane.summary.notes, "length", 0)
            compare(scene.stuckCount(), 0)
        }

        function test_batchRowsTakeAppsOutUntilOneHeaderIsLeft() {
            const pane = shown()
            verify(scene.tick(["Foo", "Bar"]))
            tryCompare(pane.summary, "header", "batch")
            verify(named("batchTitle", pane).text.startsWith("2 apps, "))
            // The title's digits roll from the batch's size.
            verify(findChild(named("batchTitle", pane), "rolling") !== null, "the batch title is no rolling number")
            compare(named("batchTitle", pane).value, pane.summary.sizeValue)
            verify(pane.summary.sizeValue > 0)
            scene.setStuck(["Foo", "Bar"])
            tryVerify(() => findChild(pane, "note_0") !== null)
            verify(named("skipOpen", named("note_0", pane)).visible, "two apps planned: Skip Open Apps")
            scene.setStuck([])
            tryCompare(pane.summary.notes, "length", 0)
            picture(pane, "summary-batch-light")
            pane.Environment.appearance = "darkAqua"
            picture(pane, "summary-batch-dark")
            pane.Environment.appearance = "aqua"

            // The rows are made again whenever the summary changes and move while the notes close: click
            // Bar's button as found anew once its place has stood still for a few looks.
            let last = null
            let still = 0
            tryVerify(() => {
                const now = named("untick", named("batchRow_Bar", pane)).mapToItem(null, 0, 0)
                still = last !== null && now.x === last.x && now.y === last.y ? still + 1 : 0
                last = now
                return still >= 5
            }, 20000)
            clickOn(named("untick", named("batchRow_Bar", pane)))
            tryCompare(pane.summary, "header", "app")
            compare(scene.ticked(), ["Foo"])
            compare(pane.summary.appName, "Foo")
            verify(named("appHeader", pane).visible)
        }

        // A name sits by its icon whatever its script: its alignment follows the layout, not the text's
        // direction, and it stands set apart from what is around it, as names do.
        function test_batchNamesSitByTheirIconsInEveryScript() {
            const pane = shown()
            const hebrew = "\u05E2\u05D5\u05E8\u05DA"
            const arabic = "\u0645\u062D\u0631\u0631"
            verify(scene.tick(["Foo", hebrew, arabic]))
            tryCompare(pane.summary, "header", "batch")
            for (const name of [hebrew, arabic, "Foo"]) {
                const row = named("batchRow_" + name, pane)
                const shown = named("batchName", row)
                compare(shown.effectiveHorizontalAlignment, Text.AlignLeft, name + " sits by its icon")
                compare(shown.text, "\u2068" + name + "\u2069")
            }
            picture(pane, "summary-batch-scripts-light")
            pane.Environment.appearance = "darkAqua"
            picture(pane, "summary-batch-scripts-dark")
            pane.Environment.appearance = "aqua"
            // A screen reader's Press on a row's button takes that app out, as a click does.
            verify(ScreenReader.press(named("untick", named("batchRow_" + arabic, pane))))
            tryVerify(() => scene.ticked().length === 2)
            verify(!scene.ticked().includes(arabic))

            // The header of one app the same.
            verify(scene.reset())
            verify(scene.choose(hebrew))
            tryCompare(pane.summary, "header", "app")
            compare(named("appName", pane).effectiveHorizontalAlignment, Text.AlignLeft)
            picture(pane, "summary-app-hebrew-light")
        }

        function test_lookingHeaderPictures() {
            const pane = shown()
            scene.look("Baz")
            tryCompare(pane.summary, "state", "looking")
            verify(named("lookingHeader", pane).visible)
            picture(pane, "summary-looking-light")
            pane.Environment.appearance = "darkAqua"
            picture(pane, "summary-looking-dark")
            pane.Environment.appearance = "aqua"
            scene.setFinding(false)
        }
    }
}
