import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 400
    height: 300

    property int opened: 0

    StepDots {
        id: dots
        count: 4
        current: 1
    }

    WindowInsets {
        id: insets
        y: 40
        width: 300
        topRule: true
        Rectangle { width: 100; height: 40 }
    }

    Item {
        id: host
        Environment.showSettings: () => page.opened += 1
        Item { id: below }
    }
    Item { id: elsewhere }

    TestCase {
        name: "GlassWindowPieces"
        when: windowShown

        function test_stepDotsAreReadAsOneStepOfMany() {
            compare(dots.Accessible.name, "Step 2 of 4")
            compare(dots.children.length - 1, 4)
            dots.count = 0
            compare(dots.children.length - 1, 0)
            dots.count = 4
        }

        function test_windowInsetsPadAndRuleTheTop() {
            compare(insets.implicitHeight, 40 + 18 + 18)
            compare(insets.implicitWidth, 100 + 2 * 18)
            verify(findChild(insets, "rule").visible)
            insets.topRule = false
            compare(insets.implicitHeight, 40 + 18)
            verify(!findChild(insets, "rule").visible)
        }

        function test_theSettingsOpenerReachesTheViewsBelowItsHost() {
            below.Environment.showSettings()
            compare(page.opened, 1)
            compare(elsewhere.Environment.showSettings, undefined)
        }
    }
}
