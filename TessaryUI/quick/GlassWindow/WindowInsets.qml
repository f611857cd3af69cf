import QtQuick
import TessaryUI

// Pads a glass window's content: at least 18 points at the sides and the bottom (more for a larger
// `inset`), and 18 at the top under a `topRule`, a hairline across the top edge.
Item {
    id: root

    property bool topRule: false
    property real inset: 0
    default property alias content: inner.data

    WindowInsetsStyle {
        id: style
        topRule: root.topRule
        inset: root.inset
    }

    implicitWidth: inner.childrenRect.width + 2 * style.look.horizontal
    implicitHeight: inner.childrenRect.height + style.look.top + style.look.bottom

    Item {
        id: inner
        x: style.look.horizontal
        y: style.look.top
        width: root.width - 2 * style.look.horizontal
        height: root.height - style.look.top - style.look.bottom
    }
    Rectangle {
        objectName: "rule"
        visible: style.look.rule
        width: root.width
        height: 1
        color: style.look.ruleColor
    }
}
