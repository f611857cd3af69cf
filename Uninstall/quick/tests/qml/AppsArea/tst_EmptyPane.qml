import QtQuick
import QtTest
import TessaryUI
import Uninstall
import UninstallTests
import "../TabWalk.js" as TabWalk

Item {
    id: page
    width: 640
    height: 600

    Component {
        id: paneMaker
        EmptyPane {
            anchors.fill: parent
            suggestions: scene.suggestions
        }
    }

    TestCase {
        name: "EmptyPane"
        when: windowShown

        property var pane: null

        function init() {
            scene.reset()
            scene.setNotes(false, [])
            scene.setSearchesDone(false, false)
            wait(0)
            pane = createTemporaryObject(paneMaker, page)
            verify(pane)
        }

        function named(name) { return findChild(pane, name) }

        function test_onlyThreeKindsGetCardsInOrder() {
            scene.suggest(["largest", "otherLeftovers"])
            wait(0)
            verify(named("hint").visible, "without cards: the glyph and the hint")
            verify(!named("progressLine").visible)
            scene.suggest(["copies", "largest", "notOpened", "sureLeftovers"])
            tryVerify(() => named("card_copies") !== null)
            verify(named("card_notOpened"))
            verify(named("card_sureLeftovers"))
            verify(!named("card_largest"))
            tryVerify(() => named("card_copies").y < named("card_notOpened").y)
            verify(!named("hint").visible)
        }

        // Each card's way in and its Remove are stops of the Tab order, named and ringed; Space and Return
        // open the card.
        function test_cardsAreReachedWithTab() {
            scene.suggest(["copies", "notOpened", "sureLeftovers"])
            tryVerify(() => named("card_sureLeftovers") !== null)
            waitForRendering(pane)
            const stops = TabWalk.check(this, FocusWalk, pane, [])
            compare(stops.length, 4, JSON.stringify(stops))
            const open = findChild(named("card_notOpened"), "cardOpen")
            open.forceActiveFocus(Qt.TabFocusReason)
            verify(findChild(open, "focusRing").visible, "the card's way in is ringed")
            keyClick(Qt.Key_Space)
            tryVerify(() => scene.group() === "notOpenedLately")
        }

        function test_progressLineFollowsTheSearches() {
            scene.suggest(["notOpened"])
            const line = named("progressLine")
            tryCompare(line, "visible", true)
            compare(line.children[1].text, "Looking for files left by apps that are gone")
            scene.setSearchesDone(true, false)
            tryCompare(line.children[1], "text", "Still adding up sizes")
            scene.setSearchesDone(true, true)
            tryCompare(line, "visible", false)
        }

        function test_networkNoteWinsOverUnreadFolders() {
            scene.setNotes(false, ["/Users/me/Library/A", "/Users/me/Library/B"])
            tryCompare(named("paneNote"), "visible", true)
            compare(named("noteText").text, "Couldn't read A and B in time. What's in there isn't shown.")
            scene.setNotes(true, ["/Users/me/Library/A"])
            tryCompare(named("noteText"), "text",
                       "Your Library is on a network disk, so Uninstall doesn't look for leftovers there by itself.")
        }

        function test_openingCards() {
            scene.suggest(["notOpened", "sureLeftovers"])
            tryVerify(() => named("card_notOpened") !== null && named("card_sureLeftovers").y > 0)
            waitForRendering(pane)
            mouseClick(named("card_notOpened"))
            compare(scene.group(), "notOpenedLately")
            compare(scene.sort(), "size")
            compare(scene.areaShown(), "apps")
            mouseClick(findChild(named("card_sureLeftovers"), "cardOpen"))
            compare(scene.areaShown(), "leftovers")
        }
    }
}
