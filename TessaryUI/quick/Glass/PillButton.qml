import QtQuick
import TessaryUI
import QtQuick.Templates as T

// A button drawn as a capsule around its label (a text, or a symbol and a text): plain or
// prominent, small or large. Clicks count inside the capsule only.
T.AbstractButton {
    id: control

    property bool prominent: false
    property bool large: false
    property string symbol: ""
    // A small bold symbol after the text, such as a chevron that leads on.
    property string trailingSymbol: ""

    PillStyle {
        id: style
        prominent: control.prominent
        large: control.large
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
    // Tab reaches every button, as the desktop's toolkits do and the Mac does with keyboard navigation
    // on; a click leaves the keyboard with the field or list that has it. Space, Return or Enter then
    // press the button that has it, before any shortcut of the window takes Return.
    focusPolicy: Qt.TabFocus
    Keys.onShortcutOverride: (event) => { event.accepted = control.pressKey(event.key) }
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    PressAction {}

    function pressKey(key) {
        return control.activeFocus && (key === Qt.Key_Return || key === Qt.Key_Enter)
    }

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

    contentItem: Row {
        spacing: 5

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: known
            name: control.symbol
            color: style.look.foreground
            pointSize: style.look.fontSize
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: style.look.foreground
            }
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: known
                name: control.trailingSymbol
                color: style.look.foreground
                pointSize: 11
                weight: Font.Bold
            }
        }
    }
}
