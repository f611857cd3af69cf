import QtQuick
import TessaryUI
import QtQuick.Templates as T

// The kit's single-line text field in the glass look: an optional leading symbol, the text (plain,
// secret or fixed-width) over its prompt, and a clear button once there is text. The border lights up in
// the accent while the field has the keyboard focus. `label` names the field to screen readers; without
// one the prompt does.
Item {
    id: field

    property string prompt
    property alias text: input.text
    property string symbol
    // "plain", "secure" or "monospaced".
    property string kind: "plain"
    property string label
    // Whether the text has the keyboard focus.
    readonly property bool fieldFocused: input.activeFocus

    // Return in the field.
    signal submitted()
    // A key pressed in the field, before the text sees it: accept it to keep it from the text.
    signal keyPressed(var event)

    function focusField() { input.forceActiveFocus(Qt.ShortcutFocusReason) }
    function releaseFocus() { input.focus = false }

    GlassFieldStyle {
        id: style
        kind: field.kind
        focused: input.activeFocus
    }

    implicitWidth: row.implicitWidth + 2 * style.look.horizontalPadding
    implicitHeight: Math.max(style.look.minHeight, row.implicitHeight)

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        radius: style.look.radius
        fillTop: style.look.fill
        fillBottom: style.look.fill
        strokeTop: style.look.border
        strokeBottom: style.look.border
        strokeWidth: style.look.borderWidth
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: style.look.horizontalPadding
        anchors.rightMargin: style.look.horizontalPadding
        spacing: style.look.spacing

        SymbolImage {
            id: leading
            anchors.verticalCenter: parent.verticalCenter
            visible: field.symbol.length > 0
            name: field.symbol
            color: style.look.symbolColor
            pointSize: style.look.symbolSize
            weight: style.look.symbolWeight
            Accessible.ignored: true
        }

        TextInput {
            id: input
            objectName: "glassFieldInput"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - (leading.visible ? leading.width + row.spacing : 0)
                   - (clear.visible ? clear.width + row.spacing : 0)
            clip: true
            font: style.look.font
            color: style.look.textColor
            echoMode: field.kind === "secure" ? TextInput.Password : TextInput.Normal
            selectByMouse: true
            // A field is a stop of its window's Tab order, as every text field is.
            activeFocusOnTab: true
            onAccepted: field.submitted()
            Keys.onPressed: (event) => {
                event.accepted = false
                field.keyPressed(event)
            }
            // Control with Backspace or Delete takes a word out of the text here, so the field keeps
            // those keys even where a window binds them to a command of its own.
            Keys.onShortcutOverride: (event) => {
                if ((event.modifiers & Qt.ControlModifier)
                        && (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete))
                    event.accepted = true
            }
            Accessible.role: Accessible.EditableText
            Accessible.name: field.label.length > 0 ? field.label : field.prompt
            Accessible.passwordEdit: field.kind === "secure"

            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0
                text: field.prompt
                font: input.font
                color: style.look.promptColor
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }

        T.AbstractButton {
            id: clear
            objectName: "glassFieldClear"
            anchors.verticalCenter: parent.verticalCenter
            visible: input.text.length > 0
            focusPolicy: Qt.NoFocus
            implicitWidth: mark.implicitWidth
            implicitHeight: mark.implicitHeight
            onClicked: input.text = ""
            Accessible.role: Accessible.Button
            Accessible.name: style.look.clearLabel

            PressAction {}

            contentItem: SymbolImage {
                id: mark
                name: style.look.clearSymbol
                color: style.look.clearColor
                pointSize: style.look.clearSize
            }
        }
    }
}
