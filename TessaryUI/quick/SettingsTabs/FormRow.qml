import QtQuick
import TessaryUI

// One row of a plain grouped form: the label (and an optional second line under it) on the leading
// side, the content (the children) on the trailing side, centred on each other. A `symbol` stands
// before the label in the danger colour, as a warning does. The label and its second line are read as
// one element.
Item {
    id: root

    property string label
    property string detail
    property string symbol
    default property alias content: control.data

    FormStyle {
        id: style
    }

    width: parent ? parent.width : implicitWidth
    implicitWidth: labels.implicitWidth + style.look.rowSpacing + control.width
    implicitHeight: Math.max(labels.implicitHeight, control.height) + 2 * style.look.rowPaddingY

    Column {
        id: labels
        anchors.left: parent.left
        anchors.right: control.left
        anchors.rightMargin: control.width > 0 ? style.look.rowSpacing : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: style.look.labelSpacing
        Accessible.role: Accessible.StaticText
        // Qt 6.4's qmllint takes an array literal for a list without JavaScript's array methods.
        // qmllint disable type
        Accessible.name: [root.label, root.detail].filter(part => part.length > 0).join(", ")
        // qmllint enable type

        Row {
            width: parent.width
            spacing: 5
            visible: root.label.length > 0

            SymbolImage {
                id: mark
                objectName: "symbol"
                anchors.verticalCenter: parent.verticalCenter
                visible: known
                name: root.symbol
                color: root.Environment.ink.danger
                pointSize: 13
            }
            Text {
                objectName: "label"
                width: parent.width - (mark.visible ? mark.width + parent.spacing : 0)
                text: root.label
                textFormat: Text.PlainText
                font: style.look.labelFont
                color: style.look.labelColor
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
        Text {
            objectName: "detail"
            visible: root.detail.length > 0
            width: parent.width
            text: root.detail
            textFormat: Text.PlainText
            font: style.look.detailFont
            color: style.look.detailColor
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
    Item {
        id: control
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.x + childrenRect.width
        height: childrenRect.y + childrenRect.height
    }
}
