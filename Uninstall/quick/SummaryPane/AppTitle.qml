import QtQuick
import TessaryUI
import Uninstall

// An app's icon, name and facts line, with optional trailing content (`trailing`) at the right.
Item {
    id: title

    required property SummaryPaneModel summary
    default property alias trailing: trailingRow.data

    implicitWidth: 400
    implicitHeight: Math.max(56, texts.implicitHeight)

    Image {
        id: icon
        objectName: "appIcon"
        width: 56
        height: 56
        anchors.verticalCenter: parent.verticalCenter
        source: title.summary.appIcon
        sourceSize.width: 112
        sourceSize.height: 112
        fillMode: Image.PreserveAspectFit
        Accessible.ignored: true
    }
    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: trailingRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            objectName: "appName"
            width: parent.width
            text: title.summary.appName
            textFormat: Text.PlainText
            // By the icon whatever the name's script: the layout's leading edge, not the text's.
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: SummaryLook.appTitle
            color: Environment.ink.primary
        }
        Row {
            objectName: "factsLine"
            spacing: 6

            Repeater {
                model: title.summary.factsLine
                delegate: Text {
                    required property string modelData
                    text: modelData
                    textFormat: Text.PlainText
                    font: SummaryLook.bodyText
                    color: Environment.ink.secondary
                }
            }
        }
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
