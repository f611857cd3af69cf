import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// The header of a batch of ticked apps: how many and their size over the summary line, and a card of
// the apps, each with a button that takes it out of the batch.
Column {
    id: header

    required property SummaryPaneModel summary

    spacing: 12

    Column {
        width: parent.width
        spacing: 2

        RollingNumber {
            objectName: "batchTitle"
            value: header.summary.sizeValue
            text: header.summary.batchTitle
            font: SummaryLook.appTitle
            color: Environment.ink.primary
        }
        Text {
            objectName: "summaryLine"
            width: parent.width
            text: header.summary.summaryLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: SummaryLook.bodyText
            color: Environment.ink.secondary
        }
    }

    Item {
        width: parent.width
        height: apps.implicitHeight + 8

        ShapeView {
            anchors.fill: parent
            radius: 14
            continuous: true
            fillTop: Environment.surface.card
            fillBottom: Environment.surface.card
            strokeTop: Environment.surface.cardStroke
            strokeBottom: Environment.surface.cardStroke
            strokeWidth: 1
        }
        Column {
            id: apps
            x: 4
            y: 4
            width: parent.width - 8

            Repeater {
                model: header.summary.batchRows
                delegate: Item {
                    id: appRow
                    required property batchRow modelData
                    objectName: "batchRow_" + modelData.name
                    width: apps.width // qmllint disable unqualified
                    height: 34

                    Image {
                        id: appIcon
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        source: appRow.modelData.icon
                        sourceSize.width: 48
                        sourceSize.height: 48
                        Accessible.ignored: true
                    }
                    Text {
                        objectName: "batchName"
                        anchors.left: appIcon.right
                        anchors.leftMargin: 8
                        anchors.right: size.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: appRow.modelData.title
                        textFormat: Text.PlainText
                        // By the icon whatever the name's script: the layout's leading edge, not the text's.
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideMiddle
                        font: SummaryLook.bodyMedium
                        color: Environment.ink.primary
                    }
                    Text {
                        id: size
                        anchors.right: untick.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: appRow.modelData.size
                        textFormat: Text.PlainText
                        font: WindowFonts.roundedSmall
                        color: Environment.ink.secondary
                    }
                    T.AbstractButton {
                        id: untick
                        objectName: "untick"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 22
                        implicitHeight: 22
                        focusPolicy: Qt.TabFocus
                        Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
                        Keys.onReturnPressed: untick.clicked()
                        Keys.onEnterPressed: untick.clicked()

                        FocusRing {
                            radius: untick.height / 2
                        }
                        Accessible.role: Accessible.Button
                        Accessible.name: appRow.modelData.untickLabel
                        onClicked: header.summary.untickApp(appRow.modelData.path) // qmllint disable unqualified

                        PressAction {}

                        background: Rectangle {
                            radius: height / 2
                            color: untick.hovered ? Environment.surface.control : "transparent"
                        }
                        contentItem: Item {
                            SymbolImage {
                                anchors.centerIn: parent
                                width: 12
                                height: 12
                                name: "xmark"
                                pointSize: 10
                                weight: Font.Bold
                                color: Environment.ink.secondary
                            }
                        }
                    }
                }
            }
        }
    }
}
