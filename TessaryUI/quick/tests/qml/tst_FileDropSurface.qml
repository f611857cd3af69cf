import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 500
    height: 400

    property var taken: []

    FileDrop {
        id: drop
        accepts: url => url.endsWith(".app")
        onTake: urls => page.taken = page.taken.concat([urls])
    }

    FileDropSurface {
        id: surface
        anchors.fill: parent
        drop: drop
        symbol: "tray"
        title: "Drop apps here"
        line: "Drag an app from Finder."
        refusal: "Only apps can be dropped here."
    }

    TestCase {
        name: "FileDropSurface"
        when: windowShown

        function init() {
            page.taken = []
            drop.refused = false
            drop.targeted = false
        }

        function test_theAcceptedFilesAreTakenOnceAfterTheDropIsAnswered() {
            drop.dropped(["file:///Applications/a.app", "file:///tmp/b.txt", "file:///Applications/c.app"])
            compare(page.taken.length, 0, "read only after the drop is answered")
            tryCompare(page, "taken", [["file:///Applications/a.app", "file:///Applications/c.app"]])
            verify(!drop.refused)
        }

        function test_aRefusedDropShowsTheRefusalUntilTheNextDrop() {
            const message = findChild(surface, "message")
            compare(message.line, "Drag an app from Finder.")
            drop.dropped(["file:///tmp/b.txt"])
            tryCompare(drop, "refused", true)
            compare(message.line, "Only apps can be dropped here.")
            drop.dropped([])
            tryCompare(drop, "refused", false)
            compare(page.taken, [])
            compare(message.line, "Drag an app from Finder.")
        }

        function test_aWebLinkNeverReachesTheOwner() {
            drop.dropped(["https://example.com/x.app"])
            tryCompare(drop, "refused", true)
            compare(page.taken, [])
        }

        function test_theFrameLightsUpWhileADragHovers() {
            const frame = findChild(surface, "frame")
            compare(frame.lineWidth, 1.5)
            compare(frame.fill.a, 0)
            drop.targeted = true
            compare(frame.lineWidth, 2)
            compare(frame.color, surface.Environment.accentTop)
            fuzzyCompare(frame.fill.a, surface.Environment.accentTop.a * 0.08, 0.01)
            compare(findChild(surface, "dropArea").keys, ["text/uri-list"])
        }
    }
}
