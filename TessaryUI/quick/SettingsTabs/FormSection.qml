pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// A section of a plain grouped form: its `title` over its rows in one rounded group, a hairline between
// each two visible rows, in the system's colours for the appearance. Each child is one row (a `FormRow`,
// or any item); a row that is not visible takes no room and adds no hairline. Give it its width.
Item {
    id: root

    // The section's header; none when empty.
    property string title
    default property alias rows: group.data
    readonly property real headerHeight: header.visible ? header.implicitHeight + style.look.labelSpacing + 3 : 0
    // Where each hairline lies in the group: above every visible row but the first.
    readonly property var separators: {
        const lines = []
        let first = true
        for (let index = 0; index < group.children.length; ++index) {
            const row = group.children[index]
            // A row that takes no room, a Repeater say, is no row.
            if (!row.visible || row.height <= 0)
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
    implicitHeight: headerHeight + group.height
    height: implicitHeight

    Text {
        id: header
        objectName: "title"
        x: style.look.paddingX
        width: parent.width - 2 * style.look.paddingX
        visible: root.title.length > 0
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: style.look.labelFont.family
        font.pointSize: style.look.labelFont.pointSize
        font.weight: Font.DemiBold
        color: style.look.labelColor
        Accessible.role: Accessible.Heading
        Accessible.name: root.title
    }
    Rectangle {
        objectName: "group"
        y: root.headerHeight
        width: parent.width
        height: group.height
        radius: style.look.radius
        color: style.look.fill
        border.color: style.look.stroke
        border.width: 1
    }
    Column {
        id: group
        objectName: "rows"
        x: style.look.paddingX
        y: root.headerHeight
        width: parent.width - 2 * style.look.paddingX
        spacing: style.look.separatorHeight
    }
    Repeater {
        objectName: "separators"
        model: root.separators
        Rectangle {
            required property real modelData
            x: style.look.paddingX
            y: root.headerHeight + modelData
            width: group.width
            height: style.look.separatorHeight
            color: style.look.separator
            Accessible.ignored: true
        }
    }
}
