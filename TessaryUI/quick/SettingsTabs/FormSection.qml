import QtQuick
import TessaryUI

// A section of a plain grouped form: its rows in one rounded group, a hairline between each two
// visible rows, in the system's colours for the appearance. Each child is one row (a `FormRow`, or
// any item); a row that is not visible takes no room and adds no hairline. Give it its width.
Item {
    id: root

    default property alias rows: group.data
    // Where each hairline lies in the group: above every visible row but the first.
    readonly property var separators: {
        const lines = []
        let first = true
        for (let index = 0; index < group.children.length; ++index) {
            const row = group.children[index]
            if (!row.visible)
                continue
            if (!first)
                lines.push(row.y - style.look.separatorHeight)
            first = false
        }
        return lines
    }

    FormStyle {
        id: style
    }

    implicitWidth: group.implicitWidth + 2 * style.look.paddingX
    implicitHeight: group.height
    height: implicitHeight

    Rectangle {
        objectName: "group"
        anchors.fill: parent
        radius: style.look.radius
        color: style.look.fill
        border.color: style.look.stroke
        border.width: 1
    }
    Column {
        id: group
        objectName: "rows"
        x: style.look.paddingX
        width: parent.width - 2 * style.look.paddingX
        spacing: style.look.separatorHeight
    }
    Repeater {
        objectName: "separators"
        model: root.separators
        Rectangle {
            required property real modelData
            x: style.look.paddingX
            y: modelData
            width: group.width
            height: style.look.separatorHeight
            color: style.look.separator
            Accessible.ignored: true
        }
    }
}
