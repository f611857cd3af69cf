import QtQuick
import TessaryUI

// The centred placeholder of a pane with nothing to list: an accent tile with a symbol and a soft
// glow, a title, one explanatory line and, when `action` is given ({ title, run }), one pill button
// for the next step. It takes the full width it is given.
Item {
    id: root

    property string symbol
    property string title
    property string line
    property var action: null
    property bool prominent: false

    // The parts take the stack's width, so the size the view asks for comes from what they need.
    EmptyStateStyle {
        id: style
        action: root.action
        prominent: root.prominent
        titleWidth: titleText.implicitWidth
        lineWidth: lineText.implicitWidth
        buttonSize: Qt.size(button.implicitWidth, button.implicitHeight)
        stackWidth: column.width
        stackHeight: column.implicitHeight
    }

    implicitWidth: style.look.width
    implicitHeight: style.look.height

    // A pane taller than the placeholder needs keeps it in the middle.
    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: style.look.padding
        spacing: 0

        Item {
            width: parent.width
            height: style.look.artHeight
            Accessible.ignored: true

            GradientView {
                anchors.centerIn: parent
                width: style.look.glowWidth
                height: style.look.glowHeight
                glowColor: style.look.glowColor
                glowCenter: Qt.point(0.5, 0.5)
                glowStartRadius: style.look.glowStartRadius
                glowEndRadius: style.look.glowEndRadius
            }

            Item {
                anchors.centerIn: parent
                width: style.look.tileSize
                height: style.look.tileSize

                ShapeView {
                    anchors.fill: parent
                    anchors.margins: -reach
                    radius: style.look.tileRadius
                    fillTop: style.look.tileTop
                    fillBottom: style.look.tileBottom
                    strokeTop: style.look.tileEdge
                    strokeBottom: style.look.tileEdge
                    strokeWidth: style.look.tileEdgeWidth
                    shadowColor: style.look.tileShadowColor
                    shadowRadius: style.look.tileShadowRadius
                    shadowY: style.look.tileShadowY
                }
                SymbolImage {
                    anchors.centerIn: parent
                    name: root.symbol
                    color: style.look.symbolColor
                    pointSize: style.look.symbolSize
                    weight: style.look.symbolWeight
                }
            }
        }

        Text {
            id: titleText
            width: parent.width
            topPadding: style.look.titleTop
            text: root.title
            font: style.look.titleFont
            color: style.look.titleColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            id: lineText
            anchors.horizontalCenter: parent.horizontalCenter
            width: style.look.lineWrapWidth
            topPadding: style.look.lineTop
            text: root.line
            font: style.look.lineFont
            color: style.look.lineColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            visible: style.look.hasButton
            width: parent.width
            height: style.look.buttonRowHeight

            PillButton {
                id: button
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                text: style.look.buttonTitle
                prominent: style.look.buttonProminent
                onClicked: style.runAction()
            }
        }
    }
}
