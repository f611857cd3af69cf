import QtQuick
import TessaryUI

// Keeps the control with the keyboard in sight inside `flickable`: when Tab brings the keys to a control
// of its content that lies wholly or partly outside the view, the view scrolls the least that shows it
// with its ring.
Item {
    id: keeper

    property Flickable flickable: null
    property real margin: 8

    visible: false

    FocusRingStyle {
        id: style
    }

    function follow() {
        const view = keeper.flickable
        const item = keeper.Window.activeFocusItem
        if (view === null || item === null || !view.visible)
            return
        let at = item
        while (at !== null && at !== view.contentItem)
            at = at.parent
        if (at === null)
            return
        const box = item.mapToItem(view.contentItem, 0, 0, item.width, item.height)
        const first = view.originY - view.topMargin
        const last = view.originY + view.contentHeight + view.bottomMargin - view.height
        view.contentY = style.scrollToShow(view.contentY, view.height, first, last, box.y, box.y + box.height,
                                           keeper.margin)
    }

    Connections {
        target: keeper.Window
        function onActiveFocusItemChanged() { keeper.follow() }
    }
}
