import QtQuick
import TessaryUI

// A toggle drawn as a tick box beside its label. A click on the mark, the label or the space between
// them, or Space while it has focus, flips `checked` and says `toggled`; a disabled toggle takes neither
// but keeps its mark's look. It never shows partly ticked. With `labelHidden` only the mark is drawn, and
// screen readers still read the label, with "On" or "Off", as a toggle.
Item {
    id: toggle

    property bool checked: false
    property string text
    property bool labelHidden: false

    signal toggled()

    function flip() {
        if (!toggle.enabled)
            return
        toggle.checked = !toggle.checked
        toggle.toggled()
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    activeFocusOnTab: enabled

    Keys.onSpacePressed: toggle.flip()

    Accessible.role: Accessible.CheckBox
    Accessible.name: toggle.text
    Accessible.description: mark.look.toggleValue
    Accessible.focusable: true
    Accessible.checkable: true
    Accessible.checked: toggle.checked

    PressAction {
        toggles: true
        onActivated: toggle.flip()
    }

    Row {
        id: row
        spacing: mark.look.toggleSpacing

        // Drawn with the enabled look whatever the toggle's state.
        TickBoxMark {
            id: mark
            objectName: "mark"
            anchors.verticalCenter: parent.verticalCenter
            tickState: toggle.checked ? "on" : "off"
            markEnabled: true

            // Around the mark while Tab has brought the keyboard to the toggle.
            FocusRing {
                radius: 5
                shown: toggle.activeFocus
            }
        }
        Text {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            visible: !toggle.labelHidden
            text: toggle.text
            font: mark.look.labelFont
            color: mark.look.labelColor
            Accessible.ignored: true
        }
    }

    // Over everything: the mark, the label and the space between are one click target.
    MouseArea {
        anchors.fill: parent
        enabled: toggle.enabled
        onClicked: toggle.flip()
    }
}
