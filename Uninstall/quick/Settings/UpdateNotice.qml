import QtQuick
import TessaryUI
import Uninstall

// The small window in which a check for a newer version of the application says what it found.
Window {
    id: notice

    property string text
    property string name
    property string doneTitle: "OK"

    width: 380
    height: column.implicitHeight + 40
    minimumWidth: 380
    maximumWidth: 380
    title: name
    flags: Qt.Dialog

    Environment.accentName: "uninstall"

    Backdrop {
        anchors.fill: parent
    }
    Column {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16

        Text {
            objectName: "noticeText"
            width: parent.width
            text: notice.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: WindowFonts.buttonLabel
            color: Environment.ink.primary
        }
        PillButton {
            objectName: "noticeDone"
            anchors.right: parent.right
            prominent: true
            text: notice.doneTitle
            onClicked: notice.close()
        }
    }
}
