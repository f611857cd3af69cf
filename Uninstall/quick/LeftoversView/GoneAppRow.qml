import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// The leftovers of one app that is gone, or the installer files: a header with the group's box, its
// name, count and size and the chevron that opens it, and while open one row per item.
Column {
    id: group

    required property LeftoversViewModel leftovers
    required property int index
    required property string name
    required property string count
    required property string size
    required property string tick
    required property string label
    required property bool open
    required property var items

    objectName: "group_" + name

    Item {
        width: parent.width
        height: Math.max(nameText.implicitHeight, box.height) + 14

        TickBox {
            id: box

            objectName: "groupBox"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            label: group.name
            tickState: group.tick
            enabled: !group.leftovers.working
            onToggle: group.leftovers.toggleGroup(group.name)
        }
        Item {
            id: disclosure

            objectName: "disclosure"
            anchors.left: box.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 8
            height: parent.height

            Accessible.role: Accessible.Button
            Accessible.name: group.label
            Accessible.description: group.open ? group.leftovers.shownText : group.leftovers.hiddenText
            Accessible.focusable: true
            Accessible.onPressAction: group.leftovers.toggleOpen(group.name)

            // Tab reaches the row's chevron; Space or Return opens or closes its items, before the bar's
            // Return takes the key.
            activeFocusOnTab: true
            Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
            Keys.onSpacePressed: group.leftovers.toggleOpen(group.name)
            Keys.onReturnPressed: group.leftovers.toggleOpen(group.name)
            Keys.onEnterPressed: group.leftovers.toggleOpen(group.name)

            FocusRing {
                radius: 8
            }

            MouseArea {
                anchors.fill: parent
                onClicked: group.leftovers.toggleOpen(group.name)
            }
            Text {
                id: nameText

                anchors.left: parent.left
                anchors.right: countText.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: group.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: SummaryLook.bodyMedium
                color: Environment.ink.primary
            }
            Text {
                id: countText

                x: Math.min(nameText.x + nameText.implicitWidth + 8, sizeText.x - 8 - width)
                anchors.verticalCenter: parent.verticalCenter
                text: group.count
                textFormat: Text.PlainText
                font: WindowFonts.captionText
                color: Environment.ink.tertiary
            }
            Text {
                id: sizeText

                objectName: "groupSize"
                anchors.right: chevron.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: group.size
                textFormat: Text.PlainText
                font: WindowFonts.roundedSmall
                color: Environment.ink.secondary
            }
            SymbolImage {
                id: chevron

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                pointSize: 10
                weight: Font.Bold
                color: Environment.ink.tertiary
                rotation: group.open ? 90 : 0
            }
        }
    }

    Repeater {
        model: group.open ? group.items : []

        Item {
            id: item

            required property leftoverItem modelData

            objectName: "item_" + item.modelData.name
            width: group.width // qmllint disable unqualified
            height: Math.max(itemName.implicitHeight, itemBox.height) + 8

            MouseArea {
                id: itemArea

                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                hoverEnabled: true
                onClicked: (mouse) => {
                    menu.x = Math.min(mouse.x, item.width - menu.implicitWidth)
                    menu.y = mouse.y
                    menu.open()
                }
            }
            TickBox {
                id: itemBox

                objectName: "itemBox"
                x: 30
                anchors.verticalCenter: parent.verticalCenter
                label: item.modelData.name
                tickState: item.modelData.ticked ? "on" : "off"
                enabled: !group.leftovers.working // qmllint disable unqualified
                onToggle: group.leftovers.tickItem(item.modelData.path, !item.modelData.ticked) // qmllint disable unqualified
            }
            Text {
                id: itemName

                anchors.left: itemBox.right
                anchors.leftMargin: 8
                anchors.right: lock.visible ? lock.left : itemSize.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: item.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: SummaryLook.bodyText
                color: Environment.ink.primary
            }
            SymbolImage {
                id: lock

                objectName: "lock"
                anchors.right: itemSize.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: item.modelData.needsRoot
                name: "lock.fill"
                pointSize: 10
                color: Environment.ink.tertiary
                Accessible.role: Accessible.Graphic
                Accessible.name: group.leftovers.lockLabel // qmllint disable unqualified
            }
            Text {
                id: itemSize

                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: item.modelData.size
                textFormat: Text.PlainText
                font: WindowFonts.roundedSmall
                color: Environment.ink.secondary
            }
            HelpTip {
                objectName: "help"
                parent: item
                visible: itemArea.containsMouse
                text: item.modelData.help
                font: WindowFonts.captionText
            }
            RowMenu {
                id: menu

                objectName: "itemMenu"
                lines: [
                    { text: group.leftovers.quickLookTitle, run: () => group.leftovers.quickLook(item.modelData.path) }, // qmllint disable unqualified
                    { text: group.leftovers.showInFinderTitle, run: () => group.leftovers.reveal(item.modelData.path) },
                ]
            }
        }
    }
}
