import QtQuick
import TessaryUI
import Uninstall

// One browser extension: its tick box, icon, name with the browser's badge, the profiles it is in and
// its size. A click anywhere on the row ticks or unticks it.
Item {
    id: row

    required property ExtensionsViewModel extensions
    required property int index
    required property string path
    required property string name
    required property string browser
    required property string profiles
    required property string size
    required property bool ticked
    required property string label
    required property string icon

    objectName: "extension" + index
    implicitHeight: Math.max(28, texts.implicitHeight) + 12

    Accessible.role: Accessible.Button
    Accessible.name: row.label
    Accessible.description: row.ticked ? row.extensions.tickedText : row.extensions.notTickedText
    Accessible.onPressAction: row.extensions.toggle(row.path)

    MouseArea {
        objectName: "rowClicks"
        anchors.fill: parent
        onClicked: row.extensions.toggle(row.path)
    }

    TickBox {
        id: box

        objectName: "box"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        label: row.name
        tickState: row.ticked ? "on" : "off"
        onToggle: row.extensions.toggle(row.path)
    }
    Image {
        id: image

        anchors.left: box.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        sourceSize.width: 56
        sourceSize.height: 56
        source: row.icon
        asynchronous: true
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
            width: parent.width
            spacing: 4

            Text {
                objectName: "name"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - badge.width - 4)
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: WindowFonts.buttonLabel
                color: Environment.ink.primary
            }
            Badge {
                id: badge

                anchors.verticalCenter: parent.verticalCenter
                text: row.browser
            }
        }
        Text {
            objectName: "profiles"
            width: parent.width
            text: row.profiles
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: WindowFonts.captionText
            color: Environment.ink.secondary
        }
    }
    Text {
        id: sizeText

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.size
        textFormat: Text.PlainText
        font: WindowFonts.roundedSmall
        color: Environment.ink.secondary
    }
}
