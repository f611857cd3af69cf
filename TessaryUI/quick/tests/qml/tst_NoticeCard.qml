import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 500
    height: 400

    property var ran: []
    property int folderOpened: 0

    function action(title) {
        return { title: title, prominent: false, run: function() { page.ran = page.ran.concat([title]) } }
    }

    Component {
        id: cardMaker
        NoticeCard {
            title: "Moved to the Trash"
        }
    }

    Component {
        id: hiddenCardMaker
        NoticeCard {
            Environment.offscreen: true
            title: "Moved to the Trash"
        }
    }

    TestCase {
        name: "NoticeCard"
        when: windowShown

        function init() {
            page.ran = []
            page.folderOpened = 0
            announced.clear()
        }

        function make(properties) {
            const card = createTemporaryObject(cardMaker, page, properties)
            verify(card)
            return card
        }

        function test_showsTheFirstTwoActionsAtTheTrailingEdge() {
            const card = make({ actions: [page.action("Undo"), page.action("Show"), page.action("Close")] })
            const row = findChild(card, "actions")
            verify(row.visible)
            compare(card.shownActions.length, 2)
            mouseClick(row.children[1])
            compare(page.ran, ["Show"])
            verify(!findChild(make({}), "actions").visible, "no actions, no row")
        }

        function test_theBadgeFollowsTheOutcome() {
            const check = make({})
            verify(findChild(check, "check").active)
            verify(!findChild(check, "badgeSymbol").visible)
            const symbol = make({ symbol: "trash" })
            verify(!findChild(symbol, "check").active)
            compare(findChild(symbol, "badgeSymbol").name, "trash")
            compare(findChild(make({ outcome: "failed" }), "badgeSymbol").name, "exclamationmark.triangle.fill")
            const locked = findChild(make({ outcome: "locked" }), "badgeSymbol")
            compare(locked.name, "lock.fill")
            verify(locked.known)
        }

        function test_saysItsTitleOnlyWhenSomebodySeesIt() {
            make({})
            compare(announced.heard, ["Moved to the Trash"])
            announced.clear()
            const hidden = createTemporaryObject(hiddenCardMaker, page)
            verify(hidden)
            compare(announced.heard, [])
        }

        function test_theBackgroundIsOpaqueWithoutABlurBehindIt() {
            const background = findChild(make({}), "background")
            compare(background.fillTop.a, 1)
            compare(background.fillBottom.a, 1)
        }

        function test_theFolderLinkNamesItsFolderAndShowsIt() {
            const card = make({ folder: { name: "Downloads", open: function() { page.folderOpened += 1 } } })
            const link = findChild(card, "folder")
            verify(link.visible)
            compare(link.Accessible.name, "Show Downloads in Finder")
            compare(findChild(card, "folderTip").text, "Show Downloads in Finder")
            mouseClick(link)
            compare(page.folderOpened, 1)
            verify(!findChild(make({}), "folder").visible)
        }

        function test_aLongTitleWrapsToTwoLinesThenIsCut() {
            const card = make({ title: "A title long enough to need more than two lines in a card of this width, which it gets and then no more than that at all" })
            const title = findChild(card, "title")
            compare(title.lineCount, 2)
            verify(title.truncated)
        }
    }
}
