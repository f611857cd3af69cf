import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// One file: its tick box, name (and folder in the list of what may also be the app's), a lock when it
// needs a password, Show in Finder while the pointer is over it, and its size. The context menu offers
// Quick Look and Show in Finder; screen readers get Tick, Quick Look and Show in Finder.
Item {
    id: row

    required property SummaryPaneModel summary
    property string path
    property string title
    property string folder
    property string size
    property bool ticked
    property bool tickable
    property bool needsRoot
    property string tip
    property string spokenName
    property string spokenValue
    property bool showFolder: false
    property real indent: 0

    implicitHeight: Math.max(texts.implicitHeight, 20) + 8
    Accessible.role: Accessible.ListItem
    Accessible.name: row.spokenName
    Accessible.description: row.spokenValue
    Accessible.onPressAction: row.tick()

    function tick() { if (row.tickable) row.summary.tickFile(row.path) }
    function quickLook() { row.summary.quickLook(row.path) }
    function reveal() { row.summary.reveal(row.path) }

    Rectangle {
        objectName: "hoverFill"
        x: row.indent
        width: parent.width - row.indent
        height: parent.height
        radius: 8
        color: hover.hovered ? Environment.surface.control : "transparent"
    }
    HoverHandler {
        id: hover
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => menu.openAt(mouse.x, mouse.y)
    }
    HelpTip {
        objectName: "fileTip"
        parent: row
        visible: hover.hovered && row.tip !== ""
        text: row.tip
        font: WindowFonts.captionText
    }

    TickBox {
        id: box
        objectName: "tickBox"
        x: row.indent + 8
        anchors.verticalCenter: parent.verticalCenter
        tickState: row.ticked ? "on" : "off"
        enabled: row.tickable
        label: row.title
        onToggle: row.tick()
    }
    Column {
        id: texts
        anchors.left: box.right
        anchors.leftMargin: 8
        anchors.right: lock.visible ? lock.left : trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        Text {
            objectName: "fileName"
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: SummaryLook.bodyText
            color: Environment.ink.primary
        }
        Text {
            objectName: "folder"
            visible: row.showFolder
            width: parent.width
            text: row.folder
            textFormat: Text.PlainText
            elide: Text.ElideLeft
            font: WindowFonts.captionText
            color: Environment.ink.tertiary
        }
    }
    SymbolImage {
        id: lock
        objectName: "lock"
        visible: row.needsRoot
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        name: "lock.fill"
        pointSize: 10
        color: Environment.ink.tertiary
        Accessible.name: row.summary.lockText
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        T.AbstractButton {
            id: reveal
            objectName: "revealButton"
            visible: hover.hovered
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 20
            implicitHeight: 20
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.Button
            Accessible.name: row.summary.showInFinderText
            onClicked: row.reveal()

            PressAction {}
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    name: "magnifyingglass"
                    pointSize: 11
                    color: Environment.ink.secondary
                }
            }
        }
        Text {
            objectName: "fileSize"
            anchors.verticalCenter: parent.verticalCenter
            text: row.size
            textFormat: Text.PlainText
            font: WindowFonts.roundedSmall
            color: Environment.ink.secondary
        }
    }

    ActionMenu {
        id: menu
        objectName: "fileMenu"
        lines: [
            { text: row.summary.quickLookText, run: () => row.quickLook() },
            { text: row.summary.showInFinderText, run: () => row.reveal() },
        ]
    }
}
