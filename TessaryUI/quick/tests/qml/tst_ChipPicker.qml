import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 400
    height: 100

    Component {
        id: pickerMaker
        ChipPicker {
            property int picks: 0
            title: "Check"
            options: ["daily", "weekly", "never"]
            label: function(option) { return option.charAt(0).toUpperCase() + option.slice(1) }
            onPicked: picks += 1
        }
    }

    TestCase {
        name: "ChipPicker"
        when: windowShown

        function make(properties) {
            const picker = createTemporaryObject(pickerMaker, page, properties)
            verify(picker)
            return picker
        }

        function test_aSelectionNotAmongTheOptionsLightsNoChip() {
            const picker = make({ selection: "monthly" })
            verify(!findChild(picker, "lit").visible)
            for (let i = 0; i < 3; ++i) {
                const chip = findChild(picker, "chip" + i)
                verify(chip.visible)
                verify(!chip.Accessible.selected)
            }
            compare(findChild(picker, "chip1").Accessible.name, "Weekly")
            compare(picker.Accessible.role, Accessible.Grouping)
            compare(picker.Accessible.name, "Check")
        }

        function test_aClickChoosesTheChipAndTheCapsuleSlidesThere() {
            const picker = make({ selection: "daily" })
            picker.Environment.reduceMotionOverride = true
            const lit = findChild(picker, "lit")
            const weekly = findChild(picker, "chip1")
            const widthBefore = weekly.width
            compare(lit.x, findChild(picker, "chip0").x + 2)
            mouseClick(weekly)
            compare(picker.selection, "weekly")
            compare(picker.picks, 1)
            verify(weekly.Accessible.selected)
            verify(!findChild(picker, "chip0").Accessible.selected)
            verify(lit.x < weekly.x + 2, "the capsule slides, it does not jump")
            tryCompare(lit, "x", weekly.x + 2)
            compare(weekly.width, widthBefore, "a chosen chip keeps its width")

            mouseClick(weekly)
            compare(picker.picks, 2, "the chosen chip sets its value again")
            compare(picker.selection, "weekly")
        }

        function test_theOwnersChangeRelightsAtOnce() {
            const picker = make({ selection: "daily" })
            const lit = findChild(picker, "lit")
            picker.selection = "never"
            compare(lit.x, findChild(picker, "chip2").x + 2)
            compare(picker.picks, 0)
            findChild(picker, "chip0").Accessible.pressAction()
            compare(picker.selection, "daily")
        }
    }
}
