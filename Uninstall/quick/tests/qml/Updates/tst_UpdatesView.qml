import QtQuick
import QtTest
import TessaryUI
import Uninstall

// The updates area in the main window: the notes on a check, the bulk bar's count and ticks, each row's
// lines and control as its step moves, Copy Command, the keys of the list, what rests while a check or a
// run goes on, and the result card.
Item {
    id: host

    width: 1080
    height: 760

    Component {
        id: viewComponent

        MainView {
            anchors.fill: parent
            window: scene.window
        }
    }

    Component {
        id: shortComponent

        Item {
            width: 1080
            height: 330

            MainView {
                anchors.fill: parent
                window: scene.window
            }
        }
    }

    TestCase {
        name: "UpdatesView"
        when: windowShown

        function init() {
            scene.reset()
        }

        // With UNINSTALL_PICTURES set, the window as it stands in light and in dark.
        function picture(view, name) {
            if (scene.pictures === "")
                return
            for (const appearance of ["aqua", "darkAqua"]) {
                view.Environment.appearance = appearance
                waitForRendering(view)
                grabImage(view).save(scene.pictures + "/" + name + (appearance === "aqua" ? "-light" : "-dark") + ".png")
            }
            view.Environment.appearance = "aqua"
        }

        function shown() {
            const view = createTemporaryObject(viewComponent, host)
            tryCompare(findChild(view, "updatesView"), "visible", true)
            waitForRendering(view)
            return view
        }

        function found(view) {
            scene.report(true, 2, 0, 0, "foo")
            tryCompare(scene.window.updates, "count", 4)
            waitForRendering(view)
            return findChild(view, "updatesView")
        }

        function row(area, at) {
            return findChild(area, "update" + at)
        }

        function test_checksOffOrNothingCheckedShowOnlyTheSettingsCard() {
            const view = shown()
            const area = findChild(view, "updatesView")
            for (const name of ["offlineNote", "upToDate", "updatesBulk", "updatesList", "footnotes"])
                verify(!findChild(area, name).visible, name + " before any check")
            verify(findChild(area, "settingsCard").visible)

            found(view)
            verify(findChild(area, "updatesList").visible)
            const toggle = findChild(area, "checksSwitch")
            mouseClick(toggle)
            verify(!scene.checksOn(), "the switch turns checks off through the model")
            scene.report(true, 2, 0, 0, "foo")
            tryCompare(findChild(area, "updatesList"), "visible", false)
            verify(!findChild(area, "updatesBulk").visible)
            verify(findChild(area, "settingsCard").visible)
            mouseClick(toggle)
            verify(scene.checksOn())
        }

        function test_theNotesOnACheck() {
            const view = shown()
            const area = findChild(view, "updatesView")
            scene.report(false, 3, 3, 0, "")
            tryCompare(findChild(area, "offlineNote"), "visible", true)
            compare(findChild(area, "offlineNote").text,
                    "Couldn't reach the internet. Check your connection, then check again.")
            verify(findChild(area, "upToDate").visible)
            verify(!findChild(area, "footnotes").visible, "no feed footnote beside the offline note")
            picture(view, "updates-offline")

            scene.report(false, 5, 2, 1, "")
            tryCompare(findChild(area, "offlineNote"), "visible", false)
            compare(scene.window.updates.footnotes,
                    ["1 app updates itself or has no update feed. Uninstall can't see its updates.",
                     "2 update feeds didn't answer. Check again later."])
            verify(findChild(area, "footnotes").visible)

            // Check Again, and Ctrl+R, ask again; while a check runs neither does.
            // The check of this Mac without apps may end before a look: then its empty report has come.
            keyClick(Qt.Key_R, Qt.ControlModifier)
            tryVerify(function () { return scene.checking() || scene.window.updates.footnotes.length === 0 })
            scene.setChecking(true)
            tryCompare(findChild(area, "checkAgain"), "enabled", false)
        }

        function test_theBulkBarCountsAppsAndTickAllShownLeavesTerminalOut() {
            const view = shown()
            const area = found(view)
            compare(scene.ticked(), ["Foo", "Shop"])
            const bulk = findChild(area, "updatesBulk")
            compare(findChild(bulk, "line").text, "2 of 3 ticked")
            mouseClick(row(area, 3), 20, row(area, 3).height / 2)
            compare(scene.ticked(), ["Foo", "Shop", "macOS"])
            tryCompare(findChild(bulk, "line"), "text", "2 of 3 ticked")
            mouseClick(findChild(bulk, "untickAll"))
            compare(scene.ticked(), [])
            mouseClick(findChild(bulk, "tickAllShown"))
            compare(scene.ticked(), ["Foo", "Shop", "macOS"])
            picture(view, "updates-found")
        }

        function test_eachRowShowsItsLinesAndTheControlOfItsStep() {
            const view = shown()
            const area = found(view)
            const foo = row(area, 0)
            verify(/^1\.2 to 1\.3 · 52 MB · \S+/.test(findChild(foo, "versionLine").text),
                   findChild(foo, "versionLine").text)
            verify(!findChild(foo, "status").visible, "a feed install says nothing more")
            compare(findChild(row(area, 1), "statusText").text, "Opens Shop in the App Store. Press Update there.")
            const macOS = row(area, 3)
            compare(findChild(macOS, "versionLine").text, "A macOS update is waiting")
            compare(findChild(macOS, "statusText").text, "Opens Software Update to finish")
            compare(findChild(macOS, "label").accessibleHint, "")
            compare(findChild(foo, "label").accessibleHint, "Update Foo")
            compare(findChild(foo, "label").Accessible.description, "Ticked")

            scene.step("Foo", "downloading 42")
            tryCompare(findChild(foo, "progress"), "visible", true)
            compare(findChild(foo, "stepText").text, "Downloading 42%")
            verify(!findChild(foo, "trailingButton").visible)
            picture(view, "updates-running")

            scene.step("Foo", "updated 1.3")
            tryCompare(findChild(foo, "outcome"), "visible", true)
            compare(findChild(foo, "outcomeText").text, "Updated to 1.3")
            verify(findChild(foo, "checkMark").visible)
            mouseClick(findChild(foo, "label"))
            verify(!scene.updating(), "a click on an updated app does nothing")

            scene.step("Foo", "stillOpen")
            tryCompare(findChild(foo, "statusText"), "text", "Foo is still open. Quit it, then update again.")
            const tryAgain = findChild(foo, "trailingButton")
            compare(tryAgain.text, "Try Again")
            compare(tryAgain.Accessible.name, "Try Foo Again")

            scene.step("Foo", "stopped")
            tryCompare(findChild(foo, "trailingButton"), "text", "Update")
            verify(!findChild(foo, "status").visible)
            mouseClick(findChild(foo, "label"))
            verify(!scene.updating(), "a click on a stopped app does nothing")
        }

        function test_aClickOnAnAppUpdatesItAloneAndOnMacOSFlipsItsTick() {
            const view = shown()
            const area = found(view)
            mouseClick(findChild(row(area, 3), "label"))
            compare(scene.ticked(), ["Foo", "Shop", "macOS"])
            verify(!scene.updating())
            mouseClick(findChild(row(area, 0), "label"))
            verify(scene.updating())
            compare(scene.jobs(), ["Foo.app"])
        }

        function test_copyCommandCopiesForTwoSecondsAndSaysSo() {
            const view = shown()
            const area = found(view)
            const brewed = row(area, 2)
            verify(!findChild(brewed, "box").enabled)
            compare(findChild(brewed, "statusText").text, "Homebrew needs your password. Run the command in Terminal.")
            mouseClick(findChild(brewed, "label"))
            verify(!scene.updating(), "a click on a row for Terminal does nothing")
            const copy = findChild(brewed, "trailingButton")
            compare(copy.text, "Copy Command")
            compare(copy.Accessible.name, "Copy the Command for Brewed")
            mouseClick(copy)
            compare(scene.board(), "brew upgrade --cask foo")
            tryCompare(copy, "text", "Copied")
            compare(scene.announced(), ["Copied"])
            scene.pass(1.9)
            compare(copy.text, "Copied")
            scene.pass(0.2)
            tryCompare(copy, "text", "Copy Command")

            // A token that is no plain cask name copies nothing, and says nothing.
            scene.reset()
            scene.report(true, 2, 0, 0, "foo; rm -rf ~")
            tryCompare(scene.window.updates, "count", 4)
            mouseClick(findChild(row(area, 2), "trailingButton"))
            compare(scene.board(), "(none)")
            compare(scene.announced(), [])
            compare(findChild(row(area, 2), "trailingButton").text, "Copy Command")
        }

        function test_theListsKeysMoveAndTick() {
            const view = shown()
            const area = found(view)
            tryVerify(function () { return findChild(area, "updatesList").activeFocus })
            // The cursor starts on the first row.
            compare(scene.current(), "Foo.app")
            tryCompare(row(area, 0), "current", true)
            keyClick(Qt.Key_Space)
            compare(scene.ticked(), ["Shop"])
            keyClick(Qt.Key_Down)
            tryCompare(row(area, 1), "current", true)
            verify(!row(area, 0).current)
            keyClick(Qt.Key_Down)
            compare(scene.current(), "Brewed.app")
            keyClick(Qt.Key_Space)
            compare(scene.ticked(), ["Shop"], "Space never ticks a row for Terminal")
            keyClick(Qt.Key_A, Qt.ControlModifier)
            compare(scene.ticked(), ["Foo", "Shop", "macOS"])
            keyClick(Qt.Key_A, Qt.ControlModifier | Qt.ShiftModifier)
            compare(scene.ticked(), [])
        }

        function test_theCursorRowScrollsIntoView() {
            const view = createTemporaryObject(shortComponent, host)
            const area = findChild(view, "updatesView")
            tryCompare(area, "visible", true)
            found(view)
            tryVerify(function () { return findChild(area, "updatesList").activeFocus })
            const scroller = findChild(area, "updatesScroller")
            verify(scroller.contentHeight > scroller.height + 100, "the list does not fit: " + scroller.height)
            const shows = function (item) {
                const top = item.mapToItem(scroller, 0, 0).y
                return top >= 0 && top + item.height <= scroller.height
            }
            verify(!shows(row(area, 3)))
            for (let step = 0; step < 3; ++step)
                keyClick(Qt.Key_Down)
            tryCompare(row(area, 3), "current", true)
            tryVerify(function () { return shows(row(area, 3)) }, 5000, "the cursor's row shows whole")
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            tryCompare(row(area, 0), "current", true)
            tryVerify(function () { return shows(row(area, 0)) }, 5000, "the first row shows whole again")
        }

        function test_whatRestsWhileARunGoesOn() {
            const view = shown()
            const area = found(view)
            scene.setUpdating(true)
            tryCompare(findChild(area, "updatesBulk"), "enabled", false)
            verify(!findChild(area, "checksSwitch").enabled)
            verify(!findChild(area, "bulkCheckAgain").enabled)
            verify(!findChild(row(area, 0), "box").enabled)
            verify(!findChild(row(area, 0), "trailingButton").enabled)
            verify(findChild(row(area, 2), "trailingButton").enabled, "Copy Command stays on")
            keyClick(Qt.Key_R, Qt.ControlModifier)
            verify(!scene.checking(), "no check while a run goes on")
        }

        function test_theResultCardSumsTheRunAndIsBuiltAnewAfterPuttingBack() {
            const view = shown()
            found(view)
            scene.result()
            const done = findChild(view, "updatesDone")
            tryCompare(done, "visible", true)
            tryVerify(function () { return findChild(done, "updatesCard") !== null })
            let card = findChild(done, "updatesCard")
            verify(!findChild(view, "updatesScroller").visible)
            verify(!findChild(view, "flowBar").visible)
            tryCompare(findChild(card, "number"), "text", "3 apps")
            compare(findChild(card, "line").text, "2 apps updated. Shop is open in the App Store. Press Update there.")
            verify(findChild(card, "putBack").visible)
            picture(view, "updates-result")

            scene.putBackDone()
            tryVerify(function () { return findChild(done, "updatesCard") !== card })
            card = findChild(done, "updatesCard")
            tryCompare(findChild(card, "number"), "text", "2 apps")
            compare(findChild(card, "line").text,
                    "The old versions of 2 apps are back. 1 app Homebrew updated stays on its new version.")

            mouseClick(findChild(card, "nextButton"))
            verify(!scene.showsResult())
            tryCompare(findChild(view, "updatesScroller"), "visible", true)
        }
    }
}
