import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 500
    height: 700

    property bool secondShown: true
    property real contentHeight: 300

    SettingsCard {
        id: card
        width: 400
        title: "General"

        SettingsRow { title: "One"; detail: "First row"; Rectangle { width: 30; height: 20 } }
        SettingsRow { title: "Two"; visible: page.secondShown }
        SettingsRow { title: "Three"; detail: "" }
    }

    SettingsCard {
        id: bare
        y: 300
        width: 400
        SettingsRow { title: "Alone" }
    }

    Item {
        id: glassy
        Environment.settingsGlass: true
        Item { id: inside }
    }

    TabScroll {
        id: scroll
        x: 420
        width: 80
        Rectangle { width: 80; height: page.contentHeight; color: "gray" }
    }

    TestCase {
        name: "SettingsCard"
        when: windowShown

        function init() {
            page.secondShown = true
            page.contentHeight = 300
        }

        function test_oneHairlineBetweenEachTwoVisibleRows() {
            compare(card.separators.length, 2)
            page.secondShown = false
            compare(card.separators.length, 1)
            compare(bare.separators.length, 0)
        }

        function test_theCaptionComesOnlyWithATitle() {
            const caption = findChild(card, "caption")
            verify(caption.visible)
            compare(caption.Accessible.name, "GENERAL")
            verify(!findChild(bare, "caption").visible)
        }

        function test_aRowShowsItsDetailOnlyWhenItHasOne() {
            const rows = findChild(card, "rows").children
            const first = findChild(rows[0], "detail")
            verify(first.visible)
            compare(findChild(rows[0], "title").text, "One")
            verify(!findChild(rows[2], "detail").visible)
            verify(rows[0].height >= 24 + 20)
        }

        function test_settingsGlassIsSetOnlyWhereAShellOrAHostSetsIt() {
            verify(!card.Environment.settingsGlass)
            verify(inside.Environment.settingsGlass)
        }

        function test_contentWithinTheBudgetNeitherScrollsNorFades() {
            verify(scroll.budget <= 600)
            compare(scroll.height, 300)
            verify(!scroll.overflows)
            verify(!findChild(scroll, "scroll").interactive)
            verify(!findChild(scroll, "fade").visible)
        }

        function test_contentBeyondTheBudgetScrollsWithRoomBelowAndFades() {
            page.contentHeight = 800
            verify(scroll.overflows)
            compare(scroll.height, scroll.budget)
            const flick = findChild(scroll, "scroll")
            verify(flick.interactive)
            compare(flick.contentHeight, 832)
            const fade = findChild(scroll, "fade")
            verify(fade.visible)
            compare(fade.height, 24)
        }
    }
}
