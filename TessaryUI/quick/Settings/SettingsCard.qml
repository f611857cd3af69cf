pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// A group of settings rows on a glass card, under an optional section caption. Each child is one row,
// separated from the one before by a hairline; a row that is not visible takes no room and adds no
// hairline. The rows take the card's width inside 16 points of padding on either side.
Item {
    id: root

    property var title
    default property alias rows: group.data

    readonly property bool hasTitle: title !== undefined && title !== null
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

    SettingsCardStyle {
        id: style
    }

    implicitWidth: group.implicitWidth + 2 * style.look.paddingX
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: style.look.spacing

        SectionLabel {
            objectName: "caption"
            visible: root.hasTitle
            x: style.look.titleIndent
            width: parent.width - style.look.titleIndent
            text: root.hasTitle ? root.title : ""
        }

        Glass {
            objectName: "group"
            radius: style.look.radius
            width: parent.width
            height: group.height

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
    }
}
