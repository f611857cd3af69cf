import QtQuick

// Where a list starts: a list just made has no height until its pane is laid out, and a view without one
// that is asked to show a line scrolls off its top, by its top margin, and stays there. Keeps `list` at
// its top until it has its height, and again whenever it has one after none; `show` brings a line into
// view (as ListView.Contain) only while the list has a height, and says whether it did. `opened` tells
// that the list has its height and stands at its top, and `resized` every height it takes from then, for
// its owner to show the line it wants shown.
Item {
    id: start

    property ListView list: null

    signal opened
    signal resized

    function show(index: int): bool {
        if (start.list === null || start.list.height <= 0)
            return false
        start.list.positionViewAtIndex(index, ListView.Contain)
        return true
    }

    // Until the list has its height.
    property bool opening: true

    visible: false

    Connections {
        target: start.list

        function onHeightChanged() {
            const list = start.list
            if (list.height <= 0) {
                start.opening = true
                return
            }
            if (start.opening) {
                start.opening = false
                list.contentY = list.originY - list.topMargin
                start.opened()
            }
            start.resized()
        }
    }
}
