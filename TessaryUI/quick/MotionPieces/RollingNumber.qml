import QtQuick
import TessaryUI

// A number text, formatted by its owner, whose digits roll to the new value when `value` changes: up
// when it grows, down when it shrinks, ease-out over 0.6 s. Under reduced motion, or when only the text
// changes, the new text simply replaces the old. It reads as its text.
Item {
    id: root

    property real value: 0
    property string text
    property font font
    property color color: Environment.ink.primary

    // What is on show, and the roll under way ("up", "down" or "none").
    property real shownValue: value
    property string roll: "none"

    implicitWidth: Math.max(current.implicitWidth, leaving.visible ? leaving.implicitWidth : 0)
    implicitHeight: current.implicitHeight
    clip: roll !== "none"

    RollingNumberStyle {
        id: style
    }

    // Value and text are set one after the other; the change is read once both have arrived.
    function settle() {
        const change = style.change(shownValue, value)
        if (change.roll !== "none") {
            rolling.stop()
            leaving.text = current.shownText
            roll = change.roll
            rolling.duration = change.duration
            rolling.easing = change.easing
            rolling.restart()
        }
        current.shownText = text
        shownValue = value
    }
    // Qt 6.4's types give qmllint Qt.callLater as a property, not a method.
    // qmllint disable type
    onValueChanged: Qt.callLater(settle)
    // qmllint enable type
    // Qt 6.4's types give qmllint Qt.callLater as a property, not a method.
    // qmllint disable type
    onTextChanged: Qt.callLater(settle)
    // qmllint enable type
    // Settling once at the start unbinds what is on show from the inputs, so that the first change
    // rolls too when the first value is the default one.
    Component.onCompleted: settle()

    // Digits in cells of one width, so that the number keeps its width as they change.
    DigitText {
        id: leaving
        visible: root.roll !== "none"
        font: root.font
        color: root.color
        y: root.roll === "up" ? -rolling.share * root.height : rolling.share * root.height
        opacity: 1 - rolling.share
        Accessible.ignored: true
    }

    DigitText {
        id: current
        objectName: "current"
        property string shownText: root.text
        text: shownText
        font: root.font
        color: root.color
        y: root.roll === "up" ? (1 - rolling.share) * root.height : root.roll === "down" ? -(1 - rolling.share) * root.height : 0
        opacity: root.roll === "none" ? 1 : rolling.share
        Accessible.role: Accessible.StaticText
        Accessible.name: root.text
    }

    NumberAnimation {
        id: rolling
        objectName: "rolling"
        property real share: 1
        target: rolling
        property: "share"
        from: 0
        to: 1
        onFinished: root.roll = "none"
    }
}
