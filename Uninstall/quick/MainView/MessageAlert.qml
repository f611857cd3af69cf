import QtQuick
import TessaryUI
import Uninstall

// The message alert: the model's message as the title of a card over the dimmed window, with Done.
// Done, Return and Escape all let the message go; nothing behind the card takes a click meanwhile.
FocusScope {
    id: alert

    required property MainWindowModel window

    visible: alert.window.showsMessage
    onVisibleChanged: if (visible)
        done.forceActiveFocus()

    Keys.onShortcutOverride: (event) => {
        event.accepted = event.key === Qt.Key_Escape || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            alert.window.dismissMessage()
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (wheel) => { wheel.accepted = true }
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.25)
    }
    Rectangle {
        objectName: "messageCard"
        anchors.centerIn: parent
        width: 380
        height: column.implicitHeight + 48
        radius: 14
        color: Environment.surface.card
        border.color: Environment.surface.cardStroke
        Accessible.role: Accessible.AlertMessage
        Accessible.name: alert.window.message

        Backdrop {
            anchors.fill: parent
            anchors.margins: 1
            radius: 13
        }
        Column {
            id: column

            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 18

            Text {
                objectName: "messageTitle"
                width: parent.width
                text: alert.window.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: WindowFonts.cardTitle
                color: Environment.ink.primary
            }
            PillButton {
                id: done

                objectName: "messageDone"
                anchors.horizontalCenter: parent.horizontalCenter
                text: alert.window.doneTitle
                prominent: true
                focus: true
                onClicked: alert.window.dismissMessage()
            }
        }
    }
}
