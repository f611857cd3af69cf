import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// The button that opens and closes a list: a chevron, turned down while `open`, and the title, in the
// accent's ink; the whole row takes clicks. Its owner keeps `open` and flips it on `toggle`.
T.AbstractButton {
    id: root

    property bool open: false
    property string title
    signal toggle()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    // Tab reaches it; Space or Return then opens or closes the list. A click leaves the keyboard where it was.
    focusPolicy: Qt.TabFocus
    Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: root.title
    Accessible.description: SummaryLook.disclosureValue(root.open)
    Accessible.onPressAction: root.toggle()

    onClicked: root.toggle()

    contentItem: Row {
        id: row

        spacing: 6

        SymbolImage {
            objectName: "chevron"
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            name: "chevron.right"
            pointSize: 10
            weight: Font.Bold
            color: Environment.accentInk
            rotation: SummaryLook.chevronTurn(root.open)
        }
        Text {
            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: SummaryLook.bodySemibold
            color: Environment.accentInk
        }
    }

    FocusRing {
        radius: 6
    }
}
