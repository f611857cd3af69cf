import QtQuick
import TessaryUI
import Uninstall

// The header of the leftovers of one app that is gone, or of the installer files: the group's box, its
// name, count and size and the chevron that opens it. The items of an open group are lines of their own
// below it. The list is the Tab stop: on the line its arrows stand on, its box or its chevron has the
// keyboard.
FocusScope {
    id: group

    required property LeftoversViewModel leftovers
    required property int index
    required property string edge
    required property string group
    required property string count
    required property string size
    required property string tick
    required property string label
    required property bool open

    // The group's name, as the rows of the list name their groups.
    readonly property string name: group.group

    objectName: "group_" + name
    focus: group.ListView.isCurrentItem

    // A click on the box or the chevron: the list takes the keys, which go on from there.
    function choose(chevron) {
        group.leftovers.choose(group.index, chevron)
        if (group.ListView.view)
            group.ListView.view.forceActiveFocus(Qt.MouseFocusReason)
    }
    height: header.height + (edge === "top" || edge === "both" ? 4 : 0) + (edge === "bottom" || edge === "both" ? 4 : 0)

    CardSlice {
        anchors.fill: parent
        edge: group.edge
    }

    Item {
        id: header

        x: 4
        y: group.edge === "top" || group.edge === "both" ? 4 : 0
        width: parent.width - 8
        height: Math.max(nameText.implicitHeight, box.height) + 14

        TickBox {
            id: box

            objectName: "groupBox"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            label: group.name
            tickState: group.tick
            enabled: !group.leftovers.working
            activeFocusOnTab: false
            focus: !group.leftovers.onChevron
            onToggle: {
                group.choose(false)
                group.leftovers.toggleGroup(group.name)
            }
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

            // The arrows reach the row's chevron; Space or Return opens or closes its items, before the
            // bar's Return takes the key.
            focus: group.leftovers.onChevron
            Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
            Keys.onSpacePressed: group.leftovers.toggleOpen(group.name)
            Keys.onReturnPressed: group.leftovers.toggleOpen(group.name)
            Keys.onEnterPressed: group.leftovers.toggleOpen(group.name)

            FocusRing {
                radius: 8
            }

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    group.choose(true)
                    group.leftovers.toggleOpen(group.name)
                }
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
}
