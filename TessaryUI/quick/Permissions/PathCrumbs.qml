pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The path of names that leads to a switch in System Settings, one capsule per name with a chevron
// between them, the last standing out in the accent. Read as one element: the names joined by ", ".
Row {
    id: root

    property var pane: []

    spacing: style.look.spacing
    Accessible.role: Accessible.StaticText
    Accessible.name: style.look.accessibilityLabel

    PathCrumbsStyle {
        id: style
        pane: root.pane
    }

    Repeater {
        model: style.look.crumbs

        Row {
            id: crumb

            required property pathCrumbLook modelData

            spacing: style.look.spacing

            SymbolImage {
                objectName: "chevron"
                anchors.verticalCenter: parent.verticalCenter
                visible: crumb.modelData.chevronBefore
                name: style.look.chevron
                color: style.look.chevronColor
                pointSize: style.look.chevronPointSize
                weight: style.look.chevronWeight
                Accessible.ignored: true
            }
            Item {
                objectName: "crumb"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: label.implicitWidth + 2 * style.look.paddingH
                implicitHeight: label.implicitHeight + 2 * style.look.paddingV
                Accessible.ignored: true

                ShapeView {
                    anchors.fill: parent
                    capsule: true
                    fillTop: crumb.modelData.fill
                    fillBottom: crumb.modelData.fill
                    strokeTop: crumb.modelData.stroke
                    strokeBottom: crumb.modelData.stroke
                    strokeWidth: style.look.strokeWidth
                }
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: crumb.modelData.text
                    textFormat: Text.PlainText
                    font: crumb.modelData.font
                    color: crumb.modelData.textColor
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
            }
        }
    }
}
