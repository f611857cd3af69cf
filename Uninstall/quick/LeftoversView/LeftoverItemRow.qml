import QtQuick
import TessaryUI
import Uninstall

// An item of an open group of leftovers: its box, its file name, a lock when it needs the password, and
// its size; its folder and why it was found as its help, and Quick Look and Show in Finder on a right click
// or, while the arrows stand on its box, on the menu key.
FocusScope {
    id: item

    required property LeftoversViewModel leftovers
    required property int index
    required property string edge
    required property string text
    required property string size
    required property string tick
    required property string path
    required property bool needsRoot
    required property string help

    objectName: "item_" + item.text
    focus: item.ListView.isCurrentItem

    // Opens the row's menu at (x, y) of the row; by the keys below the box.
    function openMenu(x, y) {
        menu.openAt(x, y)
    }
    function openMenuByKeys() {
        menu.openFrom(itemBox)
    }
    height: row.height + (edge === "bottom" || edge === "both" ? 4 : 0)

    CardSlice {
        anchors.fill: parent
        edge: item.edge
    }

    Item {
        id: row

        x: 4
        width: parent.width - 8
        height: Math.max(itemName.implicitHeight, itemBox.height) + 8

        MouseArea {
            id: itemArea

            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            hoverEnabled: true
            onClicked: (mouse) => {
                item.leftovers.choose(item.index, false)
                item.openMenu(mouse.x, mouse.y)
            }
        }
        TickBox {
            id: itemBox

            objectName: "itemBox"
            x: 30
            anchors.verticalCenter: parent.verticalCenter
            label: item.text
            tickState: item.tick
            enabled: !item.leftovers.working
            activeFocusOnTab: false
            focus: true
            onToggle: {
                item.leftovers.choose(item.index, false)
                if (item.ListView.view)
                    item.ListView.view.forceActiveFocus(Qt.MouseFocusReason)
                item.leftovers.tickItem(item.path, item.tick !== "on")
            }
        }
        Text {
            id: itemName

            anchors.left: itemBox.right
            anchors.leftMargin: 8
            anchors.right: lock.visible ? lock.left : itemSize.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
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
            visible: item.needsRoot
            name: "lock.fill"
            pointSize: 10
            color: Environment.ink.tertiary
            Accessible.role: Accessible.Graphic
            Accessible.name: item.leftovers.lockLabel
        }
        Text {
            id: itemSize

            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: item.size
            textFormat: Text.PlainText
            font: WindowFonts.roundedSmall
            color: Environment.ink.secondary
        }
        HelpTip {
            objectName: "help"
            parent: row
            visible: itemArea.containsMouse
            text: item.help
            font: WindowFonts.captionText
        }
        ActionMenu {
            id: menu

            objectName: "itemMenu"
            lines: [
                { text: item.leftovers.quickLookTitle, run: () => item.leftovers.quickLook(item.path) },
                { text: item.leftovers.showInFinderTitle, run: () => item.leftovers.reveal(item.path) },
            ]
        }
    }
}
