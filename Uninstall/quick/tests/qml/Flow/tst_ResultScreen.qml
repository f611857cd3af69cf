import QtQuick
import QtTest
import TessaryUI
import Uninstall
import UninstallTests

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

    // The screen on its own, without the main window around it that also hands the keys on.
    Component {
        id: screenComponent

        ResultScreen {
            anchors.fill: parent
            screen: scene.window.resultScreen
        }
    }

    TestCase {
        name: "ResultScreen"
        when: windowShown

        function init() {
            scene.reset()
        }

        function picture(view, name) {
            if (scene.pictures === "")
                return
            // The counter rolls for 0.6 s. The window's whole content: the questions lie over it.
            wait(1000)
            const content = view.Window.window.contentItem
            waitForRendering(content)
            grabImage(content).save(scene.pictures + "/" + name + ".png")
        }

        function test_aMoveEndsOnItsResultWithPutBack() {
            const view = createTemporaryObject(viewComponent, host)
            verify(scene.uninstallFoo())
            const screen = findChild(view, "resultScreen")
            tryCompare(screen, "visible", true)
            verify(!findChild(view, "flowBar").visible, "no bar under a result")
            tryVerify(function() { return findChild(screen, "doneCard") !== null })
            const card = findChild(screen, "doneCard")
            // The line says nothing is left once the sweep after the move has looked.
            tryCompare(findChild(card, "line"), "text",
                       "Foo and 3 of its files are in the Trash.\nNothing of Foo is left.")
            // The counter ends on the run's size on the disk.
            tryVerify(function() { return /^[1-9][0-9]* KB$/.test(findChild(card, "number").text) })
            verify(findChild(screen, "privacyRow").visible)
            verify(!findChild(screen, "tryAgain").visible)
            picture(view, "result-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "result-dark")

            mouseClick(findChild(screen, "privacyButton"))
            compare(scene.opened(), ["x-apple.systempreferences:com.apple.preference.security?Privacy"])

            // Put Back is offered once the sweep after the move is done, which refuses it meanwhile.
            tryCompare(findChild(card, "wayBack"), "opacity", 1)
            mouseClick(findChild(card, "putBack"))
            verify(scene.settle())
            // The put back's card, made anew: the move's card reads the put back's line as it goes.
            tryVerify(function() {
                const shown = findChild(screen, "doneCard")
                return scene.window.resultScreen.isPutBack && shown !== null
                       && shown.modelData === scene.window.resultScreen.identity
            })
            const back = findChild(screen, "doneCard")
            compare(findChild(back, "line").text, "Put back 4 items where they were.")
            tryCompare(findChild(back, "number"), "text", "4 items back")
            compare(findChild(back, "wayBack").opacity, 0, "no Put Back after a put back")
            verify(!findChild(screen, "privacyRow").visible)
            verify(scene.fooInPlace())
            compare(scene.trashCount(), 0)

            // Return is Done: the apps area comes back with its bar.
            keyClick(Qt.Key_Return)
            tryCompare(screen, "visible", false)
            verify(findChild(view, "flowBar").visible)
        }

        // A card made anew while the card it replaces holds the keys takes them: after a put back asked
        // from the keyboard, Space presses the new card's Done.
        function test_aCardMadeAnewTakesTheKeysOfTheOneItReplaces() {
            const screen = createTemporaryObject(screenComponent, host)
            verify(scene.uninstallFoo())
            tryVerify(function() {
                const card = findChild(screen, "doneCard")
                return card !== null && findChild(card, "wayBack").opacity === 1
            })
            const moved = findChild(screen, "doneCard")
            screen.takeKeys()
            verify(moved.holdsKeys)
            // From Done back to the card's Put Back, which Space presses.
            keyClick(Qt.Key_Backtab)
            tryVerify(function() { return findChild(moved, "putBack").activeFocus })
            keyClick(Qt.Key_Space)
            verify(scene.settle())
            tryVerify(function() {
                const card = findChild(screen, "doneCard")
                return scene.window.resultScreen.isPutBack && card !== null
                       && card.modelData === scene.window.resultScreen.identity
            })
            const back = findChild(screen, "doneCard")
            tryVerify(function() { return back.holdsKeys })
            keyClick(Qt.Key_Space)
            tryCompare(scene.window.resultScreen, "shown", false)
            verify(scene.fooInPlace())
        }

        function test_aResultArrivingUnderTheQuitQuestion() {
            const view = createTemporaryObject(viewComponent, host)
            const question = findChild(view, "quitQuestion")
            const screen = findChild(view, "resultScreen")
            // Over a move in the apps area, the question counts what still moves.
            scene.pretendMove("apps", ["Foo"], 1, 3004)
            verify(scene.askToQuit())
            tryCompare(question, "visible", true)
            picture(view, "quit-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "quit-dark")
            view.Environment.appearance = "aqua"
            keyClick(Qt.Key_Escape)
            tryCompare(question, "visible", false)
            scene.pretendMove("", [], 0, 0)

            verify(scene.startUninstallFoo())
            verify(scene.askToQuit())
            // The move ends under the question: the question goes, and the result stays to be read.
            verify(scene.settle())
            tryCompare(screen, "visible", true)
            tryCompare(question, "visible", false)
            verify(!scene.window.askingToQuit)

            // Over a result, a shown question takes Return and Escape before the result's Done does.
            scene.pretendMove("apps", ["Foo"], 1, 3004)
            verify(scene.askToQuit())
            tryCompare(question, "visible", true)
            keyClick(Qt.Key_Return)
            tryCompare(question, "visible", false)
            verify(screen.visible, "Return answered the question, not the result")
            verify(scene.askToQuit())
            tryCompare(question, "visible", true)
            keyClick(Qt.Key_Escape)
            tryCompare(question, "visible", false)
            verify(screen.visible, "Escape answered the question, not the result")
            scene.pretendMove("", [], 0, 0)

            keyClick(Qt.Key_Return)
            tryCompare(screen, "visible", false)
        }

        function test_aMoveThatMovedNothingSaysWhyWithoutTheCheck() {
            const view = createTemporaryObject(viewComponent, host)
            scene.showNothingMoved(3)
            const screen = findChild(view, "resultScreen")
            tryCompare(screen, "visible", true)
            tryVerify(function() { return findChild(screen, "doneCard") !== null })
            const card = findChild(screen, "doneCard")
            compare(findChild(card, "line").text,
                    "Nothing went to the Trash. You stopped the move before it got here.")
            verify(!findChild(card, "checkMark").visible, "no check of success when nothing moved")
            compare(findChild(card, "wayBack").opacity, 0, "nothing to put back")
            picture(view, "result-nothing-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "result-nothing-dark")
        }

        function test_thousandsOfSkipsScrollInsideThePane() {
            const view = createTemporaryObject(viewComponent, host)
            scene.showNothingMoved(3000)
            const screen = findChild(view, "resultScreen")
            tryCompare(screen, "visible", true)
            tryVerify(function() { return findChild(screen, "doneCard") !== null })
            const card = findChild(screen, "doneCard")
            const rows = findChild(card, "skippedRows")
            compare(rows.count, 3000)
            compare(findChild(card, "skippedHeader").text, "Skipped: 3000")
            // Only the rows in view are made.
            verify(rows.contentItem.children.length < 100, rows.contentItem.children.length + " rows made")
            // The card, its list and its Done lie within the pane.
            for (const name of ["skippedList", "nextButton", "number"]) {
                const item = findChild(card, name)
                const top = item.mapToItem(screen, 0, 0).y
                verify(top >= 0 && top + item.height <= screen.height,
                       name + " runs out of the pane: " + top + " + " + item.height + " > " + screen.height)
            }
            // The list scrolls to its last row.
            verify(rows.interactive)
            rows.positionViewAtEnd()
            tryVerify(function() { return rows.atYEnd })
            picture(view, "result-skips-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "result-skips-dark")
            // Done tears the card down with its rows, and makes none on the way: a row made for a list that is
            // going has nowhere to live.
            scene.catchMessages()
            keyClick(Qt.Key_Return)
            tryCompare(screen, "visible", false)
            wait(50)
            const said = scene.caught().filter((text) => text.includes("incubation") || text.includes("delegate"))
            compare(said.length, 0, said.join("; "))
        }

        // What stayed is counted once: the skipped items under the card's own heading with why the move
        // left them, and the section of what stays holds the rest, here the one file never ticked.
        function test_eachItemThatStayedIsCountedUnderOneHeading() {
            const view = createTemporaryObject(viewComponent, host)
            scene.showSkippedAndStayed(4, 1)
            const screen = findChild(view, "resultScreen")
            tryCompare(screen, "visible", true)
            tryVerify(function() { return findChild(screen, "doneCard") !== null })
            const card = findChild(screen, "doneCard")
            compare(findChild(card, "skippedHeader").text, "Skipped: 4")
            const disclosure = findChild(screen, "stayedDisclosure")
            compare(disclosure.title, "What stays (1)")
            mouseClick(disclosure)
            const rows = findChild(screen, "stayedRows")
            tryCompare(rows, "count", 1)
            tryVerify(function() { return rows.itemAtIndex(0) !== null })
            compare(rows.itemAtIndex(0).text, "unticked-0: Not ticked")
            picture(view, "result-skipped-and-stays-light")
            view.Environment.appearance = "darkAqua"
            picture(view, "result-skipped-and-stays-dark")
            // A screen reader's Press closes the list as a click does, and not while the chevron is disabled.
            disclosure.enabled = false
            verify(ScreenReader.press(disclosure))
            verify(rows.visible)
            disclosure.enabled = true
            verify(ScreenReader.press(disclosure))
            verify(!rows.visible)
            // A screen reader's Press takes the way to the log as a click does.
            verify(ScreenReader.press(findChild(screen, "showInLog")))
            tryCompare(scene.window, "area", "log")
        }

        function test_theWayToTheLog() {
            const view = createTemporaryObject(viewComponent, host)
            verify(scene.uninstallFoo())
            const screen = findChild(view, "resultScreen")
            tryCompare(screen, "visible", true)
            mouseClick(findChild(screen, "showInLog"))
            tryCompare(scene.window, "area", "log")
            verify(!screen.visible)
            tryCompare(findChild(view, "logView"), "visible", true)
            scene.window.chooseArea("apps")
            tryCompare(screen, "visible", true)
            // Leave the Mac as it was, once the card made anew offers Put Back.
            tryVerify(function() {
                const card = findChild(screen, "doneCard")
                return card !== null && findChild(card, "wayBack").opacity === 1
            })
            mouseClick(findChild(findChild(screen, "doneCard"), "putBack"))
            verify(scene.settle())
            verify(scene.fooInPlace())
        }
    }
}
