import QtQuick
import TessaryUI

// What a list shows when a search leaves no row: a prominent placeholder whose one action clears the
// search. `clear` is a function.
EmptyState {
    id: nothing

    property var clear: null

    NothingMatchesTexts {
        id: texts
    }

    symbol: "magnifyingglass"
    title: texts.title
    line: texts.line
    prominent: true
    action: ({ title: texts.clear, run: () => { if (typeof nothing.clear === "function") nothing.clear() } })
}
