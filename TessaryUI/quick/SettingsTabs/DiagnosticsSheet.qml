import QtQuick
import QtQuick.Controls as Controls
import TessaryUI

// The sheet that shows the report for support before anything leaves the machine (see
// `DiagnosticsSheetBody`), over the window and centred. Cancel or Escape closes it; Open in Mail or
// Return opens a mail to support with the report and closes it. Its body, and with it the Copy mark's
// timers, lives only while the sheet is open.
Controls.Popup {
    id: sheet

    property string text
    // The sheet stands over the window, outside its owner's view tree: the owner hands down what its
    // views read from their environment.
    property MacCallsTable macCalls
    property string appearance
    property string accentName
    readonly property var body: loader.item

    parent: Controls.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    // Escape is the Cancel button's; a click outside closes nothing.
    closePolicy: Controls.Popup.NoAutoClose
    padding: 0

    // A style takes the appearance of the item it stands in: the background's, not the sheet's own.
    background: Rectangle {
        Environment.appearance: sheet.appearance
        radius: 10
        color: form.look.sheetFill
        border.color: form.look.stroke

        FormStyle {
            id: form
        }
    }

    contentItem: Loader {
        id: loader
        active: sheet.visible
        focus: true
        // A Loader makes its item in a context of its own, where Qt 6.4 refuses a bound component: the
        // item reads the ids of this file.
        // qmllint disable unqualified
        sourceComponent: DiagnosticsSheetBody {
            Environment.macCalls: sheet.macCalls
            Environment.appearance: sheet.appearance
            Environment.accentName: sheet.accentName
            text: sheet.text
            focus: true
            onCancelled: sheet.close()
            onMailed: sheet.close()
        }
        // qmllint enable unqualified
    }
}
