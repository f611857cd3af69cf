import QtQuick
import QtTest
import TessaryUI
import Uninstall

// The apps area over the scene's model: Alpha, Beta, Foo, Old Scanner (PowerPC) and Apple's Safari.
Item {
    id: page
    width: 1000
    height: 640

    // Escapes the area passed on to what holds it.
    property int escapesPassedOn: 0
    Keys.onEscapePressed: ++escapesPassedOn

    Component {
        id: areaMaker
        AppsArea {
            anchors.fill: parent
            area: scene.area
            suggestions: scene.suggestions
            summary: scene.summary
        }
    }

    TestCase {
        name: "AppsArea"
        when: windowShown

        property var shown: null

        function init() {
            scene.reset()
            // The area's model reads the model once per turn of the event loop.
            wait(0)
            shown = createTemporaryObject(areaMaker, page)
            verify(shown)
            waitForRendering(shown)
        }

        function named(name, root) {
            return findChild(root || shown, name)
        }
        function list() { return shown.sidebar.list }
        // The drawn row of the app of that name, once the view has laid it out.
        function rowOf(name) {
            let found = null
            tryVerify(() => {
                found = null
                const rows = list().contentItem.children
                for (let index = 0; index < rows.length; ++index)
                    if (rows[index].name === name && rows[index].visible)
                        found = rows[index]
                return found !== null
            }, 3000, "a drawn row of " + name)
            return found
        }
        function typeText(text) {
            for (let index = 0; index < text.length; ++index)
                keyClick(text[index])
        }

        function test_findFieldThenDownTwiceChoosesTheOnlyMatch() {
            keyClick(Qt.Key_F, Qt.ControlModifier)
            verify(shown.sidebar.findField.fieldFocused)
            typeText("Foo")
            tryVerify(() => scene.search() === "Foo", 5000, "the field writes the list's search")
            tryCompare(list(), "count", 1)
            keyClick(Qt.Key_Down)
            verify(list().activeFocus, "Down hands the keyboard to the list")
            compare(scene.chosen(), "")
            keyClick(Qt.Key_Down)
            compare(scene.chosen(), "Foo")
            tryCompare(rowOf("Foo"), "selected", true)
        }

        function test_clicksChooseThenTickWithinABatch() {
            mouseClick(rowOf("Beta"))
            compare(scene.chosen(), "Beta")
            tryCompare(rowOf("Beta"), "selected", true)

            mouseClick(named("tickBox", rowOf("Alpha")))
            compare(scene.ticked(), ["Alpha"])
            tryCompare(rowOf("Beta"), "selected", false, 5000, "a choice is not drawn while apps are ticked")
            // A plain click in a batch ticks; Control with Shift extends the range from the anchor, the
            // app clicked last.
            mouseClick(rowOf("Foo"))
            compare(scene.ticked(), ["Alpha", "Foo"])
            mouseClick(rowOf("Foo"))
            compare(scene.ticked(), ["Alpha"])
            mouseClick(rowOf("Beta"), 20, 10, Qt.LeftButton, Qt.ControlModifier | Qt.ShiftModifier)
            compare(scene.ticked(), ["Alpha", "Beta", "Foo"])

            // A refused app has a disabled box and ignores a modified click.
            verify(!named("tickBox", rowOf("Safari")).enabled)
            mouseClick(rowOf("Safari"), 20, 10, Qt.LeftButton, Qt.ControlModifier)
            compare(scene.ticked(), ["Alpha", "Beta", "Foo"])
        }

        function test_tickLineCountsAndUnticks() {
            const line = named("tickLine")
            verify(!line.visible)
            mouseClick(named("tickBox", rowOf("Alpha")))
            mouseClick(named("tickBox", rowOf("Beta")))
            tryCompare(line, "visible", true)
            compare(named("tickCount").text, "2 ticked")
            verify(!named("tickAllShown").visible, "All Apps offers no Tick All Shown")
            mouseClick(named("untickAll"))
            compare(scene.ticked(), [])
            tryCompare(line, "visible", false)
        }

        function test_aClickOnARowGivesTheListTheKeys() {
            mouseClick(rowOf("Alpha"))
            verify(list().activeFocus)
            keyClick(Qt.Key_Down)
            compare(scene.chosen(), "Beta")
        }

        // The row the keys stand on, found among the drawn ones.
        function keyedRows() {
            const keyed = []
            const rows = list().contentItem.children
            for (let index = 0; index < rows.length; ++index)
                if (rows[index].visible && rows[index].name !== undefined && rows[index].activeFocus)
                    keyed.push(rows[index].name)
            return keyed
        }

        // With apps ticked no row is drawn as chosen, yet the keys stand on one: Down moves a mark the user
        // sees, the row under it is the focused one that assistive tools are told of, and Space ticks it.
        function test_theKeysRowIsMarkedAndFocusedWithAppsTicked() {
            mouseClick(named("tickBox", rowOf("Alpha")))
            compare(scene.ticked(), ["Alpha"])
            list().forceActiveFocus()
            keyClick(Qt.Key_Down)
            tryVerify(() => keyedRows().length === 1, 3000, "one row has the keys: " + keyedRows())
            const first = keyedRows()[0]
            waitForRendering(list())
            const before = grabImage(list())
            keyClick(Qt.Key_Down)
            tryVerify(() => keyedRows().length === 1 && keyedRows()[0] !== first, 3000,
                      "Down moves the keys from " + first + " to another row: " + keyedRows())
            const moved = keyedRows()[0]
            compare(list().currentItem.name, moved, "the list's current row is the keys' row")
            verify(findChild(rowOf(moved), "keyMark").visible, "the keys' row is marked")
            waitForRendering(list())
            verify(!grabImage(list()).equals(before), "Down changed nothing on screen")
            keyClick(Qt.Key_Space)
            compare(scene.ticked().sort(), ["Alpha", moved].sort(), "Space ticks the marked row")
        }

        function test_escapeUnticksAndReturnOnlyFlipsTheRemovedList() {
            mouseClick(rowOf("Alpha"))
            list().forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(scene.ticked(), ["Alpha"])
            keyClick(Qt.Key_Return)
            verify(scene.showRemoved())
            compare(scene.ticked(), ["Alpha"])
            page.escapesPassedOn = 0
            keyClick(Qt.Key_Escape)
            compare(scene.ticked(), [])
            compare(scene.chosen(), "")
            compare(page.escapesPassedOn, 0, "an Escape that unticks is the list's")
            // Without ticks the list leaves Escape to the field and the window.
            keyClick(Qt.Key_Escape)
            compare(page.escapesPassedOn, 1)
            // Space on a refused row ticks nothing.
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            compare(scene.chosen(), "Safari")
            keyClick(Qt.Key_Space)
            compare(scene.ticked(), [])
        }

        function test_searchWithoutMatchesOffersClearSearch() {
            keyClick(Qt.Key_F, Qt.ControlModifier)
            typeText("zzz")
            tryCompare(named("nothingMatches"), "visible", true)
            verify(!list().visible)
            mouseClick(named("clearSearch"))
            compare(scene.search(), "")
            compare(scene.group(), "all")
            tryCompare(list(), "visible", true)
            compare(shown.sidebar.findField.text, "")
        }

        function test_theFirstLoadPulsesUntilRowsCome() {
            scene.startFirstLoad()
            tryCompare(named("loading"), "visible", true)
            verify(!named("nothingMatches").visible)
            scene.reset()
            tryCompare(list(), "visible", true)
            // A reload over listed apps keeps the list and shows no pulse.
            scene.setLoading(true)
            wait(50)
            verify(list().visible)
            verify(!named("loading").visible)
            tryCompare(list(), "count", 5)
            scene.setLoading(false)
        }

        function test_showAndSortMenusWriteTheList() {
            const show = named("showMenu")
            compare(named("chipText", show).text, "All Apps")
            mouseClick(show)
            const menu = show.menu
            tryCompare(menu, "opened", true)
            // Choosing "Not Opened Lately (2)": Beta and Old Scanner.
            const lines = show.lines
            let lately = -1
            for (let index = 0; index < lines.length; ++index)
                if (lines[index].text === "Not Opened Lately (2)")
                    lately = index
            verify(lately >= 0, JSON.stringify(lines))
            show.choose(lately)
            compare(scene.group(), "notOpenedLately")
            tryCompare(list(), "count", 2)
            tryCompare(named("chipText", show), "text", "Not Opened Lately (2)")

            const sort = named("sortMenu")
            mouseClick(sort)
            tryCompare(sort.menu, "opened", true)
            sort.choose(1)
            compare(scene.sort(), "size")
            tryCompare(named("chipText", sort), "text", "Size")
        }

        function test_contextMenuRevealsAndHides() {
            const row = rowOf("Beta")
            mouseClick(row, 40, 10, Qt.RightButton)
            const menu = named("rowMenu", row)
            tryCompare(menu, "opened", true)
            compare(Array.from(menu.lines, (line) => line.divider ? "-" : line.text),
                    ["Open", "Show in Finder", "-", "Hide from the List"])
            menu.choose(1)
            compare(scene.revealed(), ["file:///Applications/Beta.app"])
            mouseClick(rowOf("Alpha"), 40, 10, Qt.RightButton)
            named("rowMenu", rowOf("Alpha")).choose(3)
            tryCompare(list(), "count", 4)
        }

        function test_rowsReadTheirFacts() {
            compare(named("lastUse", rowOf("Foo")).text, "Opened 2 days ago")
            verify(!named("lastUse", rowOf("Alpha")).visible, "no last use, no line")
            compare(named("badge", rowOf("Old Scanner")).text, "Can't run")
            compare(rowOf("Old Scanner").Accessible.name, "Old Scanner, Can't run")
            compare(rowOf("Alpha").Accessible.description, "Not ticked")
            compare(named("size", rowOf("Foo")).text, "120 MB")
            // The size's digits roll from its bytes as a new measure comes.
            verify(findChild(named("size", rowOf("Foo")), "rolling") !== null, "the size is no rolling number")
            verify(named("size", rowOf("Foo")).value > 100e6)
        }
    }
}
