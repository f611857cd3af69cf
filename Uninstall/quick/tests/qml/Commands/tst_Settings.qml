import QtQuick
import QtTest
import TessaryUI
import Uninstall

// The settings window over the model: its hidden apps, the Apple switch, the stored tab and the own
// updates' row, clicked as a user clicks them.
Item {
    id: host

    width: 200
    height: 200

    Component {
        id: settingsComponent

        SettingsWindow {
            settings: scene.settings
            name: "Uninstall"
            visible: true
        }
    }

    TestCase {
        name: "Settings"
        when: windowShown

        property var shown: null

        function init() {
            scene.reset()
            scene.settings.tab = "general"
        }

        function cleanup() {
            shown = null
        }

        function open() {
            shown = createTemporaryObject(settingsComponent, host)
            verify(shown !== null)
            tryVerify(() => shown.visible && shown.height > 100)
            return shown
        }

        function named(name) {
            const found = findChild(shown.contentItem, name)
            verify(found !== null, "no item named " + name)
            return found
        }

        function click(item) {
            mouseClick(item, item.width / 2, item.height / 2)
        }

        // The hidden rows' names, in the order the section lays them out.
        function hiddenNames() {
            const rows = named("hiddenRows")
            const names = []
            for (let index = 0; index < rows.count; ++index)
                names.push(findChild(rows.itemAt(index), "hiddenName").text)
            return names
        }

        function test_noHiddenApps() {
            open()
            verify(named("noneHidden").visible)
            compare(hiddenNames(), [])
            verify(named("showApple").visible)
        }

        function test_rowsInIdentifierOrderTitledByTheApp() {
            scene.hide(["com.z.app", "com.a.app", "com.example.foo"])
            open()
            tryVerify(() => hiddenNames().length === 3)
            compare(hiddenNames(), ["com.a.app", "Foo Pro", "com.z.app"])
            verify(!named("noneHidden").visible)
        }

        function test_showBringsTheAppBack() {
            scene.hide(["com.z.app", "com.example.foo", "com.a.app"])
            open()
            tryVerify(() => hiddenNames().length === 3)
            verify(scene.shown().indexOf("Foo") < 0)
            click(findChild(named("hidden com.example.foo"), "showHidden"))
            tryVerify(() => hiddenNames().length === 2)
            compare(hiddenNames(), ["com.a.app", "com.z.app"])
            verify(scene.shown().indexOf("Foo") >= 0)
            compare(scene.storedHidden(), ["com.a.app", "com.z.app"])
        }

        function test_appleSwitchIsTheListsSetting() {
            open()
            const toggle = named("showApple")
            verify(!toggle.isOn)
            click(toggle)
            tryVerify(() => scene.showApple())
            verify(scene.shown().indexOf("Safari") >= 0)
            tryVerify(() => toggle.isOn)
            // Turned off elsewhere, it shows off here.
            scene.setShowApple(false)
            tryVerify(() => !toggle.isOn)
        }

        function test_theChosenTabIsKept() {
            open()
            verify(named("generalTab").visible)
            click(named("chip1"))
            tryVerify(() => findChild(shown.contentItem, "aboutTab") !== null)
            compare(scene.storedTab(), "about")
            compare(scene.tabOnReopen(), "about")
            click(named("chip0"))
            tryVerify(() => findChild(shown.contentItem, "generalTab") !== null)
            compare(scene.tabOnReopen(), "general")
        }

        function test_updatesNotSetUp() {
            open()
            compare(findChild(named("updatesRow"), "detail").text, "Updates aren't set up in this build yet.")
            verify(!named("checkForUpdates").visible)
        }
    }
}
