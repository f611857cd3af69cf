import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 500
    height: 600

    property bool secondShown: true

    MacCallsTable {
        id: recorded
    }

    FormSection {
        id: section
        width: 400

        FormRow { label: "One"; detail: "First row"; Rectangle { width: 30; height: 20 } }
        FormRow { label: "Two"; visible: page.secondShown }
        FormRow { id: warning; label: "Three"; symbol: "exclamationmark.triangle.fill" }
    }

    GeneralSettingsTab {
        id: general
        y: 200
        width: 480
        offersLoginItem: true
        Environment.macCalls: recorded
    }

    TestCase {
        name: "FormSection"
        when: windowShown

        function init() {
            page.secondShown = true
        }

        function test_oneHairlineBetweenEachTwoVisibleRows() {
            compare(section.separators.length, 2)
            page.secondShown = false
            compare(section.separators.length, 1)
            const rows = findChild(section, "rows").children
            compare(section.separators[0], rows[2].y - 1)
        }

        function test_aRowReadsItsLabelAndDetailAsOneAndWarnsOnlyWithASymbol() {
            const rows = findChild(section, "rows").children
            compare(rows[0].children[0].Accessible.name, "One, First row")
            verify(!findChild(rows[0], "symbol").visible)
            verify(findChild(warning, "symbol").visible)
            verify(!findChild(rows[1], "detail").visible)
        }

        function test_theTabsAreChosenByTheirStoredRawValue() {
            compare(SettingsTab.all, ["general", "about"])
            compare(SettingsTab.storageKey, "settings.tab")
            compare(SettingsTab.fromRaw("about"), "about")
            compare(SettingsTab.fromRaw("x"), "")
            compare(SettingsTab.label("general"), "General")
            compare(SettingsTab.symbol("about"), "info.circle")
        }

        function test_theLoginSwitchTakesSpaceAndAsksTheSystem() {
            const toggle = findChild(general, "loginSwitch")
            toggle.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(recorded.calls, ["login on"])
            // The recording table reads the item as off whatever it was asked.
            verify(!toggle.checked)
        }
    }
}
