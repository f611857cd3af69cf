import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 480
    height: 360

    Item {
        id: dark
        width: 240
        height: 360
        Environment.appearance: "darkAqua"
    }
    Item {
        id: light
        x: 240
        width: 240
        height: 360
        Environment.appearance: "aqua"
    }

    Component {
        id: chipMaker
        MenuChip {
            x: 10
            y: 10
            title: "Show"
            selection: "All Apps"
            options: ["All Apps", "Large Apps", "Unused Apps"]
        }
    }

    Component {
        id: sectionsMaker
        MenuChip {
            x: 10
            y: 10
            title: "Show"
            selection: "b"
            sections: [{ title: null, choices: ["a", "b"] }, { title: "T", choices: ["c", "d"] }]
            label: (choice) => choice.toUpperCase()
            disabled: (choice) => choice === "c"
        }
    }

    TestCase {
        name: "MenuChip"
        when: windowShown

        function make(maker, parent) {
            const chip = createTemporaryObject(maker, parent || light)
            verify(chip)
            return chip
        }

        // The lines drawn in the open menu, each "text", "text✓" for the current choice, "—" a divider.
        function drawnLines(chip) {
            const drawn = []
            const lines = chip.menu.lineColumn.children
            for (let index = 0; index < lines.length; ++index) {
                const line = lines[index]
                if (!line.visible || line.objectName === "")
                    continue
                const mark = findChild(line, "mark")
                drawn.push(line.objectName === "divider" ? "—" : line.Accessible.name + (mark.visible ? "✓" : ""))
            }
            return drawn
        }

        function lineOf(chip, text) {
            const lines = chip.menu.lineColumn.children
            for (let index = 0; index < lines.length; ++index)
                if (lines[index].visible && lines[index].Accessible.name === text)
                    return lines[index]
            return null
        }

        function openByClick(chip) {
            mouseClick(chip)
            tryCompare(chip.menu, "opened", true)
            // A click comes after the menu is drawn, its lines, made as it first opens, laid out.
            waitForItemPolished(chip.menu.lineColumn)
            waitForRendering(chip.menu.contentItem)
        }

        function test_theMenuHasOneLinePerChoiceAndAClickOnEachSetsTheChip() {
            const chip = make(chipMaker)
            for (const choice of ["Large Apps", "Unused Apps", "All Apps", "All Apps"]) {
                openByClick(chip)
                compare(drawnLines(chip).length, 3, "every choice once")
                const line = lineOf(chip, choice)
                verify(line)
                compare(line.height, 24)
                mouseClick(line)
                compare(chip.selection, choice)
                compare(findChild(chip, "chipText").text, choice)
                tryCompare(chip.menu, "visible", false)
            }
            openByClick(chip)
            compare(drawnLines(chip), ["All Apps✓", "Large Apps", "Unused Apps"], "a mark at the current choice only")
            keyClick(Qt.Key_Escape)
            tryCompare(chip.menu, "visible", false)
            compare(chip.selection, "All Apps")
        }

        function test_aChoiceNotListedMarksNoLineAndAClickOnADisabledOneDoesNothing() {
            const chip = make(sectionsMaker)
            openByClick(chip)
            compare(drawnLines(chip), ["A", "B✓", "—", "T", "C", "D"])
            mouseClick(lineOf(chip, "C"))
            compare(chip.selection, "b", "a choice that cannot be picked")
            mouseClick(lineOf(chip, "T"))
            compare(chip.selection, "b", "a section's title")
            verify(chip.menu.visible)
            mouseClick(lineOf(chip, "D"))
            compare(chip.selection, "d")
            chip.selection = "z"
            compare(findChild(chip, "chipText").text, "Z")
            openByClick(chip)
            compare(drawnLines(chip), ["A", "B", "—", "T", "C", "D"])
            keyClick(Qt.Key_Escape)
        }

        function test_keysMoveOverWhatCannotBePickedAndChoose() {
            const chip = make(sectionsMaker)
            openByClick(chip)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(chip.selection, "d", "from B past the divider, the title and C")
            tryCompare(chip.menu, "visible", false)
            openByClick(chip)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Space)
            compare(chip.selection, "a", "and stops at the first")
        }

        function test_theMenuOpensBelowTheChipInTheChipsAppearance() {
            for (const [parent, isDark] of [[dark, true], [light, false]]) {
                const chip = make(chipMaker, parent)
                openByClick(chip)
                const lines = chip.menu.contentItem
                compare(lines.Environment.dark, isDark)
                const top = chip.menu.contentItem.mapToItem(chip, 0, 0)
                verify(top.y > chip.height, "below the chip")
                verify(chip.menu.width >= chip.width)
                const image = grabImage(page)
                const inside = chip.menu.contentItem.mapToItem(page, chip.menu.contentItem.width - 3, 36)
                const shade = image.pixel(inside.x, inside.y)
                verify(isDark ? shade.r < 0.2 : shade.r > 0.85,
                       "drawn " + (isDark ? "dark" : "light") + ", not the stock box: " + shade)
                keyClick(Qt.Key_Escape)
                tryCompare(chip.menu, "visible", false)
            }
        }
    }
}
