import QtQuick
import QtTest
import TessaryUI

Item {
    id: top
    width: 640
    height: 480

    property int runs: 0
    property int contentClicks: 0
    property bool shownWhenRun: true
    property int barRuns: 0

    PendingConfirm {
        id: pending
    }

    // The content stands under a window's menu bar, as in a window that draws its own.
    Item {
        id: content
        anchors.fill: parent
        anchors.topMargin: 24

        MouseArea {
            anchors.fill: parent
            onClicked: top.contentClicks += 1
        }

        // The window's own default action, which the card's keys must not reach.
        ActionBar {
            anchors.bottom: parent.bottom
            width: parent.width
            line: "Moves 2 apps to the Trash"
            action: "Uninstall"
            run: function () { top.barRuns += 1 }
        }

        ConfirmCount {
            id: confirm
            anchors.fill: parent
            pending: pending
        }
    }

    Row {
        y: 300
        spacing: 8
        Environment.reduceMotionOverride: false

        DangerButton {
            id: danger
            text: "Move to Trash"
        }
        DangerButton {
            id: disabledDanger
            text: "Move to Trash"
            enabled: false
        }
    }

    TestCase {
        name: "DangerButton"
        when: windowShown

        function test_fadesWhenDisabledAndShrinksWhilePressed() {
            compare(disabledDanger.opacity, 0.4)
            compare(danger.opacity, 1)
            mousePress(danger)
            tryCompare(danger, "opacity", 0.85)
            tryCompare(danger, "scale", 0.97)
            mouseRelease(danger)
            tryCompare(danger, "scale", 1)
        }
    }

    TestCase {
        name: "ConfirmCount"
        when: windowShown

        function init() {
            pending.cancel()
            confirm.inPlace = false
            top.runs = 0
            top.contentClicks = 0
            top.shownWhenRun = true
            top.barRuns = 0
        }

        // No card stays over the window for the next test case.
        function cleanup() {
            pending.cancel()
            tryVerify(function () { return !findChild(confirm, "sheet").visible })
        }

        function count() {
            top.shownWhenRun = pending.shown
            top.runs += 1
        }

        function ask(items, returnConfirms) {
            pending.ask(items, "Move " + items + " apps to the Trash?", "You can put them back from the Trash.",
                        "Move to Trash", returnConfirms, count)
        }

        function sheetCard() {
            return findChild(confirm, "sheet").contentItem
        }

        function test_oneItemOrNoneRunsAtOnce_data() {
            return [{ tag: "one", items: 1 }, { tag: "none", items: 0 }, { tag: "negative", items: -2 }]
        }

        function test_oneItemOrNoneRunsAtOnce(data) {
            ask(data.items, true)
            compare(top.runs, 1)
            verify(!pending.shown)
            verify(!findChild(confirm, "sheet").visible)
        }

        function test_severalItemsShowTheSheetAndWait() {
            ask(2, true)
            compare(top.runs, 0)
            verify(pending.shown)
            const sheet = findChild(confirm, "sheet")
            tryVerify(function () { return sheet.opened })
            compare(findChild(sheetCard(), "title").text, "Move 2 apps to the Trash?")
            compare(findChild(sheetCard(), "confirm").text, "Move to Trash")
            compare(findChild(sheetCard(), "cancel").text, "Cancel")
            tryCompare(sheetCard(), "width", 380)
            compare(sheetCard().height, sheetCard().implicitHeight)
            verify(sheetCard().height > 100)
            verify(sheetCard().activeFocus)
        }

        // The sheet hangs from the top of the item it fills, centred over it: what the window draws above
        // that item, such as its menu bar, stays clear.
        function test_theSheetHangsFromTheTopOfItsItem() {
            ask(2, true)
            tryVerify(function () { return findChild(confirm, "sheet").opened })
            const card = sheetCard().mapToItem(null, 0, 0)
            const item = confirm.mapToItem(null, 0, 0)
            compare(card.y, item.y)
            compare(card.x + sheetCard().width / 2, item.x + confirm.width / 2)
        }

        function test_escapeCancels() {
            ask(2, true)
            tryVerify(function () { return sheetCard().activeFocus })
            keyClick(Qt.Key_Escape)
            verify(!pending.shown)
            compare(top.runs, 0)
            tryVerify(function () { return !findChild(confirm, "sheet").visible })
        }

        function test_returnConfirmsOnlyWhenAllowed() {
            ask(2, false)
            tryVerify(function () { return sheetCard().activeFocus })
            keyClick(Qt.Key_Return)
            verify(pending.shown, "Return does nothing")
            compare(top.runs, 0)

            ask(3, true)
            tryVerify(function () { return sheetCard().activeFocus })
            keyClick(Qt.Key_Return)
            verify(!pending.shown)
            compare(top.runs, 1)
            verify(!top.shownWhenRun, "cleared before the action started")
        }

        function test_theCardsKeysNeverReachTheWindowBehind_data() {
            return [{ tag: "sheet", inPlace: false }, { tag: "in place", inPlace: true }]
        }

        function test_theCardsKeysNeverReachTheWindowBehind(data) {
            confirm.inPlace = data.inPlace
            keyClick(Qt.Key_Return)
            compare(top.barRuns, 1, "without a card Return runs the window's action")
            top.barRuns = 0
            ask(2, false)
            const card = data.inPlace ? findChild(confirm, "inPlaceCard") : sheetCard()
            tryVerify(function () { return card.activeFocus })
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(top.barRuns, 0)
            verify(pending.shown)
            keyClick(Qt.Key_Escape)
            verify(!pending.shown)
            compare(top.runs, 0)
        }

        function test_theSheetIsModal() {
            ask(2, true)
            tryVerify(function () { return findChild(confirm, "sheet").opened })
            mouseClick(content, 10, 10)
            compare(top.contentClicks, 0)
            verify(pending.shown, "a click outside the sheet does not cancel")
        }

        function test_theConfirmButtonClearsThenRuns() {
            ask(2, false)
            const button = findChild(sheetCard(), "confirm")
            tryVerify(function () { return findChild(confirm, "sheet").opened })
            mouseClick(button)
            compare(top.runs, 1)
            verify(!top.shownWhenRun)
            verify(!pending.shown)
        }

        function test_anActionThatAsksAgainGetsItsCard() {
            pending.ask(2, "First?", "", "Go", true, function () { ask(4, true) })
            const first = pending.identifier
            tryVerify(function () { return sheetCard().activeFocus })
            keyClick(Qt.Key_Return)
            verify(pending.shown)
            verify(pending.identifier !== first)
            compare(findChild(sheetCard(), "title").text, "Move 4 apps to the Trash?")
            tryVerify(function () { return findChild(confirm, "sheet").visible })
        }

        function test_inPlaceTheScrimTakesClicksAndCancelsNothing() {
            confirm.inPlace = true
            ask(2, true)
            verify(!findChild(confirm, "sheet").visible)
            const overlay = findChild(confirm, "inPlace")
            verify(overlay.visible)
            verify(findChild(overlay, "scrim").Accessible.ignored)
            mouseClick(content, 10, 10)
            mouseClick(content, content.width - 10, content.height - 10, Qt.RightButton)
            verify(pending.shown, "the scrim does not cancel")
            compare(top.contentClicks, 0, "no click reaches the content")
            const card = findChild(confirm, "inPlaceCard")
            verify(card.activeFocus)
            keyClick(Qt.Key_Escape)
            verify(!pending.shown)
            verify(!overlay.visible)
            mouseClick(content, 10, 10)
            compare(top.contentClicks, 1, "without a confirmation the content takes clicks")
        }

        function longLine(count) {
            let lines = ["12 MB. You can put them back.", ""]
            for (let i = 0; i < count; ++i)
                lines.push("Gone App " + i + ": 1 item")
            return lines.join("\n")
        }

        // Thousands of lines scroll inside the card; its buttons stay within the item it fills and take
        // clicks, and the keys scroll the line.
        function test_aLongLineScrollsAndTheButtonsStayInReach_data() {
            return [{ tag: "sheet", inPlace: false, action: "click" }, { tag: "in place", inPlace: true, action: "click" },
                    { tag: "sheet, cancelled", inPlace: false, action: "cancel" }]
        }

        function test_aLongLineScrollsAndTheButtonsStayInReach(data) {
            confirm.inPlace = data.inPlace
            pending.ask(5013, "Move 5013 items left by 5013 removed apps to the Trash?", longLine(5013),
                        "Remove 5013 Leftovers", true, count)
            const card = data.inPlace ? findChild(confirm, "inPlaceCard") : sheetCard()
            if (!data.inPlace)
                tryVerify(function () { return findChild(confirm, "sheet").opened })
            tryVerify(function () { return card.activeFocus })
            const line = findChild(card, "line")
            compare(line.text, longLine(5013), "the line is never cut short")
            verify(line.interactive)
            verify(line.height < line.contentHeight)
            const inItem = card.mapToItem(confirm, 0, 0)
            verify(inItem.y >= 0)
            verify(inItem.y + card.height <= confirm.height, "the card ends inside the item: " + (inItem.y + card.height))
            const buttons = [findChild(card, "cancel"), findChild(card, "confirm")]
            for (const button of buttons) {
                const at = button.mapToItem(confirm, 0, 0)
                verify(at.y >= 0 && at.y + button.height <= confirm.height, button.objectName + " in reach")
            }

            keyClick(Qt.Key_PageDown)
            verify(line.contentY > line.originY, "Page Down scrolls the line")
            const scrolled = line.contentY
            keyClick(Qt.Key_Up)
            verify(line.contentY < scrolled, "Up scrolls back")
            verify(pending.shown, "scrolling neither confirms nor cancels")

            mouseClick(data.action === "cancel" ? buttons[0] : buttons[1])
            verify(!pending.shown)
            compare(top.runs, data.action === "cancel" ? 0 : 1)
        }

        function test_aShortLineShowsWholeWithoutScrolling() {
            ask(2, true)
            tryVerify(function () { return findChild(confirm, "sheet").opened })
            const line = findChild(sheetCard(), "line")
            verify(!line.interactive)
            tryCompare(line, "height", line.contentHeight)
            verify(line.height > 0)
            verify(!findChild(sheetCard(), "lineScroll").visible)
        }

        function test_inPlaceTheConfirmButtonRuns() {
            confirm.inPlace = true
            ask(2, false)
            mouseClick(findChild(findChild(confirm, "inPlaceCard"), "confirm"))
            compare(top.runs, 1)
            verify(!pending.shown)
        }
    }
}
