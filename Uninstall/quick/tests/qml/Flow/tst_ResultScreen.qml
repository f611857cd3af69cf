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
        name: "ResultScreen"
        when: windowShown

        function init() {
            scene.reset()
        }

        function picture(view, name) {
            if (scene.pictures === "")
                return
            // The counter rolls for 0.6 s.
            wait(1000)
            waitForRendering(view)
            grabImage(view).save(scene.pictures + "/" + name + ".png")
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

            mouseClick(findChild(card, "putBack"))
            verify(scene.settle())
            tryVerify(function() {
                const card = findChild(screen, "doneCard")
                return card !== null && findChild(card, "line").text === "Put back 4 items where they were."
            })
            const back = findChild(screen, "doneCard")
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
            // Leave the Mac as it was.
            mouseClick(findChild(findChild(screen, "doneCard"), "putBack"))
            verify(scene.settle())
            verify(scene.fooInPlace())
        }
    }
}
