import QtQuick
import QtQuick.Window
import TessaryUI
import Uninstall

// The preview of one file or folder: its name and size over its text, its picture, the names it holds,
// or a document with its facts; a link, a pipe or anything unread shows its name alone. Escape or Space
// closes it.
Window {
    id: preview

    // "aqua" or "darkAqua" to draw in that appearance; empty for the system's.
    property string appearance
    readonly property QuickLookPanel panel: QuickLookPanel

    width: 560
    height: 440
    minimumWidth: 320
    minimumHeight: 240
    title: panel.name
    visible: panel.shown
    color: Environment.surface.windowTop
    Environment.accentName: "uninstall"
    Component.onCompleted: {
        if (preview.appearance !== "")
            preview.Environment.appearance = preview.appearance
    }
    onClosing: panel.shown = false

    Connections {
        target: preview.panel
        function onFront() {
            preview.raise()
            preview.requestActivate()
            body.forceActiveFocus()
        }
    }

    Item {
        id: body
        objectName: "previewBody"
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: preview.panel.shown = false
        Keys.onSpacePressed: preview.panel.shown = false

        Column {
            id: heading
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 2

            Text {
                objectName: "previewName"
                width: parent.width
                text: preview.panel.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font: WindowFonts.cardTitle
                color: Environment.ink.primary
            }
            Text {
                objectName: "previewSize"
                visible: text !== ""
                text: preview.panel.shows === "folder" ? preview.panel.entriesLine : preview.panel.size
                textFormat: Text.PlainText
                font: WindowFonts.captionText
                color: Environment.ink.secondary
            }
        }

        Item {
            id: content
            anchors.top: heading.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16

            Flickable {
                objectName: "previewText"
                visible: preview.panel.shows === "text"
                anchors.fill: parent
                clip: true
                contentWidth: width
                contentHeight: words.implicitHeight

                Text {
                    id: words
                    width: parent.width
                    text: preview.panel.text
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    font: WindowFonts.monospacedSmall
                    color: Environment.ink.primary
                }
            }
            PreviewImage {
                objectName: "previewImage"
                visible: preview.panel.shows === "image"
                anchors.fill: parent
                image: preview.panel.image
            }
            ListView {
                objectName: "previewList"
                visible: preview.panel.shows === "folder"
                anchors.fill: parent
                clip: true
                model: preview.panel.shows === "folder" ? preview.panel.entries : []
                delegate: Text {
                    required property string modelData
                    width: ListView.view.width
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font: WindowFonts.captionText
                    color: Environment.ink.primary
                }
            }
            // A document of any other kind: a sheet with its size.
            Rectangle {
                objectName: "previewFacts"
                visible: preview.panel.shows === "facts"
                anchors.centerIn: parent
                width: 96
                height: 120
                radius: 8
                color: Environment.surface.card
                border.color: Environment.surface.cardStroke
                border.width: 1

                SymbolImage {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    name: "square.on.square"
                    pointSize: 28
                    color: Environment.ink.tertiary
                }
            }
        }
    }
}
