import QtQuick
import TessaryUI

// The title and the explanatory detail of a settings row, read as one element. A title that is given
// shows even when empty; a detail shows only when it is given and not empty. It takes the width it is
// given and aligns to the leading edge.
Column {
    id: root

    property var title
    property var detail

    readonly property bool hasTitle: title !== undefined && title !== null
    readonly property bool hasDetail: detail !== undefined && detail !== null && String(detail).length > 0

    SettingsCardStyle {
        id: style
    }

    spacing: style.look.titleSpacing

    Accessible.role: Accessible.StaticText
    // Qt 6.4's qmllint takes an array literal for a list without JavaScript's array methods.
    // qmllint disable type
    Accessible.name: [hasTitle ? String(title) : "", hasDetail ? String(detail) : ""].filter(part => part.length > 0).join(", ")
    // qmllint enable type

    Text {
        objectName: "title"
        visible: root.hasTitle
        width: root.width
        text: root.hasTitle ? root.title : ""
        font: style.look.titleFont
        color: style.look.titleColor
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
    Text {
        objectName: "detail"
        visible: root.hasDetail
        width: root.width
        text: root.hasDetail ? root.detail : ""
        font: style.look.detailFont
        color: style.look.detailColor
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
}
