import QtQuick
import QtTest
import TessaryUI

// Every piece that acts is reached with Tab and rings itself while it has the keyboard, in light and dark;
// a button takes Space and Return before the window's own Return, and a click leaves the keyboard where
// it was.
Item {
    id: page
    width: 400
    height: 400

    property int pressed: 0
    property int shortcutRuns: 0

    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: page.shortcutRuns += 1
    }

    Column {
        spacing: 12
        x: 20
        y: 20

        TextInput {
            id: start
            objectName: "start"
            width: 100
            text: "start"
            activeFocusOnTab: true
        }
        PillButton {
            objectName: "button"
            text: "Press"
            onClicked: page.pressed += 1
        }
        TickBox {
            objectName: "tickBox"
            label: "Tick"
        }
        GlowSwitch {
            objectName: "glowSwitch"
            width: 160
            text: "Switch"
        }
        TickToggle {
            objectName: "tickToggle"
            text: "Toggle"
        }
        DangerButton {
            objectName: "dangerButton"
            text: "Remove"
            onClicked: page.pressed += 1
        }
        MenuChip {
            id: chip
            objectName: "menuChip"
            title: "Sort"
            options: ["Name", "Size"]
            selection: "Name"
        }
        // A link given a font of its own, as its owners give it.
        LinkText {
            objectName: "link"
            text: "Download"
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        LinkText {
            objectName: "linkWithFont"
            text: "On the web"
            font: Qt.font({ family: "Inter", pixelSize: 13 })
        }
    }

    // A short view over a tall column of buttons, the keyboard kept in sight.
    Flickable {
        id: scroller
        objectName: "scroller"
        x: 250
        y: 20
        width: 120
        height: 100
        clip: true
        contentWidth: width
        contentHeight: tall.implicitHeight

        Column {
            id: tall
            spacing: 20

            Repeater {
                model: 8
                PillButton {
                    required property int index
                    objectName: "far" + index
                    text: "Far " + index
                    // Out of the Tab walk above: the case gives them the keyboard itself.
                    focusPolicy: Qt.NoFocus
                }
            }
        }
    }
    KeepFocusInView {
        flickable: scroller
    }

    TestCase {
        name: "FocusRings"
        when: windowShown

        function init() {
            start.forceActiveFocus()
            page.pressed = 0
            page.shortcutRuns = 0
        }

        function ring(name) {
            return findChild(findChild(page, name), "focusRing")
        }

        function test_tabRingsEachPiece_data() {
            return [
                { tag: "light", appearance: "aqua" },
                { tag: "dark", appearance: "darkAqua" },
            ]
        }

        function test_tabRingsEachPiece(data) {
            page.Environment.appearance = data.appearance
            const pieces = ["button", "tickBox", "glowSwitch", "tickToggle", "dangerButton", "menuChip", "link", "linkWithFont"]
            for (const name of pieces) {
                keyClick(Qt.Key_Tab)
                const piece = findChild(page, name)
                verify(piece.activeFocus, name + " takes the next Tab")
                for (const other of pieces)
                    compare(ring(other).visible, other === name, "only " + name + " is ringed, not " + other)
                // The ring is drawn in a colour that shows: not clear.
                verify(ring(name).border.color.a > 0 && ring(name).border.width > 0, name + "'s ring is drawn")
            }
            keyClick(Qt.Key_Tab)
            verify(start.activeFocus, "Tab goes round")
            for (const name of pieces)
                verify(!ring(name).visible)
            page.Environment.appearance = "aqua"
        }

        // The view follows the keyboard down and back up, the least that shows each button whole.
        function test_aScrolledViewKeepsTheKeyboardInSight() {
            const last = findChild(scroller, "far7")
            last.forceActiveFocus(Qt.TabFocusReason)
            const box = last.mapToItem(scroller, 0, 0, last.width, last.height)
            verify(box.y >= 0 && box.y + box.height <= scroller.height, "the last button shows: " + JSON.stringify(box))
            compare(scroller.contentY, scroller.contentHeight - scroller.height)
            const first = findChild(scroller, "far0")
            first.forceActiveFocus(Qt.TabFocusReason)
            compare(scroller.contentY, 0)
            start.forceActiveFocus()
            compare(scroller.contentY, 0, "what lies outside the view moves nothing")
        }

        function test_buttonKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, button: "button" },
                { tag: "Return", key: Qt.Key_Return, button: "button" },
                { tag: "Enter", key: Qt.Key_Enter, button: "button" },
                { tag: "danger, Space", key: Qt.Key_Space, button: "dangerButton" },
                { tag: "danger, Return", key: Qt.Key_Return, button: "dangerButton" },
            ]
        }

        // The focused button takes the key, the window's Return shortcut does not.
        function test_buttonKeys(data) {
            findChild(page, data.button).forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            compare(page.pressed, 1)
            compare(page.shortcutRuns, 0)
        }

        function test_aClickLeavesTheKeyboardWhereItWas_data() {
            return [
                { tag: "pill", button: "button" },
                { tag: "danger", button: "dangerButton" },
            ]
        }

        function test_aClickLeavesTheKeyboardWhereItWas(data) {
            const button = findChild(page, data.button)
            mouseClick(button)
            compare(page.pressed, 1)
            verify(start.activeFocus, "the click took the keyboard")
            verify(!ring(data.button).visible)
            keyClick(Qt.Key_Return)
            compare(page.shortcutRuns, 1, "Return away from a button is the window's")
        }

        // Space opens the chip's menu; once it closes, the chip has the keyboard again, so that Tab goes on
        // from there.
        function test_chipTakesTheKeyboardBackFromItsMenu() {
            chip.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(chip.menu, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryCompare(chip.menu, "opened", false)
            compare(chip.selection, "Size")
            verify(chip.activeFocus, "the chip has the keyboard back")
            keyClick(Qt.Key_Space)
            tryCompare(chip.menu, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(chip.menu, "opened", false)
            verify(chip.activeFocus)
            chip.selection = "Name"
        }
    }
}
