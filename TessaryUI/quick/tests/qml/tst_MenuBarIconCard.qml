import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 500
    height: 300

    property bool shown: true
    property var asked: []

    MenuBarIconCard {
        id: card
        width: 420
        app: "Uninstall"
        isOn: page.shown
        Environment.macCalls: MacCallsTable { id: calls }
        onToggled: (on) => {
            page.asked = page.asked.concat([on])
            page.shown = on
        }
    }

    StatusGlyphView {
        id: glyph
        y: 200
        symbol: "trash"
        description: "Uninstall"
    }

    TestCase {
        name: "MenuBarIconCard"
        when: windowShown

        function init() {
            page.shown = true
            page.asked = []
            glyph.mark = ""
        }

        function test_switchingTheIconOffOffersToQuitAtOnce() {
            const quitRow = findChild(card, "quitRow")
            verify(!quitRow.visible)
            const toggle = findChild(card, "showIcon")
            compare(toggle.title, "Show in the menu bar")
            compare(toggle.detail, "Open Uninstall again from Applications to get back here while it's hidden.")
            mouseClick(toggle)
            compare(page.asked, [false])
            verify(quitRow.visible)
            const quit = findChild(card, "quit")
            compare(quit.text, "Quit Uninstall")
            mouseClick(quit)
            compare(calls.calls, ["quit"])
        }

        function test_aGlyphIsReadWithItsMark() {
            compare(glyph.spokenText, "Uninstall")
            glyph.mark = "paused"
            compare(glyph.spokenText, "Uninstall, paused")
            glyph.mark = "attention"
            compare(glyph.spokenText, "Uninstall, needs attention")
        }
    }
}
