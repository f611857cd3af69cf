import QtQuick
import QtTest
import TessaryUI
import Uninstall

Item {
    id: page
    width: 200
    height: 200

    Component {
        id: windowMaker
        PreviewWindow {}
    }

    TestCase {
        name: "Preview"
        when: windowShown

        function test_aSecondShowSwitchesTheWindowAndAPipeShowsItsName() {
            const preview = createTemporaryObject(windowMaker, page)
            scene.summary.quickLook(scene.files + "/notes.txt")
            tryCompare(preview, "visible", true)
            tryCompare(QuickLookPanel, "shows", "text")
            compare(QuickLookPanel.name, "notes.txt")
            compare(QuickLookPanel.text, "First line\nSecond line\n")
            compare(findChild(preview.contentItem, "previewSize").text, "23 bytes")

            scene.summary.quickLook(scene.files)
            tryCompare(QuickLookPanel, "shows", "folder")
            compare(QuickLookPanel.entries, ["notes.txt", "pipe"])
            compare(findChild(preview.contentItem, "previewSize").text, "2 items")
            verify(preview.visible, "the open window switches to the new item")

            scene.summary.quickLook(scene.files + "/pipe")
            tryCompare(QuickLookPanel, "shows", "nameOnly")
            compare(QuickLookPanel.name, "pipe")
            compare(findChild(preview.contentItem, "previewSize").visible, false)

            preview.close()
            tryCompare(QuickLookPanel, "shown", false)
        }
    }
}
