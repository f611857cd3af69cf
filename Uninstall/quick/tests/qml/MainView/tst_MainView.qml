import QtQuick
import QtTest
import TessaryUI
import Uninstall

// The main window's alert, confirmation card, undo line and Full Disk Access sheet and banner, driven with
// real keys and clicks over a model of a small Mac.
Item {
    id: host

    width: 1080
    height: 720

    Component {
        id: viewComponent

        MainView {
            width: host.width
            height: host.height
            window: scene.window
            access: scene.access
        }
    }

    // A drag that proposes a move, as a folder on the same disk does.
    Item {
        id: dragSource

        width: 10
        height: 10
        Drag.keys: ["text/uri-list"]
        Drag.supportedActions: Qt.CopyAction | Qt.MoveAction
        Drag.proposedAction: Qt.MoveAction
        z: 10
    }

    TestCase {
        name: "MainView"
        when: windowShown

        property var view: null

        function show(granted, asked, seen) {
            // The view of an earlier scene goes before its model does.
            if (view !== null) {
                view.destroy()
                view = null
                wait(0)
            }
            scene.reset(granted, asked, seen)
            view = createTemporaryObject(viewComponent, host)
            verify(view !== null)
            verify(scene.waitForLoad())
            return view
        }

        function named(name) {
            const found = findChild(view, name)
            verify(found !== null, "no item named " + name)
            return found
        }

        function clickOn(item) {
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function cleanup() {
            view = null
        }

        function test_messageAlert_data() {
            return [
                { tag: "Done", key: -1 },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Escape", key: Qt.Key_Escape },
            ]
        }

        function test_messageAlert(data) {
            show(true, true, false)
            const alert = named("messageAlert")
            verify(!alert.visible)
            scene.say("That's not an app. Drop an app from Finder.")
            tryVerify(() => alert.visible)
            compare(named("messageTitle").text, "That's not an app. Drop an app from Finder.")
            if (data.key === -1)
                clickOn(named("messageDone"))
            else
                keyClick(data.key)
            tryVerify(() => !scene.hasMessage)
            tryVerify(() => !alert.visible)
        }

        function test_countLineRollsItsNumber() {
            show(true, true, false)
            const line = named("countLine")
            // The kit's rolling number, counting what its line counts.
            verify(findChild(line, "rolling") !== null, "the count line is no rolling number")
            tryVerify(() => /^[0-9]+ apps?$/.test(line.text), 5000, line.text)
            compare(line.value, parseInt(line.text))
            scene.window.chooseArea("log")
            tryCompare(line, "text", "0 removals kept")
            compare(line.value, 0)
        }

        function test_messageAlertTakesTheClicksBehindIt() {
            show(true, true, false)
            scene.say("Something happened.")
            tryVerify(() => named("messageAlert").visible)
            // A click on a tile behind the alert reaches no tile.
            const sidebar = named("areaSidebar")
            mouseClick(sidebar, sidebar.width / 2, 200)
            wait(50)
            compare(scene.window.area, "apps")
            verify(scene.hasMessage)
        }

        function test_confirmationCard() {
            show(true, true, false)
            scene.askToConfirm(3)
            const sheet = findChild(named("confirmCount"), "sheetCard")
            verify(sheet !== null)
            tryVerify(() => sheet.visible)
            compare(findChild(sheet, "title").text, "Move 3 apps to the Trash?")

            // Escape cancels: the model's question goes and its action never runs.
            keyClick(Qt.Key_Escape)
            tryVerify(() => !scene.hasConfirm)
            tryVerify(() => !sheet.visible)
            compare(scene.confirmed, 0)

            // Return does not confirm a question that Return may not confirm.
            scene.askToConfirm(2)
            tryVerify(() => sheet.visible)
            keyClick(Qt.Key_Return)
            wait(50)
            verify(scene.hasConfirm)
            compare(scene.confirmed, 0)

            // The confirm button runs the action once, with the model's question gone first.
            clickOn(findChild(sheet, "confirm"))
            tryCompare(scene, "confirmed", 1)
            verify(!scene.hasConfirm)
            tryVerify(() => !sheet.visible)
        }

        function test_oneItemRunsWithoutACard() {
            show(true, true, false)
            scene.askToConfirm(1)
            compare(scene.confirmed, 1)
            verify(!findChild(named("confirmCount"), "sheetCard").visible)
        }

        function test_theModelsQuestionAboutOneItemShowsACard() {
            show(true, true, false)
            scene.askAsTheModel(1)
            const sheet = findChild(named("confirmCount"), "sheetCard")
            tryVerify(() => sheet.visible)
            compare(findChild(sheet, "title").text, "Move the leftovers to the Trash?")
            compare(scene.confirmed, 0, "nothing runs before the answer")
            clickOn(findChild(sheet, "confirm"))
            tryCompare(scene, "confirmed", 1)
        }

        function test_undoLine() {
            show(true, true, false)
            const line = named("undoLine")
            scene.offerUndo("Draftboard is hidden.")
            const card = findChild(line, "undoCard")
            tryVerify(() => card.visible)
            compare(findChild(line, "undoText").text, "Draftboard is hidden.")
            clickOn(findChild(line, "undoButton"))
            tryCompare(scene, "undone", 1)
            tryVerify(() => !scene.hasUndo)
            tryVerify(() => !card.visible)
            // Command-Z is the menu's here, not the line's.
            scene.offerUndo("Clipwise is hidden.")
            tryVerify(() => card.visible)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            wait(50)
            compare(scene.undone, 1)
        }

        function test_accessSheetNotNowAndEscape_data() {
            return [
                { tag: "Not Now", key: -1 },
                { tag: "Escape", key: Qt.Key_Escape },
            ]
        }

        function test_accessSheetNotNowAndEscape(data) {
            show(false, false, false)
            const sheet = named("accessSheet")
            tryVerify(() => sheet.visible)
            const main = findChild(sheet.contentItem, "mainButton")
            compare(main.text, "Not Now")
            verify(!main.prominent)
            compare(findChild(sheet.contentItem, "title").text, "Let Uninstall look in every folder")
            const loadsBefore = scene.loads
            if (data.key === -1)
                clickOn(main)
            else
                keyClick(data.key)
            tryVerify(() => !sheet.visible)
            verify(scene.asked)
            verify(!scene.access.showStep)
            tryCompare(scene, "loads", loadsBefore + 1)
        }

        // The window's content, the sheets over it included.
        function picture(name) {
            if (scene.pictures === "")
                return
            wait(600)
            const content = view.Window.window.contentItem
            waitForRendering(content)
            grabImage(content).save(scene.pictures + "/" + name + ".png")
        }

        // A question the user must answer stands over every sheet, and is answered there: the message
        // alert over the Full Disk Access sheet, and the quit question over both.
        function test_questionsStandOverTheAccessSheet() {
            show(false, false, false)
            const sheet = named("accessSheet")
            tryVerify(() => sheet.visible)
            scene.say("That's not an app. Drop an app from Finder.")
            const alert = named("messageAlert")
            tryVerify(() => alert.visible)
            scene.askToQuit(true)
            const question = named("quitQuestion")
            tryVerify(() => question.visible)
            picture("quit-over-sheet-light")
            view.Window.window.contentItem.Environment.appearance = "darkAqua"
            picture("quit-over-sheet-dark")
            view.Window.window.contentItem.Environment.appearance = "aqua"

            // The topmost takes the click, and then the one under it; the sheet stays to be answered.
            clickOn(named("keepGoing"))
            tryVerify(() => !scene.askingToQuit())
            tryVerify(() => !question.visible)
            clickOn(named("messageDone"))
            tryVerify(() => !scene.hasMessage)
            verify(sheet.visible)
            // Escape reaches the question before the sheet.
            scene.askToQuit(true)
            tryVerify(() => question.visible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !scene.askingToQuit())
            verify(sheet.visible, "Escape answered the question, not the sheet")
            verify(!scene.asked)
        }

        function test_accessSheetAfterALossAndNeverWhenAnswered() {
            show(false, true, true)
            const sheet = named("accessSheet")
            tryVerify(() => sheet.visible)
            compare(findChild(sheet.contentItem, "title").text, "Allow Full Disk Access again")

            show(false, true, false)
            wait(50)
            verify(!named("accessSheet").visible)

            show(true, false, false)
            wait(50)
            verify(!named("accessSheet").visible)
        }

        function test_grantChangesTheButtonAndReloads() {
            show(false, false, false)
            const sheet = named("accessSheet")
            tryVerify(() => sheet.visible)
            const loadsBefore = scene.loads
            scene.setGranted(true)
            // Heard at the monitor's next one-second ask, or at once on activation.
            scene.access.monitor.refresh()
            const main = findChild(sheet.contentItem, "mainButton")
            tryCompare(main, "text", "Continue")
            verify(main.prominent)
            tryCompare(scene, "loads", loadsBefore + 1)
            verify(sheet.visible, "the sheet does not close by itself")
            // Return continues once the permission is on, and the host loads again.
            keyClick(Qt.Key_Return)
            tryVerify(() => !sheet.visible)
            verify(scene.asked)
            tryCompare(scene, "loads", loadsBefore + 2)

            // Losing it again reloads once more; asking again without a change does not.
            const loadsNow = loadsBefore + 2
            scene.setGranted(false)
            scene.access.monitor.refresh()
            scene.access.monitor.refresh()
            tryCompare(scene, "loads", loadsNow + 1)
            wait(100)
            compare(scene.loads, loadsNow + 1)
        }

        function test_aDropIsTakenAsACopy() {
            show(true, true, true)
            dragSource.x = host.width / 2
            dragSource.y = host.height / 2
            dragSource.Drag.active = true
            compare(dragSource.Drag.target, named("dropTarget"))
            compare(dragSource.Drag.drop(), Qt.CopyAction, "the source is told of a copy, not its proposed move")
            dragSource.Drag.active = false
        }

        function test_banner() {
            show(false, true, false)
            const banner = named("accessBanner")
            tryVerify(() => banner.visible)
            compare(findChild(banner, "offLine").text,
                    "Full Disk Access is off. Uninstall removes what it can see and names the folders it couldn't look in.")
            // It stands at the foot of the apps list's column, not across the pane.
            const column = named("appsArea").sidebar
            const at = banner.mapToItem(column, 0, 0)
            verify(at.x >= 0 && at.x + banner.width <= column.width, "the banner lies within the list's column")
            verify(at.y + banner.height <= column.height && at.y + banner.height >= column.height - 12,
                   "the banner stands at the column's foot")
            clickOn(findChild(banner, "turnOn"))
            compare(scene.opened, ["x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"])
            scene.setGranted(true)
            scene.access.monitor.refresh()
            tryVerify(() => !banner.visible)
            compare(banner.height, 0)
        }
    }
}
