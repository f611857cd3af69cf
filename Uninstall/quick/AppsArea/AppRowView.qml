import QtQuick
import TessaryUI
import Uninstall

// One installed app in the apps list: its tick box, icon, name with badges, last use and size. A click
// chooses the app, or ticks it while a batch is being ticked; Shift and Control clicks tick by the
// list's rules; the right button opens the row's menu. Everything it shows and does comes from the
// row's roles and `area`.
Item {
    id: row

    required property AppsAreaModel area
    required property string path
    required property string name
    required property var badges
    required property string lastUse
    required property string size
    required property double bytes
    required property bool ticked
    required property bool allowed
    required property bool selected
    required property string accessibleName
    required property string accessibleValue
    required property string icon

    function openMenu(x, y) {
        menuMaker.active = true
        const menu = menuMaker.item as ActionMenu
        menu.openAt(x, y)
    }

    implicitHeight: stack.implicitHeight + 12
    // The list's current row has the keys while the list has them.
    focus: row.ListView.isCurrentItem

    Accessible.role: Accessible.Button
    Accessible.name: row.accessibleName
    Accessible.description: row.accessibleValue
    Accessible.selectable: true
    Accessible.selected: row.selected
    Accessible.onPressAction: row.area.clickRow(row.path, Qt.NoModifier)

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        radius: 10
        continuous: true
        fillTop: row.selected ? Qt.alpha(Environment.accentTop, 0.16) : "transparent"
        fillBottom: row.selected ? Qt.alpha(Environment.accentTop, 0.16) : "transparent"
        strokeTop: row.selected ? Qt.alpha(Environment.accentTop, 0.4) : "transparent"
        strokeBottom: row.selected ? Qt.alpha(Environment.accentTop, 0.4) : "transparent"
        strokeWidth: 1
    }

    // The mark of the row the list's keys stand on, with or without apps ticked.
    FocusRing {
        objectName: "keyMark"
        radius: 10
    }

    // The whole rectangle takes clicks; the tick box above it takes its own.
    MouseArea {
        objectName: "rowClicks"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: (mouse) => {
            // The list a row was clicked in takes the keys, as a clicked table does.
            if (row.ListView.view)
                row.ListView.view.forceActiveFocus(Qt.MouseFocusReason)
            if (mouse.button === Qt.RightButton)
                row.openMenu(mouse.x, mouse.y)
            else
                row.area.clickRow(row.path, mouse.modifiers)
        }
    }

    Item {
        id: stack
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        implicitHeight: Math.max(30, texts.implicitHeight)

        TickBox {
            id: box
            objectName: "tickBox"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            tickState: row.ticked ? "on" : "off"
            enabled: row.allowed
            // The list is the Tab stop; its Space ticks the row.
            activeFocusOnTab: false
            label: row.name
            onToggle: row.area.toggleTick(row.path)
        }
        Image {
            id: image
            objectName: "icon"
            anchors.left: box.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            sourceSize.width: 60
            sourceSize.height: 60
            asynchronous: true
            smooth: true
            source: row.icon
            Accessible.ignored: true
        }
        Column {
            id: texts
            anchors.left: image.right
            anchors.leftMargin: 10
            anchors.right: sizeText.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Row {
                id: nameLine
                width: parent.width
                spacing: 4

                Text {
                    objectName: "name"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, nameLine.width - badgeRow.width - (badgeRow.width > 0 ? 4 : 0))
                    text: row.name
                    textFormat: Text.PlainText
                    font: WindowFonts.buttonLabel
                    color: Environment.ink.primary
                    maximumLineCount: 1
                    elide: Text.ElideMiddle
                }
                Row {
                    id: badgeRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Repeater {
                        model: row.badges
                        delegate: Badge {
                            required property string modelData
                            objectName: "badge"
                            text: modelData
                        }
                    }
                }
            }
            Text {
                objectName: "lastUse"
                visible: row.lastUse !== ""
                width: parent.width
                text: row.lastUse
                textFormat: Text.PlainText
                font: WindowFonts.captionText
                color: Environment.ink.secondary
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        RollingNumber {
            id: sizeText
            objectName: "size"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: row.bytes
            text: row.size
            font: WindowFonts.roundedSmall
            color: Environment.ink.secondary
        }
    }

    // The row's menu, made when it first opens: most rows never open theirs.
    Loader {
        id: menuMaker
        active: false
        sourceComponent: ActionMenu {
            objectName: "rowMenu"
            parent: row // qmllint disable unqualified
            lines: [
                { text: row.area.texts.open, run: () => row.area.openApp(row.path) }, // qmllint disable unqualified
                { text: row.area.texts.showInFinder, run: () => row.area.revealApp(row.path) },
                { divider: true },
                { text: row.area.texts.hide, run: () => row.area.hideApp(row.path) },
            ]
        }
    }
}
