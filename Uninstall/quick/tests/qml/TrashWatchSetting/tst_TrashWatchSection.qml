import QtQuick
import QtTest
import TessaryUI
import Uninstall

Item {
    id: host

    width: 520
    height: 260

    Component {
        id: sectionComponent

        Backdrop {
            anchors.fill: parent

            TrashWatchSection {
                x: 20
                y: 20
                width: parent.width - 40
                section: scene.section
            }
        }
    }

    TestCase {
        name: "TrashWatchSection"
        when: windowShown

        function picture(view, name) {
            if (scene.pictures === "")
                return
            waitForRendering(view)
            grabImage(view).save(scene.pictures + "/" + name + ".png")
        }

        function test_withoutAccessAnOffSwitchIsLocked() {
            scene.reset(false, false)
            const view = createTemporaryObject(sectionComponent, host)
            const row = findChild(view, "trashWatchRow")
            const toggle = findChild(view, "trashWatchSwitch")
            compare(toggle.enabled, false)
            compare(row.detail, "Needs Full Disk Access: macOS lets only apps with it look in the Trash.")
            mouseClick(row)
            mouseClick(toggle)
            compare(scene.changes, 0)
            compare(toggle.checked, false)
            picture(view, "trashwatch-locked-light")
        }

        function test_withoutAccessAWatcherThatIsOnCanBeTurnedOff() {
            scene.reset(false, true)
            const view = createTemporaryObject(sectionComponent, host)
            const toggle = findChild(view, "trashWatchSwitch")
            compare(toggle.enabled, true)
            compare(toggle.checked, true)
            mouseClick(toggle)
            compare(scene.changes, 1)
            compare(scene.entry, false)
            tryCompare(toggle, "checked", false)
            tryCompare(toggle, "enabled", false)
        }

        function test_aRefusalShowsUntilAChangeSucceeds() {
            scene.reset(true, false)
            const view = createTemporaryObject(sectionComponent, host)
            const row = findChild(view, "trashWatchRow")
            const toggle = findChild(view, "trashWatchSwitch")
            const error = findChild(view, "trashWatchError")
            compare(row.detail.indexOf("A small background app starts at login"), 0)
            compare(error.visible, false)
            scene.refuse("The login item could not be written: <b>disk</b> full")
            mouseClick(toggle)
            compare(scene.changes, 1)
            tryCompare(error, "visible", true)
            compare(error.detail, "The login item could not be written: <b>disk</b> full")
            compare(findChild(error, "detail").textFormat, Text.PlainText)
            compare(toggle.checked, false, "the switch shows what the desktop reports")
            picture(view, "trashwatch-error-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "trashwatch-error-dark")

            scene.refuse("")
            mouseClick(toggle)
            tryCompare(toggle, "checked", true)
            compare(error.visible, false)
            view.Environment.appearance = "aqua"
            picture(view, "trashwatch-on-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "trashwatch-on-dark")
        }
    }
}
