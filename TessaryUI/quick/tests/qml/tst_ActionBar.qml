import QtQuick
import QtTest
import TessaryUI

Item {
    id: top
    width: 640
    height: 200

    property int runs: 0
    property int noteRuns: 0

    ActionBar {
        id: bar
        width: top.width
        line: "Moves 2 apps to the Trash"
        action: "Uninstall"
        run: function () { top.runs += 1 }
    }

    TestCase {
        name: "ActionBar"
        when: windowShown

        function init() {
            bar.actionEnabled = true
            bar.returnKey = true
            bar.busy = null
            bar.note = null
            top.runs = 0
            top.noteRuns = 0
            bar.forceActiveFocus()
        }

        function test_keysAndClicks_data() {
            return [
                { tag: "at rest", returnKey: true, enabled: true, busy: false, onReturn: 1, onCommandReturn: 1, onClick: 1 },
                { tag: "without Return", returnKey: false, enabled: true, busy: false, onReturn: 0, onCommandReturn: 1, onClick: 1 },
                { tag: "disabled", returnKey: true, enabled: false, busy: false, onReturn: 0, onCommandReturn: 0, onClick: 0 },
                { tag: "busy", returnKey: true, enabled: true, busy: true, onReturn: 0, onCommandReturn: 0, onClick: 0 },
            ]
        }

        function test_keysAndClicks(data) {
            bar.returnKey = data.returnKey
            bar.actionEnabled = data.enabled
            bar.busy = data.busy ? { sentence: "Removing 2 apps", value: 0.5, stop: null } : null
            keyClick(Qt.Key_Return)
            compare(top.runs, data.onReturn, "Return")
            keyClick(Qt.Key_Enter)
            compare(top.runs, 2 * data.onReturn, "Enter")
            top.runs = 0
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(top.runs, data.onCommandReturn, "Command-Return")
            top.runs = 0
            const button = findChild(bar, "actionButton")
            compare(button.visible, !data.busy, "the button shows only at rest")
            if (button.visible)
                mouseClick(button)
            compare(top.runs, data.onClick, "click")
        }

        function test_busyShowsOnlyTheBusyBar() {
            let stops = 0
            bar.busy = { sentence: "Installing 2 updates", value: 0.25, stop: function () { stops += 1 } }
            const busy = findChild(bar, "busyBar")
            verify(busy.visible)
            compare(busy.sentence, "Installing 2 updates")
            verify(!findChild(bar, "line").visible)
            mouseClick(findChild(busy, "stop"))
            compare(stops, 1)
            compare(top.runs, 0)
            bar.busy = null
            verify(!busy.visible)
            verify(findChild(bar, "line").visible)
        }

        function test_aNoteWithoutRunIsPlainText() {
            bar.note = { text: "3 items stay", hint: "Shows them", run: null }
            const plain = findChild(bar, "plainNote")
            const link = findChild(bar, "noteLink")
            verify(plain.visible)
            verify(!link.visible)
            compare(plain.Accessible.role, Accessible.StaticText)
            compare(plain.color.toString(), bar.Environment.ink.secondary.toString())
        }

        function test_aNoteWithRunIsALinkInTheAccentsInk() {
            bar.note = { text: "3 items stay", hint: "Shows them", run: function () { top.noteRuns += 1 } }
            const link = findChild(bar, "noteLink")
            verify(link.visible)
            verify(!findChild(bar, "plainNote").visible)
            compare(link.contentItem.color, bar.Environment.accentInk)
            compare(link.Accessible.role, Accessible.Link)
            compare(link.Accessible.description, "Shows them")
            mouseClick(link)
            compare(top.noteRuns, 1)
            compare(top.runs, 0)
        }

        function test_longTextsStayOnOneLineAndTheBarKeepsItsHeight() {
            bar.line = "Moves " + "many apps ".repeat(60) + "to the Trash"
            const line = findChild(bar, "line")
            compare(line.lineCount, 1)
            verify(line.truncated)
            verify(bar.height >= 72)
            bar.line = "Moves 2 apps to the Trash"
        }
    }
}
