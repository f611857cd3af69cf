import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 600
    height: 600

    property int putBacks: 0
    property int nexts: 0
    property int produced: 0

    function itemsText(shown) { return Math.round(shown) + " items" }

    Component {
        id: cardMaker
        DoneCard {
            width: 600
            value: 3
            text: page.itemsText
            line: "Moved to the Trash"
            next: ({ title: "Done", run: function() { page.nexts += 1 } })
        }
    }

    Component {
        id: reducedCardMaker
        DoneCard {
            Environment.reduceMotionOverride: true
            width: 600
            value: 3
            text: page.itemsText
            line: "Moved to the Trash"
            next: ({ title: "Done", run: function() { page.nexts += 1 } })
        }
    }

    // Reads the clipboard back the way a user would: by pasting.
    TextEdit {
        id: paster
        visible: false
    }

    function pasted() {
        paster.text = ""
        paster.paste()
        return paster.text
    }

    TestCase {
        name: "DoneCard"
        when: windowShown

        function init() {
            page.putBacks = 0
            page.nexts = 0
            page.produced = 0
        }

        function make(maker, properties) {
            const card = createTemporaryObject(maker, page, properties)
            verify(card)
            return card
        }

        function test_copyWritesTheSkippedRows() {
            const card = make(cardMaker, { skipped: [{ name: "A", reason: "in use" }, { name: "B", reason: "protected" }] })
            verify(findChild(card, "skippedList").visible)
            compare(findChild(card, "skippedHeader").text, "Skipped: 2")
            mouseClick(findChild(card, "copyButton"))
            compare(pasted(), "A: in use\nB: protected")
        }

        function test_fullCountAndTextWhenOnlySomeAreShown() {
            const card = make(cardMaker, {
                skipped: [{ name: "A", reason: "in use" }, { name: "B", reason: "protected" }],
                skippedAll: { count: 12, copy: function() { page.produced += 1; return "all twelve" } }
            })
            compare(findChild(card, "skippedHeader").text, "Skipped: 12")
            mouseClick(findChild(card, "copyButton"))
            compare(page.produced, 1)
            compare(pasted(), "all twelve")
        }

        function test_manySkippedRowsScrollWithinTheCardsHeight() {
            const many = []
            for (let i = 0; i < 2000; ++i)
                many.push({ name: "item " + i, reason: "in use" })
            const card = make(cardMaker, { skipped: many, maxHeight: 520 })
            verify(card.implicitHeight <= 520, "the card is " + card.implicitHeight + " high")
            const rows = findChild(card, "skippedRows")
            compare(rows.count, 2000)
            verify(rows.interactive)
            verify(rows.contentItem.children.length < 100, rows.contentItem.children.length + " rows made")
            // The bar keeps a height a pointer can find, and reaches the list's end with its last row.
            const bar = findChild(card, "skippedScroller")
            verify(bar.visible && bar.height >= 20, "the bar is " + bar.height + " high")
            rows.positionViewAtEnd()
            tryVerify(() => Math.abs(bar.y + bar.height - rows.height) < 1, 5000, bar.y + " + " + bar.height)
            compare(findChild(card, "skippedHeader").text, "Skipped: 2000")
            mouseClick(findChild(card, "copyButton"))
            verify(pasted().endsWith("item 1999: in use"), "Copy writes every row, not those in view")

            // Without a bound, every row shows.
            const free = make(cardMaker, { skipped: many.slice(0, 5) })
            verify(!findChild(free, "skippedRows").interactive)
            compare(findChild(free, "skippedRows").height, findChild(free, "skippedRows").contentHeight)
        }

        function test_noCheckMarkWhenTheWorkDidNotGoThrough() {
            const card = make(cardMaker, { check: false })
            verify(!findChild(card, "checkMark").visible)
            verify(findChild(make(cardMaker, {}), "checkMark").visible)
        }

        function test_noSkippedListWithoutRows() {
            const card = make(cardMaker, { skippedAll: { count: 12, copy: function() { return "x" } } })
            verify(!findChild(card, "skippedList").visible)
        }

        function test_wayBackKeepsItsPlaceWithoutPutBack() {
            const without = make(cardMaker, {})
            const hidden = findChild(without, "wayBack")
            compare(hidden.opacity, 0)
            verify(hidden.height > 0)
            mouseClick(findChild(without, "putBack"))
            compare(page.putBacks, 0)

            const withWay = make(cardMaker, { putBack: function() { page.putBacks += 1 } })
            compare(findChild(withWay, "wayBack").opacity, 1)
            compare(findChild(withWay, "wayBack").height, hidden.height)
            compare(withWay.implicitHeight, without.implicitHeight, "the card keeps its height")
            mouseClick(findChild(withWay, "putBack"))
            compare(page.putBacks, 1)
        }

        // Put Back stops being offered while its link holds the keys: they go to Done, and Return moves on.
        function test_theKeysGoToDoneWhenPutBackStopsBeingOffered() {
            const card = make(cardMaker, { putBack: function() { page.putBacks += 1 } })
            const link = findChild(card, "putBack")
            const done = findChild(card, "nextButton")
            card.takeKeys()
            verify(done.activeFocus)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(link.activeFocus, "Shift-Tab goes from Done back to Put Back")
            card.putBack = null
            verify(done.activeFocus, "the keys go to Done, not stay on the link that went")
            verify(!link.activeFocusOnTab)
            keyClick(Qt.Key_Return)
            compare(page.nexts, 1)
            compare(page.putBacks, 0)
            // Tab passes the link by now, from Done round to Done.
            keyClick(Qt.Key_Tab)
            verify(done.activeFocus)
        }

        function test_returnAndEscapeBothMoveOn() {
            const card = make(cardMaker, {})
            compare(findChild(card, "nextButton").text, "Done")
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Escape)
            compare(page.nexts, 2)
            mouseClick(findChild(card, "nextButton"))
            compare(page.nexts, 3)
        }

        // The rolls the number goes through from now on, as they begin and end: a roll that a busy
        // machine's slow frame carries from start to end between two looks is still heard.
        function rollsOf(number) {
            const rolls = []
            number.rollChanged.connect(() => rolls.push(number.roll))
            return rolls
        }

        function test_numberShowsAtOnceUnderReducedMotion() {
            const card = make(reducedCardMaker, {})
            const number = findChild(card, "number")
            const rolls = rollsOf(number)
            tryCompare(findChild(number, "current"), "text", "3 items")
            compare(number.roll, "none", "no roll: the number shows at once")
            compare(rolls, [], "no roll: the number shows at once")
        }

        function test_numberRollsUpOtherwise() {
            const card = make(cardMaker, {})
            const number = findChild(card, "number")
            const rolls = rollsOf(number)
            tryVerify(() => rolls.length === 2, 5000, "the rolls: " + rolls)
            compare(rolls, ["up", "none"])
            compare(findChild(number, "current").text, "3 items")
        }

        function test_neverWiderThanFourHundredAndForty() {
            const card = make(cardMaker, { line: "A long line that wraps onto several lines because it says a great deal about what was moved to the Trash" })
            compare(card.implicitWidth, 440)
            verify(findChild(card, "line").lineCount > 1)
            verify(findChild(card, "line").width <= 440 - 48)
        }
    }
}
