import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 300
    height: 100

    // Counts the keys a stepper lets pass.
    Item {
        id: catcher
        anchors.fill: parent
        property int passed: 0
        Keys.onPressed: passed += 1
    }

    Component {
        id: stepperMaker
        GlassStepper {
            property int moves: 0
            title: "Keep"
            from: 0
            to: 100
            stepSize: 10
            onMoved: moves += 1
        }
    }

    TestCase {
        name: "GlassStepper"
        when: windowShown

        function make(properties) {
            catcher.passed = 0
            const stepper = createTemporaryObject(stepperMaker, catcher, properties)
            verify(stepper)
            return stepper
        }

        function test_atTheLowerBoundMinusIsDisabledAndDownIsHandled() {
            const stepper = make({ value: 0 })
            verify(!findChild(stepper, "minus").enabled)
            verify(findChild(stepper, "plus").enabled)
            mouseClick(findChild(stepper, "minus"))
            compare(stepper.value, 0)
            stepper.forceActiveFocus()
            verify(stepper.activeFocus)
            keyClick(Qt.Key_Down)
            compare(stepper.value, 0)
            compare(stepper.moves, 0)
            compare(catcher.passed, 0, "Down is handled even where it changes nothing")
            keyClick(Qt.Key_Up)
            compare(stepper.value, 10)
            keyClick(Qt.Key_Right)
            compare(stepper.value, 20)
            keyClick(Qt.Key_Left)
            compare(stepper.value, 10)
        }

        function test_plusLandsOnTheUpperBound() {
            const stepper = make({ value: 95 })
            mouseClick(findChild(stepper, "plus"))
            compare(stepper.value, 100)
            compare(stepper.moves, 1)
            verify(!findChild(stepper, "plus").enabled)
            stepper.Accessible.increaseAction()
            compare(stepper.value, 100)
            stepper.Accessible.decreaseAction()
            compare(stepper.value, 90)
        }

        function test_screenReadersReadTheFormattedValue() {
            const stepper = make({ value: 30, valueText: function(v) { return v + " days" } })
            compare(stepper.Accessible.role, Accessible.SpinBox)
            compare(stepper.Accessible.name, "Keep")
            compare(stepper.Accessible.description, "30 days")
            compare(findChild(stepper, "valueText").text, "30 days")
        }

        function test_typedNumbersAreClampedAndOtherTextIsNotCommitted() {
            const stepper = make({ value: 40, typed: true })
            const field = findChild(stepper, "field")
            compare(field.width, 35)
            compare(field.text, "40")
            verify(!stepper.activeFocusOnTab, "the field takes the focus, not the stepper")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_2); keyClick(Qt.Key_5); keyClick(Qt.Key_0)
            keyClick(Qt.Key_Return)
            compare(stepper.value, 100)
            compare(field.text, "100")

            field.text = "lots"
            keyClick(Qt.Key_Return)
            compare(stepper.value, 100)
            compare(field.text, "100", "text that was not committed gives way to the value")

            field.text = "99999999999999999999"
            keyClick(Qt.Key_Return)
            compare(stepper.value, 100, "a number beyond 64 bits is not committed")
        }

        function test_typedLeavesLeftToTheCaretAndUpSteps() {
            const stepper = make({ value: 40, typed: true })
            const field = findChild(stepper, "field")
            field.forceActiveFocus()
            field.cursorPosition = 2
            keyClick(Qt.Key_Left)
            compare(field.cursorPosition, 1)
            compare(stepper.value, 40)
            keyClick(Qt.Key_Right)
            compare(field.cursorPosition, 2)
            compare(stepper.value, 40)
            keyClick(Qt.Key_Up)
            compare(stepper.value, 50)
            keyClick(Qt.Key_Down)
            compare(stepper.value, 40)
            verify(stepper.typing)
            verify(!stepper.activeFocus, "the stepper itself never takes the focus")
            const lit = String(findChild(stepper, "capsule").strokeTop)
            field.focus = false
            verify(!stepper.typing)
            verify(String(findChild(stepper, "capsule").strokeTop) !== lit, "the border lights only while the field has focus")
            field.forceActiveFocus()
            compare(String(findChild(stepper, "capsule").strokeTop), lit)
        }

        function test_fieldWidthFollowsTheUpperBound() {
            compare(findChild(make({ typed: true, to: 10000 }), "field").width, 53)
            compare(findChild(make({ typed: true, to: 5 }), "field").width, 35)
        }
    }
}
