import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Templates as T
import TessaryUI

// A compact pop-up menu drawn as a capsule showing the current choice; a click opens a menu of every
// choice in its sections, with a checkmark at the current one. `sections` are `{ title, choices }` (no
// title for a section without a header); `options` is the short form, one untitled section. `label`
// names a choice, `disabled` may block some. Choosing sets `selection` and does nothing else. `title`
// names the control to screen readers and is not drawn.
T.AbstractButton {
    id: chip

    property string title
    property var selection
    property var options: []
    property var sections: [{ title: null, choices: chip.options }]
    property var label: (choice) => String(choice)
    property var disabled: null
    readonly property var menu: menu

    MenuChipStyle {
        id: style
    }

    readonly property var lines: style.items(chip.sections, chip.selection, chip.label, chip.disabled)

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(style.look.minHeight, implicitContentHeight)
    leftPadding: style.look.horizontalPadding
    rightPadding: style.look.horizontalPadding
    containmentMask: capsule
    onClicked: menu.popup(chip, 0, chip.height)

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
            text: chip.label(chip.selection)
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

    Component {
        id: dividerLine
        Controls.MenuSeparator {}
    }
    Component {
        id: choiceLine
        Controls.MenuItem {
            property var line
            text: line.text
            // A section's title is a line that cannot be picked.
            enabled: line.enabled
            checkable: line.kind === "choice"
            checked: line.checked
            font.bold: line.kind === "header"
            onTriggered: {
                if (line.kind === "choice")
                    chip.selection = chip.sections[line.section].choices[line.position]
            }
        }
    }

    Controls.Menu {
        id: menu
        objectName: "chipMenu"
    }

    // The menu is made again from the lines whenever they change.
    onLinesChanged: {
        for (let index = menu.count - 1; index >= 0; --index)
            menu.removeItem(menu.itemAt(index))
        for (const line of chip.lines)
            menu.addItem(line.kind === "divider" ? dividerLine.createObject(null)
                                                 : choiceLine.createObject(null, { line: line }))
    }
    Component.onCompleted: linesChanged()
}
