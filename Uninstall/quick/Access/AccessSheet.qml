import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// The Full Disk Access sheet's content: the kit's permission step in the first-start or the again
// wording, what happens without the permission, "Quit and Reopen" and the main button, Not Now while
// the permission is off and Continue once it is on. Escape answers like Not Now.
FocusScope {
    id: sheet

    required property Access access

    implicitWidth: 560
    implicitHeight: stack.implicitHeight + 2 * 28
    Accessible.role: Accessible.Dialog
    Accessible.name: access.title

    Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Escape }
    Keys.onEscapePressed: sheet.access.finish()

    // Return presses Continue once the permission is on; while it is off, the step's Open System
    // Settings takes it.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.visible && sheet.access !== null && sheet.access.monitor.granted
        onActivated: sheet.access.finish()
    }

    Backdrop {
        anchors.fill: parent
    }

    Column {
        id: stack

        x: 28
        y: 28
        width: parent.width - 2 * 28
        spacing: 0

        PermissionStep {
            objectName: "step"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            permission: "fullDiskAccess"
            productName: sheet.access.productName
            title: sheet.access.title
            why: sheet.access.why
            symbol: "externaldrive.fill.badge.checkmark"
            granted: sheet.access.monitor.granted
            open: function () { sheet.access.monitor.open() }
            returnOpens: true
        }
        Item {
            width: 1
            height: 16
        }
        Text {
            objectName: "without"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(440, parent.width)
            text: sheet.access.without
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: WindowFonts.captionText
            color: Environment.ink.secondary
        }
        Item {
            width: 1
            height: 16
        }
        Item {
            width: parent.width
            height: Math.max(reopen.implicitHeight, mainButton.implicitHeight)

            T.AbstractButton {
                id: reopen

                objectName: "reopen"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: reopenLabel.implicitWidth
                implicitHeight: reopenLabel.implicitHeight
                text: sheet.access.reopenTitle
                hoverEnabled: true
                // As the kit's buttons: Tab reaches it and rings it, and Space, Return or a screen reader's
                // Press presses it, before the sheet's Return takes the key.
                focusPolicy: Qt.TabFocus
                Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
                Keys.onReturnPressed: reopen.clicked()
                Keys.onEnterPressed: reopen.clicked()
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.description: sheet.access.reopenHelp
                Accessible.onPressAction: if (reopen.enabled) reopen.clicked()
                onClicked: sheet.access.relaunch()

                FocusRing {
                    radius: 4
                }

                contentItem: Text {
                    id: reopenLabel

                    text: reopen.text
                    textFormat: Text.PlainText
                    font: WindowFonts.captionText
                    color: Environment.accentInk
                }
                HelpTip {
                    objectName: "reopenTip"
                    parent: reopen
                    visible: reopen.hovered
                    text: sheet.access.reopenHelp
                    font: WindowFonts.captionText
                }
            }
            PillButton {
                id: mainButton

                objectName: "mainButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.access.mainTitle
                prominent: sheet.access.mainProminent
                large: true
                onClicked: sheet.access.finish()
            }
        }
    }
}
