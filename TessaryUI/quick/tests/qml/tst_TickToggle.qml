import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 300
    height: 100

    Component {
        id: toggleMaker
        TickToggle {
            property int toggles: 0
            text: "Show Apple apps"
            onToggled: toggles += 1
        }
    }

    TestCase {
        name: "TickToggle"
        when: windowShown

        function make(properties) {
            const toggle = createTemporaryObject(toggleMaker, page, properties)
            verify(toggle)
            return toggle
        }

        function test_aClickBetweenMarkAndLabelFlipsIt() {
            const toggle = make({})
            compare(toggle.Accessible.description, "Off")
            mouseClick(toggle, 19, toggle.height / 2)   // the gap after the 17-point mark
            verify(toggle.checked)
            compare(toggle.toggles, 1)
            compare(toggle.Accessible.description, "On")
            verify(toggle.Accessible.checked)
            mouseClick(findChild(toggle, "label"))
            verify(!toggle.checked)
        }

        function test_spaceFlipsItWhileFocused() {
            const toggle = make({})
            toggle.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(toggle.checked)
        }

        function test_hiddenLabelLeavesTheMarkAloneAndStillNamesIt() {
            const toggle = make({ labelHidden: true, checked: true })
            compare(toggle.width, 17)
            compare(toggle.Accessible.name, "Show Apple apps")
            compare(toggle.Accessible.role, Accessible.CheckBox)
            compare(toggle.Accessible.description, "On")
        }

        function test_disabledTakesNoClickYetKeepsTheEnabledMark() {
            const toggle = make({ enabled: false })
            mouseClick(toggle)
            toggle.Accessible.toggleAction()
            verify(!toggle.checked)
            compare(toggle.toggles, 0)
            verify(findChild(toggle, "mark").markEnabled)
            compare(findChild(toggle, "mark").look.border, findChild(make({}), "mark").look.border, "the enabled border")
        }
    }
}
