import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 500
    height: 300

    property int opened: 0
    property int toggled: 0

    Component {
        id: cardMaker
        SuggestionCard {
            width: 420
            title: "Title"
            reason: "Reason"
            symbol: "tray"
            onOpen: page.opened += 1
        }
    }

    TestCase {
        name: "SuggestionCard"
        when: windowShown

        function init() {
            page.opened = 0
            page.toggled = 0
        }

        function make(properties) {
            const card = createTemporaryObject(cardMaker, page, properties)
            verify(card)
            return card
        }

        function test_readAsOneElementWithTheSizeWhenThereIsOne() {
            const sized = make({ size: 1200000 })
            compare(sized.Accessible.name, "Title, 1.2 MB. Reason")
            verify(findChild(sized, "size").visible)
            compare(findChild(sized, "size").text, "1.2 MB")
            const plain = make({})
            compare(plain.Accessible.name, "Title. Reason")
            verify(!findChild(plain, "size").visible)
        }

        function test_theOpenButtonComesOnlyWithATitleAndOpens() {
            const closed = make({ chevron: true })
            verify(!findChild(closed, "open").visible)
            const openable = make({ openTitle: "Open", chevron: true })
            const button = findChild(openable, "open")
            verify(button.visible)
            compare(button.Accessible.name, "Open, Title")
            compare(button.trailingSymbol, "chevron.right")
            mouseClick(button)
            compare(page.opened, 1)
        }

        function test_aTickReplacesTheSymbolAndIsNamedByTheTitle() {
            const card = make({ tick: { state: "mixed", enabled: true, toggle: function() { page.toggled += 1 } } })
            const box = findChild(card, "tick")
            verify(box.visible)
            verify(!findChild(card, "symbol").visible)
            compare(box.label, "Title")
            compare(box.tickState, "mixed")
            mouseClick(box)
            compare(page.toggled, 1)
            card.destroy()
            wait(0)
            const disabled = make({ tick: { state: "on", enabled: false, label: "Box", toggle: function() { page.toggled += 1 } } })
            compare(findChild(disabled, "tick").label, "Box")
            mouseClick(findChild(disabled, "tick"))
            compare(page.toggled, 1)
        }

        function test_anEmptyDetailShowsNoLineAndALongOneStaysOnOne() {
            verify(!findChild(make({ detail: "" }), "detail").visible)
            const longOne = make({ detail: "A very long place on the disk that goes on and on and on and on and on and on and on" })
            const detail = findChild(longOne, "detail")
            verify(detail.visible)
            compare(detail.lineCount, 1)
            verify(detail.truncated)
            verify(!findChild(longOne, "busy").visible)
            verify(findChild(make({ busy: "Moving to the Trash" }), "busy").visible)
        }
    }
}
