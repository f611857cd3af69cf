import QtQuick
import TessaryUI
import QtQuick.Templates as T

// The button of a destructive action: a capsule filled with the danger colour around a short title.
// Clicks count inside the capsule only.
T.AbstractButton {
    id: control

    DangerStyle {
        id: style
        enabled: control.enabled
        pressed: control.down
    }

    font: style.look.font
    leftPadding: style.look.horizontalPadding
    rightPadding: style.look.horizontalPadding
    topPadding: style.look.verticalPadding
    bottomPadding: style.look.verticalPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: style.look.opacity
    scale: style.look.scale
    containmentMask: capsule
    // As the kit's pill buttons: Tab reaches it, a click leaves the keyboard where it was, and Space,
    // Return or Enter press it while it has the keyboard.
    focusPolicy: Qt.TabFocus
    Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    PressAction {}
    FocusRing {
        radius: control.height / 2
    }

    Behavior on opacity {
        enabled: style.animates
        NumberAnimation { duration: style.pressDuration; easing: style.pressEasing }
    }
    Behavior on scale {
        enabled: style.animates
        NumberAnimation { duration: style.pressDuration; easing: style.pressEasing }
    }

    background: Item {
        ShapeView {
            id: capsule
            anchors.fill: parent
            anchors.margins: -reach
            capsule: true
            fillTop: style.look.fillTop
            fillBottom: style.look.fillBottom
            strokeTop: style.look.edge
            strokeBottom: style.look.edge
            strokeWidth: style.look.edgeWidth
            shadowColor: style.look.shadowColor
            shadowRadius: style.look.shadowRadius
            shadowX: style.look.shadowX
            shadowY: style.look.shadowY

            Behavior on fillTop {
                enabled: style.animates
                ColorAnimation { duration: style.pressDuration; easing: style.pressEasing }
            }
            Behavior on fillBottom {
                enabled: style.animates
                ColorAnimation { duration: style.pressDuration; easing: style.pressEasing }
            }
        }
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: style.look.foreground
    }
}
