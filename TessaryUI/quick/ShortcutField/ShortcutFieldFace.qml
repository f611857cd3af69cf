import QtQuick
import QtQuick.Templates as T
import TessaryUI

// The shortcut field as drawn in one state: a capsule holding one centred line (the shortcut, "Not set"
// or the recording texts), a ring around it while it has the keys and, when the state shows it, a clear
// button. It decides nothing: the field
// sets its state, and the gallery shows each state through it.
Item {
    id: face

    // `{ keyCode, modifiers }`, or null for none.
    property var shortcut: null
    property bool clashes: false
    property bool recording: false
    property bool refused: false
    property bool hover: false
    property bool focused: false
    readonly property shortcutFieldStyleLook look: style.look
    readonly property bool clearHovered: clear.hovered

    signal clearClicked()

    ShortcutFieldStyle {
        id: style
        shortcut: face.shortcut
        clashes: face.clashes
        recording: face.recording
        refused: face.refused
        hover: face.hover
        focused: face.focused
        showsRecording: face.Environment.showsShortcutRecording
    }

    implicitWidth: style.look.width
    implicitHeight: style.look.height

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

        Behavior on fillTop { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
        Behavior on fillBottom { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
        Behavior on strokeTop { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
        Behavior on strokeBottom { ColorAnimation { duration: style.animation.duration; easing: style.animation.easing } }
    }

    // Where the keys go: a ring around the capsule, outside its edge.
    ShapeView {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -style.look.focusRingWidth - reach
        visible: style.look.showsFocusRing
        capsule: true
        fillTop: "transparent"
        fillBottom: "transparent"
        strokeTop: style.look.focusRing
        strokeBottom: style.look.focusRing
        strokeWidth: style.look.focusRingWidth
    }

    Text {
        id: label
        objectName: "label"
        anchors.left: parent.left
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.leftMargin: style.look.horizontalPadding
        anchors.rightMargin: clear.visible ? style.look.spacing : style.look.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: style.look.text
        textFormat: Text.PlainText
        font: style.look.font
        color: style.look.textColor
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: style.look.font.pointSize * style.look.minimumScale
        Accessible.ignored: true
    }

    T.AbstractButton {
        id: clear
        objectName: "clear"
        anchors.right: parent.right
        anchors.rightMargin: style.look.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: style.look.showsClear
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        implicitWidth: mark.implicitWidth
        implicitHeight: mark.implicitHeight
        onClicked: face.clearClicked()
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
