import QtQuick
import QtQuick.Templates as T
import TessaryUI

// A row's context menu, as an app row's: Open, Show in Finder, a divider, Hide from the List. `lines` are
// `{ text, run }`, or `{ divider: true }`; a line runs on a click, or on Return or Space once the arrows
// have reached it.
T.Popup {
    id: menu

    property var lines: []
    property int highlighted: -1

    function choose(index) {
        const line = menu.lines[index]
        if (!line || line.divider)
            return
        menu.close()
        line.run()
    }
    function step(by) {
        let at = menu.highlighted
        for (let tries = 0; tries < menu.lines.length; ++tries) {
            at = (at + by + menu.lines.length) % menu.lines.length
            if (!menu.lines[at].divider)
                break
        }
        menu.highlighted = at
    }

    // Kept inside the window: a menu opened near an edge shifts back into it.
    margins: style.look.menuGap
    padding: style.look.menuPadding
    implicitWidth: Math.max(180, column.implicitWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    // The item that had the keyboard when the menu opened (the button that opened it): it takes the
    // keyboard back when the menu goes, so that Tab goes on from there.
    property Item keysBefore: null

    onAboutToShow: {
        menu.highlighted = -1
        menu.keysBefore = column.Window.activeFocusItem
    }
    onClosed: {
        if (menu.keysBefore && menu.keysBefore.visible)
            menu.keysBefore.forceActiveFocus(Qt.TabFocusReason)
        menu.keysBefore = null
    }

    // The style stands in an item of the menu's own, which follows the row's environment: the menu itself
    // is no item, and an object outside every item reads the application's appearance.
    Item {
        visible: false

        MenuChipStyle {
            id: style
        }
    }

    background: Item {
        ShapeView {
            anchors.fill: parent
            anchors.margins: -reach
            radius: style.look.menuRadius
            fillTop: style.look.menuFillTop
            fillBottom: style.look.menuFillBottom
            shadowColor: style.look.menuShadowColor
            shadowRadius: style.look.menuShadowRadius
            shadowY: style.look.menuShadowY
        }
        ShapeView {
            anchors.fill: parent
            radius: style.look.menuRadius
            strokeTop: style.look.menuEdgeTop
            strokeBottom: style.look.menuEdgeBottom
            strokeWidth: style.look.menuEdgeWidth
        }
    }

    contentItem: Column {
        id: column
        focus: true
        Accessible.role: Accessible.PopupMenu

        Repeater {
            model: menu.lines

            delegate: Item {
                id: line

                required property var modelData
                required property int index
                readonly property bool divider: modelData.divider === true

                MenuChipLineStyle {
                    id: lineStyle
                    kind: line.divider ? "divider" : "choice"
                    highlighted: menu.highlighted === line.index // qmllint disable unqualified
                    enabled: true
                }

                objectName: line.divider ? "divider" : "line"
                width: menu.availableWidth // qmllint disable unqualified
                implicitWidth: lineStyle.look.horizontalPadding * 2 + words.implicitWidth
                implicitHeight: lineStyle.look.height
                height: implicitHeight
                Accessible.role: line.divider ? Accessible.Separator : Accessible.MenuItem
                Accessible.name: words.text
                Accessible.onPressAction: menu.choose(line.index) // qmllint disable unqualified

                ShapeView {
                    anchors.fill: parent
                    visible: lineStyle.look.highlight
                    radius: lineStyle.look.highlightRadius
                    fillTop: lineStyle.look.highlightTop
                    fillBottom: lineStyle.look.highlightBottom
                }
                Rectangle {
                    visible: line.divider
                    x: lineStyle.look.horizontalPadding
                    width: parent.width - 2 * lineStyle.look.horizontalPadding
                    height: lineStyle.look.hairlineWidth
                    anchors.verticalCenter: parent.verticalCenter
                    color: lineStyle.look.hairline
                }
                Text {
                    id: words
                    visible: !line.divider
                    x: lineStyle.look.horizontalPadding
                    anchors.verticalCenter: parent.verticalCenter
                    text: line.modelData.text ?? ""
                    textFormat: Text.PlainText
                    font: lineStyle.look.font
                    color: lineStyle.look.textColor
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !line.divider
                    hoverEnabled: true
                    onEntered: menu.highlighted = line.index // qmllint disable unqualified
                    onClicked: menu.choose(line.index) // qmllint disable unqualified
                }
            }
        }

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                menu.step(event.key === Qt.Key_Down ? 1 : -1)
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                menu.choose(menu.highlighted)
                event.accepted = true
            }
        }
    }
}
