import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// The chevron that opens and closes a list: pointing down while `open`, right otherwise, with an
// optional `title` beside it. Pressing it says `toggled`; its owner keeps `open`.
T.AbstractButton {
    id: root

    property bool open: false
    property string title
    signal toggled()

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, 16)
    // Tab reaches it; Space or Return then opens or closes the list. A click leaves the keyboard where it was.
    focusPolicy: Qt.TabFocus
    Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: root.title !== "" ? root.title : root.text
    Accessible.description: root.open ? root.shownText : root.hiddenText
    // The accessibility value, in the catalog's words.
    property string shownText
    property string hiddenText

    onClicked: root.toggled()

    PressAction {}

    contentItem: Row {
        id: row

        spacing: 4

        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter

            SymbolImage {
                objectName: "chevron"
                anchors.centerIn: parent
                name: root.open ? "chevron.down" : "chevron.right"
                pointSize: 11
                weight: Font.Bold
                color: Environment.ink.tertiary
            }
        }
        Text {
            visible: root.title !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: WindowFonts.buttonLabel
            color: Environment.ink.secondary
        }
    }

    FocusRing {
        radius: 6
    }
}
