import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 640
    height: 700

    property bool notify: false
    property int flips: 0
    property var made: []

    SettingsShell {
        id: shell
        width: 600
        name: "Uninstall"
        tabs: ["general", "updates"]
        selection: "general"
        label: tab => tab === "general" ? "General" : "Updates"
        content: Component {
            SettingsCard {
                id: tabCard
                property var tab
                property int edits: 0
                objectName: "tabCard"
                title: tab
                Component.onCompleted: page.made = page.made.concat([tabCard])
                SettingsSwitch {
                    objectName: "notify"
                    title: "Notify"
                    detail: "When updates come"
                    isOn: page.notify
                    onToggled: on => { page.notify = on; page.flips += 1 }
                }
            }
        }
    }

    Item {
        id: outside
        y: 600
        width: 400
        height: 100
    }

    Component {
        id: keptMaker
        SettingsSwitch {
            property int asked: 0
            width: 400
            title: "Kept"
            isOn: false
            onToggled: asked += 1
        }
    }

    TestCase {
        name: "SettingsShell"
        when: windowShown

        function init() {
            page.notify = false
            page.flips = 0
            shell.selection = "general"
        }

        function currentCard() {
            return page.made[page.made.length - 1]
        }

        function test_contentInsideTheShellDrawsAsGlass() {
            verify(currentCard().Environment.settingsGlass)
            verify(!outside.Environment.settingsGlass)
            compare(currentCard().tab, "general")
            compare(findChild(shell, "name").text, "Uninstall")
            compare(findChild(shell, "tabs").title, "Uninstall")
        }

        function test_anotherTabMakesItsPageAnew() {
            const first = currentCard()
            shell.selection = "updates"
            const second = currentCard()
            verify(second !== first)
            compare(second.tab, "updates")
            compare(findChild(shell, "tabs").selection, "updates")
        }

        function test_aClickOnTheSwitchRowFlipsIt() {
            const row = findChild(currentCard(), "notify")
            const glow = findChild(row, "switch")
            compare(glow.width, 38)
            compare(glow.height, 22)
            mouseClick(row, 10, row.height / 2)
            compare(page.notify, true)
            compare(page.flips, 1)
            page.notify = false
            compare(glow.checked, false, "the owner's change reaches the switch")
            mouseClick(glow)
            compare(page.notify, true)
            compare(glow.Accessible.name, "Notify")
        }

        function test_aSwitchWhoseOwnerKeepsTheValueShowsThatValue() {
            const kept = createTemporaryObject(keptMaker, outside)
            verify(kept)
            mouseClick(kept, 10, kept.height / 2)
            compare(kept.asked, 1)
            compare(findChild(kept, "switch").checked, false)
        }

        function test_theShellIsAsTallAsItsContent() {
            verify(shell.height > 54 + 18)
            verify(shell.height < 600)
        }
    }
}
