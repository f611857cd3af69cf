import QtQuick
import QtTest
import TessaryUI
import Uninstall

// The extensions area in the main window over a Mac with extensions in Chrome, Brave and Firefox: its
// order, its rows' clicks, the sync note once the plan is built, and the note on browsers left open.
Item {
    id: host

    width: 1080
    height: 720

    Component {
        id: viewComponent

        MainView {
            anchors.fill: parent
            window: scene.window
        }
    }

    TestCase {
        name: "ExtensionsView"
        when: windowShown

        function init() {
            scene.pretendWorking(false)
            verify(scene.reset())
        }

        function picture(view, name) {
            if (scene.pictures === "")
                return
            // Only for the picture: the boxes, tiles and numbers end their motion first.
            wait(600)
            waitForRendering(view)
            grabImage(view).save(scene.pictures + "/" + name + ".png")
        }

        function shown() {
            const view = createTemporaryObject(viewComponent, host)
            scene.window.chooseArea("extensions")
            tryCompare(findChild(view, "extensionsView"), "visible", true)
            tryCompare(findChild(view, "extensionsList"), "visible", true)
            tryCompare(scene.window.extensions, "count", 4)
            waitForRendering(view)
            return view
        }

        function test_rowsInOrderWithTheirProfiles() {
            const view = shown()
            const names = []
            for (let at = 0; at < 4; ++at)
                names.push(findChild(view, "extension" + at).name)
            compare(names, ["Page Reader", "Shield Notes", "tabs@example.com", "Translate Helper"])
            compare(findChild(view, "extension0").profiles, "In 3 Chrome profiles")
            compare(findChild(view, "extension1").profiles, "In 1 Brave profile")
            compare(findChild(view, "extension1").browser, "Brave")
        }

        function test_aClickTicksAndTheSyncNoteFollowsThePlan() {
            const view = shown()
            const row = findChild(view, "extension1")
            const sync = findChild(view, "syncNote")
            verify(!sync.visible)
            mouseClick(row)
            tryCompare(row, "ticked", true)
            tryCompare(sync, "visible", true)
            compare(sync.text, "Quit Brave first. If you sign in to Brave with sync on, it may install the extension "
                    + "again. Remove it in Brave too to stop that.")
            compare(scene.window.flowBar.action, "Remove 1 Extension")
            picture(view, "extensions-full-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "extensions-full-dark")
            view.Environment.appearance = "aqua"
            // The box toggles as the row does; unticking the last removes the plan and the note.
            mouseClick(findChild(row, "box"))
            tryCompare(row, "ticked", false)
            tryCompare(sync, "visible", false)
        }

        function test_stillOpenNoteAndEscape() {
            const view = shown()
            scene.leaveOpen(["Chrome", "Brave"])
            const note = findChild(view, "stillOpenNote")
            tryCompare(note, "visible", true)
            compare(note.text, "\u2068Chrome\u2069 and \u2068Brave\u2069 are still open. They may be asking you to save.")
            verify(findChild(view, "extensionRows").activeFocus)
            waitForRendering(view)
            keyClick(Qt.Key_Escape)
            tryCompare(note, "visible", false)
            compare(scene.stuckCount(), 0)
            scene.leaveOpen(["Chrome"])
            tryCompare(note, "visible", true)
            compare(note.text, "\u2068Chrome\u2069 is still open. It may be asking you to save.")
            // The note shown anew takes the click once the list below has moved down out of its way.
            const rows = findChild(view, "extensionRows")
            tryVerify(() => rows.y >= note.y + note.height)
            mouseClick(findChild(note, "stillOpenCancel"))
            tryCompare(note, "visible", false)
        }

        function test_removeTickedExtensionIntoTheTrash() {
            const view = shown()
            mouseClick(findChild(view, "extension3"))
            tryCompare(scene.window.flowBar, "actionEnabled", true)
            // Ticks stay live while the removal runs; the removal takes what it started with.
            scene.window.flowBar.run()
            tryVerify(() => scene.removingExtensions() || scene.trashed().length > 0)
            mouseClick(findChild(view, "extension1"))
            verify(scene.settle())
            tryCompare(findChild(view, "resultScreen"), "visible", true)
            verify(!findChild(view, "extensionsView").visible)
            compare(scene.trashed(), [Array(33).join("a")])
            picture(view, "extensions-after-removal-light")
        }

        function test_nothingFound() {
            const view = createTemporaryObject(viewComponent, host)
            scene.window.chooseArea("extensions")
            tryCompare(findChild(view, "extensionsView"), "visible", true)
            scene.forgetExtensions()
            const none = findChild(view, "extensionsNone")
            tryCompare(none, "visible", true)
            compare(none.title, "No browser extensions found.")
            compare(none.line, "")
            picture(view, "extensions-empty-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "extensions-empty-dark")
            view.Environment.appearance = "aqua"
        }
    }
}
