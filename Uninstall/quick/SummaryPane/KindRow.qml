import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// One kind of what goes: a tick box for all its files, and a row that opens onto them with the kind's
// name, how many files, their size and a chevron.
Item {
    id: row

    required property SummaryPaneModel summary
    property int kind
    property string title
    property string count
    property string size
    property string tickState
    property bool open
    property string spoken
    property string spokenValue

    implicitHeight: 34

    TickBox {
        id: box
        objectName: "kindBox"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        tickState: row.tickState
        label: row.title
        onToggle: row.summary.toggleKind(row.kind)
    }
    T.AbstractButton {
        id: opener
        objectName: "kindOpener"
        anchors.left: box.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 8
        height: parent.height
        // Tab reaches the row's opener; Space or Return opens or closes its files.
        focusPolicy: Qt.TabFocus
        Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
        Keys.onReturnPressed: opener.clicked()
        Keys.onEnterPressed: opener.clicked()

        PressAction {}
        FocusRing {
            radius: 8
        }
        Accessible.role: Accessible.Button
        Accessible.name: row.spoken
        Accessible.description: row.spokenValue
        onClicked: row.summary.toggleKindOpen(row.kind)

        contentItem: Item {
            Text {
                id: name
                objectName: "kindTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                textFormat: Text.PlainText
                font: SummaryLook.bodyMedium
                color: Environment.ink.primary
            }
            Text {
                objectName: "kindCount"
                anchors.left: name.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.count
                textFormat: Text.PlainText
                font: WindowFonts.captionText
                color: Environment.ink.tertiary
            }
            Text {
                objectName: "kindSize"
                anchors.right: chevron.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.size
                textFormat: Text.PlainText
                font: WindowFonts.roundedSmall
                color: Environment.ink.secondary
            }
            SymbolImage {
                id: chevron
                objectName: "kindChevron"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                name: "chevron.right"
                pointSize: 10
                weight: Font.Bold
                color: Environment.ink.tertiary
                rotation: SummaryLook.chevronTurn(row.open)
            }
        }
    }
}
