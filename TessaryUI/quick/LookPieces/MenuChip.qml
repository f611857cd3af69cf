pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import TessaryUI

// A compact pop-up menu drawn as a capsule showing the current choice; a click opens a menu of every
// choice in its sections below the chip (the kit's `PopupMenu`, above it where the screens show no room
// below), with a checkmark at the current one. `sections` are `{ title, choices }` (no title for a
// section without a header); `options` is the short form, one untitled section. `label` names a
// choice, `disabled` may block some. Choosing sets `selection` and does nothing else; the menu then
// closes, as it does on Escape or a click outside it. In the open menu Up and Down move the highlight
// and Return, Enter or Space choose. `title` names the control to screen readers and is not drawn.
T.AbstractButton {
    id: chip

    property string title
    property var selection
    property var options: []
    property var sections: [{ title: null, choices: chip.options }]
    property var label: (choice) => String(choice)
    property var disabled: null
    readonly property alias menu: menu

    MenuChipStyle {
        id: style
    }

    readonly property var lines: style.items(chip.sections, chip.selection, chip.label, chip.disabled)

    // Sets the selection to the choice of line `index` when it can be picked, and closes the menu.
    function choose(index: int) {
        if (index >= 0 && index < chip.lines.length)
            chip.pick(chip.lines[index])
    }
    function pick(line: menuChipLine) {
        if (!line.pickable)
            return
        chip.selection = chip.sections[line.section].choices[line.position]
        menu.close()
    }

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(style.look.minHeight, implicitContentHeight)
    leftPadding: style.look.horizontalPadding
    rightPadding: style.look.horizontalPadding
    containmentMask: capsule
    // Tab reaches the chip and Space opens its menu; a click leaves the keyboard where it was.
    focusPolicy: Qt.TabFocus
    onClicked: menu.openFrom(chip)

    PressAction {}
    FocusRing {
        radius: chip.height / 2
    }

    Accessible.role: Accessible.ComboBox
    Accessible.name: chip.title
    Accessible.description: text.text

    background: Item {
        ShapeView {
            id: capsule
            anchors.fill: parent
            anchors.margins: -reach
            capsule: true
            fillTop: style.look.fill
            fillBottom: style.look.fill
            strokeTop: style.look.border
            strokeBottom: style.look.border
            strokeWidth: style.look.borderWidth
        }
    }

    contentItem: Item {
        implicitWidth: text.implicitWidth + style.look.minSpacer + chevron.implicitWidth
        implicitHeight: Math.max(text.implicitHeight, chevron.implicitHeight)

        Text {
            id: text
            objectName: "chipText"
            anchors.left: parent.left
            anchors.right: chevron.left
            anchors.rightMargin: style.look.minSpacer
            anchors.verticalCenter: parent.verticalCenter
            // To the linter a function held in a var property is a value it may not call.
            // qmllint disable type
            text: chip.label(chip.selection)
            // qmllint enable type
            textFormat: Text.PlainText
            font: style.look.font
            color: style.look.textColor
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        SymbolImage {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: style.look.chevron
            color: style.look.chevronColor
            pointSize: style.look.chevronSize
            weight: style.look.chevronWeight
        }
    }

    PopupMenu {
        id: menu
        objectName: "chipMenu"
        title: chip.title
        minimumWidth: chip.width

        // The line under the pointer or the keys, −1 for none.
        property int highlighted: -1
        // Set for good once the menu opens: the lines are made then, as most chips are never opened.
        property bool linesWanted: false

        onAboutToShow: {
            linesWanted = true
            highlighted = style.checkedLine(chip.lines)
        }
        onStepped: (by) => { menu.highlighted = style.nextLine(chip.lines, menu.highlighted, by) }
        onChosen: chip.choose(menu.highlighted)

        Repeater {
            model: menu.linesWanted ? chip.lines : []

            // One line: a choice with its checkmark column, a section's title, or a divider.
            delegate: Item {
                id: line

                required property menuChipLine modelData
                required property int index
                readonly property bool highlighted: menu.highlighted === index
                onHighlightedChanged: if (highlighted)
                    menu.reveal(line)

                MenuChipLineStyle {
                    id: lineStyle
                    kind: line.modelData.kind
                    highlighted: line.highlighted
                    enabled: line.modelData.enabled
                }

                objectName: line.modelData.kind
                width: menu.availableWidth
                implicitWidth: lineStyle.look.horizontalPadding * 2 + lineStyle.look.markWidth + words.implicitWidth
                implicitHeight: lineStyle.look.height
                height: implicitHeight

                Accessible.role: lineStyle.look.divider ? Accessible.Separator : Accessible.MenuItem
                Accessible.name: line.modelData.text
                Accessible.checkable: line.modelData.pickable
                Accessible.checked: line.modelData.checked
                Accessible.focused: highlighted

                PressAction {
                    onActivated: chip.choose(line.index)
                }
                ShapeView {
                    anchors.fill: parent
                    visible: lineStyle.look.highlight
                    radius: lineStyle.look.highlightRadius
                    fillTop: lineStyle.look.highlightTop
                    fillBottom: lineStyle.look.highlightBottom
                }
                Rectangle {
                    visible: lineStyle.look.divider
                    x: lineStyle.look.horizontalPadding
                    width: parent.width - 2 * lineStyle.look.horizontalPadding
                    height: lineStyle.look.hairlineWidth
                    anchors.verticalCenter: parent.verticalCenter
                    color: lineStyle.look.hairline
                }
                SymbolImage {
                    objectName: "mark"
                    visible: line.modelData.checked
                    x: lineStyle.look.horizontalPadding
                    width: lineStyle.look.markWidth
                    anchors.verticalCenter: parent.verticalCenter
                    name: lineStyle.look.mark
                    pointSize: lineStyle.look.markSize
                    weight: lineStyle.look.markWeight
                    color: lineStyle.look.textColor
                }
                Text {
                    id: words
                    visible: !lineStyle.look.divider
                    x: lineStyle.look.horizontalPadding + lineStyle.look.markWidth
                    width: parent.width - x - lineStyle.look.horizontalPadding
                    anchors.verticalCenter: parent.verticalCenter
                    text: line.modelData.text
                    textFormat: Text.PlainText
                    font: lineStyle.look.font
                    color: lineStyle.look.textColor
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onEntered: menu.highlighted = line.modelData.pickable ? line.index : -1
                    onClicked: chip.choose(line.index)
                }
            }
        }
    }
}
