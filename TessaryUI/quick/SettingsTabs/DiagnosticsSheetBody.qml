import QtQuick
import QtQuick.Controls as Controls
import TessaryUI

// What the diagnostics sheet holds: its title and lead, the report as it stands in a scrolling text
// field, and Copy, Cancel and Open in Mail. Copy puts the report on the pasteboard of
// `Environment.macCalls` and shows a check mark for 1.5 seconds; the mark's timers end with the body.
// Escape cancels and Return mails while the body has the focus.
Column {
    id: body

    property string text
    readonly property alias sheetState: sheetState

    // The report's scroll bar, a system control, takes the appearance's colours.
    palette.button: form.look.buttonFill
    palette.buttonText: form.look.labelColor
    palette.windowText: form.look.labelColor
    palette.window: form.look.buttonFill
    palette.base: form.look.textBackground
    palette.text: form.look.labelColor
    palette.mid: form.look.stroke
    palette.midlight: form.look.switchTrack
    palette.light: form.look.buttonFill
    palette.dark: Environment.accentBottom
    palette.highlight: Environment.accentTop
    palette.highlightedText: Environment.ink.onAccent

    signal cancelled()
    signal mailed()

    function mail() {
        sheetState.email()
        body.mailed()
    }

    DiagnosticsSheetState {
        id: sheetState
        text: body.text
    }
    FormStyle {
        id: form
    }

    width: 520
    padding: 20
    spacing: 10
    focus: true
    Keys.onEscapePressed: body.cancelled()
    Keys.onReturnPressed: body.mail()
    Keys.onEnterPressed: body.mail()

    Text {
        objectName: "sheetTitle"
        text: sheetState.title
        font: form.look.sheetTitleFont
        color: form.look.labelColor
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: body.width - 2 * body.padding
        text: sheetState.lead
        wrapMode: Text.Wrap
        font: form.look.labelFont
        color: form.look.detailColor
    }
    Rectangle {
        width: body.width - 2 * body.padding
        height: 300
        radius: 6
        color: form.look.textBackground
        border.color: form.look.separator
        border.width: 1
        clip: true

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: 1
            contentHeight: report.height
            boundsBehavior: Flickable.StopAtBounds
            Controls.ScrollBar.vertical: Controls.ScrollBar {
                policy: Controls.ScrollBar.AlwaysOn
            }

            TextEdit {
                id: report
                objectName: "reportText"
                width: scroller.width
                padding: 10
                text: sheetState.text
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: form.look.reportFont
                color: form.look.labelColor
                // The keys stay the sheet's: Return mails, Escape cancels.
                activeFocusOnPress: false
            }
        }
    }
    Row {
        width: body.width - 2 * body.padding
        spacing: 8

        PillButton {
            id: copyButton
            objectName: "copyButton"
            symbol: sheetState.copySymbol
            text: sheetState.copyText
            onClicked: sheetState.copy()
        }
        Item {
            width: parent.width - copyButton.width - cancelButton.width - mailButton.width - 3 * parent.spacing
            height: 1
        }
        PillButton {
            id: cancelButton
            objectName: "cancelButton"
            text: sheetState.cancelText
            onClicked: body.cancelled()
        }
        PillButton {
            id: mailButton
            objectName: "mailButton"
            prominent: true
            text: sheetState.openInMailText
            onClicked: body.mail()
        }
    }
}
