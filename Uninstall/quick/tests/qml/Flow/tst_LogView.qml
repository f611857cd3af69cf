import QtQuick
import QtTest
import TessaryUI
import Uninstall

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
        name: "LogView"
        when: windowShown

        function init() {
            verify(scene.returnTaken())
            scene.pretendMove("", [], 0, 0)
            scene.reset()
        }

        // The card made for the put back's result, which replaces any card of the move's.
        function putBackCard(screen) {
            tryVerify(function() {
                const card = findChild(screen, "doneCard")
                return scene.window.resultScreen.isPutBack && card !== null
                       && card.modelData === scene.window.resultScreen.identity
            })
            return findChild(screen, "doneCard")
        }

        function picture(view, name) {
            if (scene.pictures === "")
                return
            waitForRendering(view)
            grabImage(view).save(scene.pictures + "/" + name + ".png")
        }

        function test_emptyLog() {
            const view = createTemporaryObject(viewComponent, host)
            scene.window.chooseArea("log")
            tryCompare(findChild(view, "logView"), "visible", true)
            const empty = findChild(view, "logEmpty")
            tryCompare(empty, "visible", true)
            compare(empty.title, "Nothing removed yet.")
            compare(empty.line, "Each removal shows here, with Put Back.")
        }

        // While the journal kept from earlier starts is still being read, the log says so, in its pane and
        // its header, rather than that nothing was removed.
        function test_readingTheJournal() {
            const view = createTemporaryObject(viewComponent, host)
            scene.pretendReading(true)
            scene.window.chooseArea("log")
            tryCompare(findChild(view, "logView"), "visible", true)
            tryCompare(findChild(view, "logReading"), "visible", true)
            compare(findChild(view, "logEmpty").visible, false)
            tryCompare(findChild(view, "countLine"), "text", "Reading the removal log")
            tryCompare(findChild(findChild(view, "flowBar"), "line"), "text", "Reading the removal log")
            picture(view, "log-reading-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "log-reading-dark")
            view.Environment.appearance = "aqua"
            scene.pretendReading(false)
            tryCompare(findChild(view, "logEmpty"), "visible", true)
            compare(findChild(view, "logReading").visible, false)
            tryCompare(findChild(view, "countLine"), "text", "0 removals kept")
            tryCompare(findChild(findChild(view, "flowBar"), "line"), "text", "0 removals kept")
        }

        function test_rowsOpenStayOpenAndPutBack() {
            const view = createTemporaryObject(viewComponent, host)
            // Three runs: moved and put back twice, then moved again.
            for (let round = 0; round < 2; ++round) {
                verify(scene.uninstallFoo())
                scene.window.chooseArea("log")
                tryVerify(function() {
                    const row = findChild(view, "logRow0")
                    return row !== null && findChild(row, "putBack").visible
                })
                mouseClick(findChild(findChild(view, "logRow0"), "putBack"))
                verify(scene.settle())
                // How many came back is told over the log, though the apps area holds the move's result.
                tryVerify(function() { return findChild(view, "messageAlert").visible })
                compare(findChild(view, "messageTitle").text, "Put back 4 items where they were.")
                keyClick(Qt.Key_Return)
                tryVerify(function() { return !findChild(view, "messageAlert").visible })
                tryVerify(function() { return findChild(findChild(view, "logRow0"), "alreadyPutBack").visible })
                scene.window.chooseArea("apps")
            }
            scene.window.chooseArea("log")
            tryVerify(function() { return findChild(view, "logRow1") !== null })
            mouseClick(findChild(findChild(view, "logRow0"), "disclosure"))
            tryVerify(function() { return findChild(findChild(view, "logRow0"), "details").visible })

            // A new run arrives on top, closed; the row that was open stays open.
            scene.window.chooseArea("apps")
            tryCompare(findChild(view, "logView"), "visible", false)
            scene.window.chooseArea("log")
            tryCompare(findChild(view, "logView"), "visible", true)
            compare(findChild(findChild(view, "logRow0"), "details").visible, false,
                    "rows are closed again when the log is shown anew")
            // The log shown anew is laid out before it takes the click.
            waitForRendering(view)
            mouseClick(findChild(findChild(view, "logRow0"), "disclosure"))
            verify(scene.uninstallFoo())
            scene.window.chooseArea("log")
            tryVerify(function() { return findChild(view, "logRow2") !== null })
            const newest = findChild(view, "logRow0")
            compare(findChild(newest, "details").visible, false)
            compare(findChild(findChild(view, "logRow1"), "details").visible, true)
            const trailing = findChild(newest, "putBack")
            verify(trailing.visible && trailing.enabled)
            compare(findChild(newest, "title").text, "\u2068Foo\u2069")

            picture(view, "log-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "log-dark")

            // While a move runs every Put Back is off.
            scene.pretendMove("apps", ["Bar"], 0, 1)
            tryVerify(function() { return !findChild(findChild(view, "logRow0"), "putBack").enabled })
            scene.pretendMove("", [], 0, 0)
            tryVerify(function() { return findChild(findChild(view, "logRow0"), "putBack").enabled })

            mouseClick(findChild(findChild(view, "logRow0"), "putBack"))
            verify(scene.settle())
            verify(scene.fooInPlace())
            compare(scene.trashCount(), 0)
            tryVerify(function() { return findChild(view, "messageAlert").visible })
            keyClick(Qt.Key_Return)
            tryVerify(function() { return !findChild(view, "messageAlert").visible })
        }

        // A put back from the log that leaves an item in the Trash shows, in the log's place, how many came
        // back and what stayed and why; the log's list is not drawn under it, and Done brings the list back.
        function test_aPutBackThatLeavesItemsInTheTrashShowsThemInTheLogsPlace() {
            const view = createTemporaryObject(viewComponent, host)
            verify(scene.uninstallFoo())
            const screen = findChild(view, "resultScreen")
            tryCompare(screen, "visible", true)
            keyClick(Qt.Key_Return)
            tryCompare(screen, "visible", false)
            scene.window.chooseArea("log")
            const log = findChild(view, "logView")
            tryCompare(log, "visible", true)
            tryVerify(function() { return findChild(view, "logRow0") !== null })
            verify(scene.takeFromTrash("com.example.foo.plist"))
            waitForRendering(view)

            mouseClick(findChild(findChild(view, "logRow0"), "putBack"))
            verify(scene.settle())
            tryCompare(screen, "visible", true)
            compare(log.visible, false, "the list is not drawn under the result")
            const card = putBackCard(screen)
            tryCompare(findChild(card, "line"), "text", "Put back 3 items where they were.")
            tryCompare(findChild(card, "number"), "text", "3 items back")
            verify(scene.lastRunPutBack())
            picture(view, "log-putback-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "log-putback-dark")
            view.Environment.appearance = "aqua"

            // The result stands in the log already: its way to the log is the way back to the list.
            mouseClick(findChild(screen, "showInLog"))
            tryCompare(screen, "visible", false)
            tryCompare(log, "visible", true)
            compare(scene.window.area, "log")
            verify(scene.returnTaken())
        }

        // The log reached from the move's result without Done, that result still held by the apps area: a
        // put back from the log that leaves an item in the Trash shows how many came back and what stayed
        // in the log's place, not in the area left behind, which no longer holds a result of the run.
        function test_aPutBackFromTheLogReachedFromTheResultShowsItsResultInTheLog() {
            const view = createTemporaryObject(viewComponent, host)
            verify(scene.uninstallFoo())
            const screen = findChild(view, "resultScreen")
            tryCompare(screen, "visible", true)
            mouseClick(findChild(screen, "showInLog"))
            tryCompare(scene.window, "area", "log")
            const log = findChild(view, "logView")
            tryCompare(log, "visible", true)
            compare(screen.visible, false)
            tryVerify(function() { return findChild(view, "logRow0") !== null })
            verify(scene.takeFromTrash("com.example.foo.plist"))
            waitForRendering(view)

            mouseClick(findChild(findChild(view, "logRow0"), "putBack"))
            verify(scene.settle())
            tryCompare(screen, "visible", true)
            compare(scene.window.area, "log")
            compare(log.visible, false, "the list is not drawn under the result")
            const card = putBackCard(screen)
            tryCompare(findChild(card, "line"), "text", "Put back 3 items where they were.")
            tryCompare(findChild(card, "number"), "text", "3 items back")
            tryCompare(findChild(card, "skippedRows"), "count", 1)
            verify(scene.lastRunPutBack())
            picture(view, "log-putback-from-result-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "log-putback-from-result-dark")
            view.Environment.appearance = "aqua"

            // Done brings the log's list back, the run put back; the apps area shows its list.
            keyClick(Qt.Key_Return)
            tryCompare(screen, "visible", false)
            tryCompare(log, "visible", true)
            tryVerify(function() { return findChild(findChild(view, "logRow0"), "alreadyPutBack").visible })
            scene.window.chooseArea("apps")
            tryCompare(log, "visible", false)
            compare(screen.visible, false)
            verify(scene.returnTaken())
        }
    }
}
