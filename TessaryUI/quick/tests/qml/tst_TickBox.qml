import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 200
    height: 100

    Component {
        id: boxMaker
        TickBox {
            property int toggles: 0
            onToggle: toggles += 1
        }
    }

    Component {
        id: reducedBoxMaker
        TickBox { Environment.reduceMotionOverride: true }
    }

    Component {
        id: fullMotionBoxMaker
        TickBox { Environment.reduceMotionOverride: false }
    }

    TestCase {
        name: "TickBox"
        when: windowShown

        function make(properties) {
            const box = createTemporaryObject(boxMaker, page, properties)
            verify(box)
            return box
        }

        function test_mixedIsFilledWithADashAndReadAsSomeTickedNotSelected() {
            const box = make({ tickState: "mixed", label: "Caches" })
            compare(box.width, 17)
            compare(box.height, 17)
            compare(box.Accessible.role, Accessible.CheckBox)
            compare(box.Accessible.name, "Caches")
            compare(box.Accessible.description, "Some ticked")
            verify(box.Accessible.checkStateMixed)
            verify(!box.Accessible.checked)
            verify(!box.Accessible.selected)
            tryCompare(findChild(box, "dash"), "opacity", 1)
            tryCompare(findChild(box, "checkmark"), "opacity", 0)

            mouseClick(box, 1, 1)   // a clear corner counts
            compare(box.toggles, 1)
            compare(box.tickState, "mixed", "what mixed becomes is the owner's rule")
        }

        function test_spaceTogglesWhileFocusedAndTheOwnerFlipsTheState() {
            const box = make({ tickState: "off" })
            box.toggle.connect(function() { box.tickState = box.tickState === "on" ? "off" : "on" })
            box.forceActiveFocus()
            verify(box.activeFocus)
            compare(box.Accessible.description, "Not ticked")
            compare(box.Accessible.name, "", "a box without a label adds none")
            keyClick(Qt.Key_Space)
            compare(box.toggles, 1)
            compare(box.tickState, "on")
            compare(box.Accessible.description, "Ticked")
            verify(box.Accessible.checked)
            verify(box.Accessible.selected)
            verify(!box.Accessible.checkStateMixed)
            tryCompare(findChild(box, "checkmark"), "opacity", 1)
        }

        function test_disabledTakesNoClickNorKey() {
            const box = make({ tickState: "off", enabled: false })
            mouseClick(box)
            box.forceActiveFocus()
            keyClick(Qt.Key_Space)
            box.Accessible.pressAction()
            compare(box.toggles, 0)
            const mark = findChild(box, "mark")
            compare(mark.look.borderWidth, 1.25)
            const enabledMark = findChild(make({ tickState: "off" }), "mark")
            verify(!Qt.colorEqual(mark.look.border, enabledMark.look.border), "the primary ink, not the tertiary one")
            const primary = box.Environment.ink.primary
            fuzzyCompare(mark.look.border.r, primary.r, 0.01)
            fuzzyCompare(mark.look.border.g, primary.g, 0.01)
            fuzzyCompare(mark.look.border.b, primary.b, 0.01)
            fuzzyCompare(mark.look.border.a, 0.75 * primary.a, 0.01)
        }

        // Its border's ink is the stronger one, yet the disabled box as drawn is the fainter.
        function test_aDisabledBoxIsDrawnFainter() {
            const disabled = findChild(make({ tickState: "off", enabled: false }), "mark")
            const enabled = findChild(make({ tickState: "off" }), "mark")
            verify(disabled.opacity * disabled.look.border.a < enabled.opacity * enabled.look.border.a,
                   "the disabled box's border shows fainter")
            compare(enabled.opacity, 1)
        }

        function test_reducedMotionTicksOverFifteenHundredthsOfASecond() {
            const reduced = createTemporaryObject(reducedBoxMaker, page, {})
            compare(findChild(reduced, "mark").motion.duration, 150)
            const full = createTemporaryObject(fullMotionBoxMaker, page, {})
            verify(findChild(full, "mark").motion.duration > 150, "the standard spring settles later")
        }

        function test_screenReaderPressTogglesOnce() {
            const box = make({ tickState: "on" })
            box.Accessible.toggleAction()
            compare(box.toggles, 1)
        }
    }
}
