pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The search field over a list: a glass field with a magnifying glass. Command-F, the window's Find
// request and a click focus it; Escape first clears the search, then hands the keyboard to `list`;
// Down Arrow hands it over at once. A Find request for another window never takes the keyboard here.
GlassField {
    id: find

    // The list below, which takes the keyboard from the field; none leaves the focus with no one.
    property Item list: null

    symbol: "magnifyingglass"
    kind: "plain"

    function handOff() {
        find.releaseFocus()
        if (find.list)
            find.list.forceActiveFocus(Qt.OtherFocusReason)
    }

    FindFieldKeys {
        id: keys
    }

    onKeyPressed: (event) => {
        const outcome = keys.press(event.key, find.text.length === 0, find.list !== null)
        if (outcome.clearText)
            find.text = ""
        if (outcome.handOff)
            find.handOff()
        event.accepted = outcome.handled
    }

    Shortcut {
        // qmllint disable unqualified
        // The key sequences of the platform's own; Qt 6.4 tells qmllint no type for them.
        sequences: [StandardKey.Find]
        // qmllint enable unqualified
        // Where a menu bar has Find, the key is the menu's, which asks this field through the request.
        enabled: !FindRequest.answeredByMenu
        onActivated: find.focusField()
    }

    WindowReader {
        item: find
        onFound: find.focusField()
    }
}
