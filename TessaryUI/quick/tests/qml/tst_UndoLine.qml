import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 600
    height: 400

    property var note: null
    property int undone: 0
    property var noteWhenUndone: "never undone"

    function newNote(text) {
        return { text: text, undo: function() { page.noteWhenUndone = page.note; page.undone += 1 } }
    }

    Component {
        id: lineMaker
        UndoLine {
            anchors.fill: parent
            note: page.note
            onCleared: page.note = null
            Rectangle { anchors.fill: parent; color: "transparent" }
        }
    }

    Component {
        id: offscreenLineMaker
        UndoLine {
            anchors.fill: parent
            Environment.offscreen: true
            note: page.note
            onCleared: page.note = null
        }
    }

    TestCase {
        name: "UndoLine"
        when: windowShown

        function init() {
            page.note = null
            page.undone = 0
            page.noteWhenUndone = "never undone"
            announced.clear()
        }

        function make(properties) {
            const line = createTemporaryObject(lineMaker, page, properties)
            verify(line)
            return line
        }

        function test_undoClearsTheNoteThenTakesTheStepBackOnce() {
            const line = make({})
            const card = findChild(line, "undoCard")
            verify(!card.visible)
            page.note = newNote("Hid Notes")
            verify(card.visible)
            compare(findChild(line, "undoText").text, "Hid Notes")
            compare(card.Accessible.name, "Hid Notes")
            compare(announced.heard, ["Hid Notes"])
            verify(card.width <= 420)

            mouseClick(findChild(line, "undoButton"))
            compare(page.undone, 1)
            compare(page.noteWhenUndone, null, "the note is cleared before the step is taken back")
            verify(!card.visible)
        }

        function test_ctrlZUndoesOnlyWhenTheLineAnswersIt() {
            const silent = make({ commandZ: false })
            page.note = newNote("Hid Notes")
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(page.undone, 0)
            verify(page.note !== null)
            silent.destroy()
            wait(0)

            make({ commandZ: true })
            page.note = newNote("Hid Maps")
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(page.undone, 1)
            compare(page.note, null)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(page.undone, 1, "with no note the line answers no key")
        }

        function test_reservedBandPushesTheContentUp() {
            const line = make({ reserves: true })
            const body = findChild(line, "content")
            compare(body.height, 400)
            page.note = newNote("Hid Notes")
            compare(body.height, 340, "the content ends 60 points above the bottom")
            page.note = null
            compare(body.height, 400)

            const floating = make({ reserves: false })
            page.note = newNote("Hid Maps")
            compare(findChild(floating, "content").height, 400, "a floating line leaves the content alone")
        }

        function test_aReplacingNoteIsSaidToo() {
            make({})
            page.note = newNote("Hid Notes")
            page.note = newNote("Hid Maps")
            compare(announced.heard, ["Hid Notes", "Hid Maps"])
        }

        function test_offscreenSaysNothingYetLeavesAfterSixSeconds() {
            const line = createTemporaryObject(offscreenLineMaker, page, {})
            page.note = newNote("Hid Notes")
            verify(findChild(line, "undoCard").visible)
            compare(announced.heard, [])
            wait(5000)
            verify(page.note !== null)
            tryCompare(page, "note", null)
            verify(!findChild(line, "undoCard").visible)
            compare(page.undone, 0)
        }
    }
}
