import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 300
    height: 100

    Component {
        id: switchMaker
        GlowSwitch {
            property int toggles: 0
            text: "Check for updates"
            onToggled: toggles += 1
        }
    }

    TestCase {
        name: "GlowSwitch"
        when: windowShown

        function make(properties) {
            const toggle = createTemporaryObject(switchMaker, page, properties)
            verify(toggle)
            return toggle
        }

        function test_hiddenLabelsLeaveExactlyTheTrack() {
            const toggle = make({ labelsHidden: true })
            compare(toggle.implicitWidth, 38)
            compare(toggle.implicitHeight, 22)
            verify(!findChild(toggle, "label").visible)
        }

        function test_aClickOnTheLabelFlipsItAndTheTrackSitsAtTheTrailingEdge() {
            const toggle = make({ width: 260 })
            const label = findChild(toggle, "label")
            const track = findChild(toggle, "track")
            compare(track.x + track.width, 260)
            verify(label.x + label.implicitWidth + 32 <= track.x)
            compare(toggle.Accessible.description, "Off")
            mouseClick(label, 2, label.height / 2)
            verify(toggle.checked)
            compare(toggle.toggles, 1)
            compare(toggle.Accessible.role, Accessible.CheckBox)
            compare(toggle.Accessible.name, "Check for updates")
            compare(toggle.Accessible.description, "On")
            verify(toggle.Accessible.checked)
            tryCompare(findChild(toggle, "knob"), "x", 18.5)
            mouseClick(track)
            verify(!toggle.checked)
            tryCompare(findChild(toggle, "knob"), "x", 2.5)
        }

        function test_reducedMotionGlidesTheKnobOverAFifteenthOfASecond() {
            const toggle = make({ labelsHidden: true })
            toggle.Environment.reduceMotionOverride = true
            const knob = findChild(toggle, "knob")
            compare(knob.x, 2.5)
            toggle.checked = true   // a change made by the owner moves it too
            verify(knob.x < 18.5, "the knob glides, it does not jump")
            tryCompare(knob, "x", 18.5)
            compare(toggle.toggles, 0, "only the switch's own flips are reported")
        }

        function test_spaceAndTheScreenReaderFlipItButNotWhenDisabled() {
            const toggle = make({})
            toggle.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(toggle.checked)
            toggle.Accessible.toggleAction()
            verify(!toggle.checked)
            compare(toggle.opacity, 1)
            toggle.enabled = false
            // It looks as it acts: dimmed, label and track.
            compare(toggle.opacity, 0.4)
            mouseClick(toggle)
            keyClick(Qt.Key_Space)
            toggle.Accessible.pressAction()
            verify(!toggle.checked)
            compare(toggle.toggles, 2)
        }
    }
}
