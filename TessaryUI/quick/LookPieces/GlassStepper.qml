import QtQuick
import TessaryUI

// A whole number `value` kept between `from` and `to`, stepped by `stepSize`: a capsule with a minus
// button, the value and a plus button. The buttons, the arrow keys while it has focus (Left and Down
// step down, Right and Up step up) and the screen reader's decrement and increment write the clamped
// value and say so by `moved` when it changed. With `typed` the middle is a number field in the current locale: a
// committed number is clamped before it is written, and text that is no whole number, or is too long for
// 64 bits, is not committed; Left and Right then move the field's caret and the stepper itself takes no
// focus. `valueText` formats the value for the plain middle and for screen readers; `title` names it.
Item {
    id: root

    property real value: 0
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property bool typed: false
    property string title
    property var valueText: function(value) { return String(value) }

    signal moved()

    readonly property bool typing: field.activeFocus

    GlassStepperStyle {
        id: style
        // Qt 6.4's qmllint knows no 64-bit integer, the type of these inputs.
        // qmllint disable type
        from: root.from
        to: root.to
        stepSize: root.stepSize
        value: root.value
        // qmllint enable type
        focused: root.activeFocus || root.typing
    }

    function write(next) {
        if (!root.enabled || next === undefined || next === root.value)
            return
        root.value = next
        root.moved()
    }

    function nudge(steps) {
        root.write(style.nudged(steps))
    }

    function answer(event, typed) {
        const steps = style.keySteps(event.key, typed)
        if (steps === undefined) {
            event.accepted = false
            return
        }
        event.accepted = true
        nudge(steps)
    }

    implicitWidth: row.implicitWidth + 2 * style.look.padding
    implicitHeight: row.implicitHeight + 2 * style.look.padding
    activeFocusOnTab: !typed && enabled

    Keys.onPressed: event => {
        if (root.typed)
            event.accepted = false
        else
            root.answer(event, false)
    }

    Accessible.role: typed ? Accessible.Grouping : Accessible.SpinBox
    Accessible.name: typed ? "" : root.title
    // To the linter a function held in a var property is a value it may not call.
    // qmllint disable type
    Accessible.description: typed ? "" : root.valueText(root.value)
    // qmllint enable type
    Accessible.focusable: !typed
    Accessible.onIncreaseAction: if (!root.typed) root.nudge(1)
    Accessible.onDecreaseAction: if (!root.typed) root.nudge(-1)

    ShapeView {
        objectName: "capsule"
        anchors.fill: parent
        anchors.margins: -reach
        capsule: true
        fillTop: style.look.fill
        fillBottom: style.look.fill
        strokeTop: style.look.border
        strokeBottom: style.look.border
        strokeWidth: style.look.borderWidth
    }

    Row {
        id: row
        x: style.look.padding
        y: style.look.padding
        spacing: style.look.spacing

        Item {
            id: minus
            objectName: "minus"
            width: style.look.button
            height: style.look.button
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.enabled && style.look.canDecrease
            Accessible.ignored: true

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: style.look.buttonFill
                opacity: style.look.minusOpacity
            }
            SymbolImage {
                anchors.centerIn: parent
                name: "minus"
                color: style.look.minusGlyph
                pointSize: style.look.glyphSize
                weight: style.look.glyphWeight
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.nudge(-1)
            }
        }

        Item {
            id: middle
            width: root.typed ? style.look.fieldWidth : Math.max(style.look.valueMinWidth, rolling.implicitWidth)
            height: Math.max(rolling.implicitHeight, field.implicitHeight)
            anchors.verticalCenter: parent.verticalCenter

            RollingNumber {
                id: rolling
                objectName: "valueText"
                visible: !root.typed
                anchors.centerIn: parent
                value: root.value
                // To the linter a function held in a var property is a value it may not call.
                // qmllint disable type
                text: root.valueText(root.value)
                // qmllint enable type
                font: style.look.valueFont
                color: style.look.valueColor
                Accessible.ignored: true
            }

            TextInput {
                id: field
                objectName: "field"
                visible: root.typed
                enabled: root.typed && root.enabled
                anchors.fill: parent
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                font: style.look.valueFont
                color: style.look.valueColor
                selectByMouse: true
                activeFocusOnTab: root.typed && root.enabled
                text: style.look.fieldText

                Accessible.role: Accessible.EditableText
                Accessible.name: root.title

                // Up and Down step the value; every other key belongs to the field.
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                        root.answer(event, true)
                }

                function commit() {
                    const next = style.committed(field.text)
                    if (next !== undefined)
                        root.write(next)
                    // Shows the stored value again, also after text that was not committed.
                    field.text = Qt.binding(function() { return style.look.fieldText })
                }

                onAccepted: commit()
                onActiveFocusChanged: if (!activeFocus) commit()
            }
        }

        Item {
            id: plus
            objectName: "plus"
            width: style.look.button
            height: style.look.button
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.enabled && style.look.canIncrease
            Accessible.ignored: true

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: style.look.buttonFill
                opacity: style.look.plusOpacity
            }
            SymbolImage {
                anchors.centerIn: parent
                name: "plus"
                color: style.look.plusGlyph
                pointSize: style.look.glyphSize
                weight: style.look.glyphWeight
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.nudge(1)
            }
        }
    }
}
