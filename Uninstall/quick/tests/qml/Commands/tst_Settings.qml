import QtQuick
import QtTest
import TessaryUI
import Uninstall

// The settings window over the model: the kit's General tab with the hidden apps, the Apple switch
// and the Trash watch as its own sections, the stored tab, the own updates' row and the About tab,
// clicked as a user clicks them.
Item {
    id: host

    width: 200
    height: 200

    Component {
        id: settingsComponent

        SettingsWindow {
            settings: scene.settings
            trashWatch: scene.trashWatch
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
                names.push(rows.itemAt(index).label)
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
            verify(!toggle.checked)
            click(toggle)
            tryVerify(() => scene.showApple())
            verify(scene.shown().indexOf("Safari") >= 0)
            tryVerify(() => toggle.checked)
            // Turned off elsewhere, it shows off here.
            scene.setShowApple(false)
            tryVerify(() => !toggle.checked)
        }

        // The kit's General tab: the application's sections first, the hidden apps then the Trash watch,
        // then the Updates row; no open-at-login switch of the application's own.
        function test_theGeneralTabHoldsTheOwnSectionsBeforeTheUpdatesRow() {
            open()
            const general = named("generalTab")
            const hidden = named("hiddenApps")
            const watch = named("trashWatch")
            const updates = named("updatesSection")
            const top = (item) => item.mapToItem(general, 0, 0).y
            verify(top(hidden) < top(watch))
            verify(top(watch) < top(updates))
            verify(!named("loginSection").visible)
            compare(findChild(hidden, "title").text, "Hidden apps")
            compare(findChild(watch, "title").text, "Apps dragged to the Trash")

            const toggle = named("trashWatchSwitch")
            verify(toggle.enabled)
            verify(!toggle.checked)
            click(toggle)
            verify(scene.watching)
            tryVerify(() => toggle.checked)
        }

        // The form's switches and buttons are the kit's, as in the main window, and a button that cannot
        // be pressed looks it.
        function test_theFormDrawsTheKitsControls_data() {
            return [{ tag: "light", appearance: "aqua" }, { tag: "dark", appearance: "darkAqua" }]
        }

        function test_theFormDrawsTheKitsControls(data) {
            open()
            shown.contentItem.Environment.appearance = data.appearance
            for (const name of ["showApple", "trashWatchSwitch"])
                verify(findChild(named(name), "track") !== null, name + " is the kit's glow switch")
            scene.hide(["com.example.foo"])
            tryVerify(() => findChild(shown.contentItem, "showHidden") !== null)
            const show = named("showHidden")
            verify(show.prominent !== undefined, "Show is the kit's pill button")
            const check = named("checkForUpdates")
            verify(check.prominent !== undefined, "Check for Updates is the kit's pill button")
            verify(!check.enabled)
            tryVerify(() => check.opacity <= 0.5, 5000, "a disabled button looks disabled")
            scene.setUpdates(true, true)
            tryVerify(() => check.enabled)
            tryCompare(check, "opacity", 1)
        }

        function test_closeKeysCloseTheWindow_data() {
            return [
                { tag: "Control-W", key: Qt.Key_W, modifiers: Qt.ControlModifier },
                { tag: "Escape", key: Qt.Key_Escape, modifiers: Qt.NoModifier },
            ]
        }

        function test_closeKeysCloseTheWindow(data) {
            open()
            // Under a display server the focus events of the windows shown before may still be on their
            // way: the window has the keys once it has kept them a moment after it asked for them.
            tryVerify(() => {
                shown.requestActivate()
                wait(100)
                return shown.active
            }, 10000, "the settings window has the keys")
            scene.pressKey(shown, data.key, data.modifiers)
            tryVerify(() => !shown.visible, 5000, data.tag + " closes the window")
        }

        function test_theChosenTabIsKept() {
            open()
            verify(named("generalTab").visible)
            click(named("tab about"))
            tryVerify(() => findChild(shown.contentItem, "aboutTab") !== null)
            compare(scene.storedTab(), "about")
            compare(scene.tabOnReopen(), "about")
            compare(named("aboutLine").text, "Moves an app and the files it left to the Trash, after you've seen the list.")
            click(named("tab general"))
            tryVerify(() => findChild(shown.contentItem, "generalTab") !== null)
            compare(scene.tabOnReopen(), "general")
        }

        function test_theUpdatesRowFollowsTheUpdater() {
            open()
            const row = findChild(named("updatesSection"), "detail")
            const check = named("checkForUpdates")
            compare(row.text, "Updates aren't set up in this build yet.")
            verify(check.visible)
            verify(!check.enabled)
            click(check)
            compare(scene.checks(), 0)

            scene.setUpdates(true, true)
            tryCompare(row, "text", "Checks once a day and asks before installing.")
            verify(check.enabled)
            click(check)
            compare(scene.checks(), 1)
        }
    }
}
