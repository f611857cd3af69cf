import QtQuick
import TessaryUI

// The kit's pop-up menu: a `PopupPanel` holding `lineItems` one under the other inside a small padding,
// which scroll where the panel is cut to the part of the window that the screens show. It is as wide as
// its widest line, at least `minimumWidth`. Up and Down, and Return, Enter or Space, reach the owner as
// `stepped` and `chosen`; the owner brings a line the keys reach into view with `reveal`.
PopupPanel {
    id: menu

    default property alias lineItems: column.data
    // The column the lines stand in.
    readonly property alias lineColumn: column
    // Names the menu to screen readers.
    property string title
    property real minimumWidth: 0

    signal stepped(int by)
    signal chosen

    // Scrolls the lines the least that shows `line`, one of them.
    function reveal(line: Item) {
        if (line.y < scroller.contentY)
            scroller.contentY = line.y
        else if (line.y + line.height > scroller.contentY + scroller.height)
            scroller.contentY = line.y + line.height - scroller.height
    }

    // The widest line's natural width: the lines themselves take the menu's width.
    readonly property real widest: {
        let widest = 0
        for (let index = 0; index < column.children.length; ++index)
            widest = Math.max(widest, column.children[index].implicitWidth)
        return widest
    }

    padding: menu.look.menuPadding
    implicitWidth: Math.min(menu.look.menuMaxWidth, Math.max(menu.minimumWidth, menu.widest + leftPadding + rightPadding))
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    onAboutToShow: scroller.contentY = 0

    contentItem: Flickable {
        id: scroller
        objectName: "menuScroller"

        contentWidth: width
        contentHeight: column.implicitHeight
        // Only a menu cut short scrolls: the wheel and a drag move its lines.
        interactive: contentHeight > height + 0.5
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            objectName: "menuLines"
            width: scroller.width
            focus: true

            Accessible.role: Accessible.PopupMenu
            Accessible.name: menu.title

            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                    menu.stepped(event.key === Qt.Key_Down ? 1 : -1)
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    menu.chosen()
                    event.accepted = true
                }
            }
        }

        // A bar in the right padding while there are more lines than show, on the panel, not on what
        // scrolls.
        Rectangle {
            objectName: "menuScrollBar"
            parent: menu.background
            visible: scroller.interactive
            x: parent ? parent.width - (menu.rightPadding + width) / 2 : 0
            y: menu.topPadding + scroller.visibleArea.yPosition * scroller.height
            width: 3
            height: Math.max(12, scroller.visibleArea.heightRatio * scroller.height)
            radius: 1.5
            color: menu.look.textColor
            opacity: 0.4
        }
    }
}
