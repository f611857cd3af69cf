import QtQuick
import QtQuick.Templates as T

// A screen reader's Press on a control, taken as a click there: put it in the control, or beside it with
// the control as `target`. Qt's button templates offer a Press and leave it unanswered; here a button
// says `clicked`, as a click does, and a control that is no button says `activated` here instead. With
// `toggles` the screen reader's Toggle does the same, for a box or a switch. A disabled or hidden control
// takes neither, as it takes no click.
Item {
    id: press

    property Item target: parent
    property bool toggles: false

    signal activated()

    function act() {
        const control = press.target
        if (!control.enabled || !control.visible)
            return
        const button = control as T.AbstractButton
        if (button)
            button.clicked()
        else
            press.activated()
    }

    visible: false

    Connections {
        target: press.target ? press.target.Accessible : null

        function onPressAction() { press.act() }
    }
    // Only a control that toggles offers the action at all.
    Connections {
        target: press.toggles && press.target ? press.target.Accessible : null

        function onToggleAction() { press.act() }
    }
}
