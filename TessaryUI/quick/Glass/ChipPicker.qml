pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// Chooses one of a few distinct `options`: a row of text chips in a capsule tray, the chip whose option
// equals `selection` lit by an accent capsule. A click on a chip sets `selection` to its option (again,
// for the lit chip) and says so by `picked`; the lit capsule slides there. A selection set by the owner
// relights at once, and one that is not among the options lights no chip. `label` gives a chip's text
// for its option; `title` names the whole picker for screen readers and is never drawn.
Item {
    id: root

    property string title
    property var options: []
    property var selection
    property var label: function(option) { return String(option) }

    signal picked()

    ChipPickerStyle {
        id: pickerStyle
        options: root.options
        selection: root.selection
    }

    // True only while a chip's own click changes the selection: only that change slides the capsule.
    property bool sliding: false

    function choose(option) {
        if (!root.enabled)
            return
        root.sliding = true
        root.selection = option
        root.sliding = false
        root.picked()
    }

    implicitWidth: chips.implicitWidth + 2 * pickerStyle.look.padding
    implicitHeight: chips.implicitHeight + 2 * pickerStyle.look.padding

    Accessible.role: Accessible.Grouping
    Accessible.name: root.title

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        capsule: true
        fillTop: pickerStyle.look.tray
        fillBottom: pickerStyle.look.tray
        strokeTop: pickerStyle.look.trayStroke
        strokeBottom: pickerStyle.look.trayStroke
        strokeWidth: pickerStyle.look.strokeWidth
    }

    Item {
        id: lit
        objectName: "lit"
        readonly property Item chip: pickerStyle.litIndex >= 0 && pickerStyle.litIndex < repeater.count ? repeater.itemAt(pickerStyle.litIndex) : null
        visible: chip !== null
        x: chip ? chip.x + pickerStyle.look.padding : 0
        y: pickerStyle.look.padding
        width: chip ? chip.width : 0
        height: chip ? chip.height : 0

        Behavior on x {
            enabled: root.sliding
            NumberAnimation { duration: pickerStyle.animation.duration; easing: pickerStyle.animation.easing }
        }
        Behavior on width {
            enabled: root.sliding
            NumberAnimation { duration: pickerStyle.animation.duration; easing: pickerStyle.animation.easing }
        }

        ShapeView {
            anchors.fill: parent
            anchors.margins: -reach
            capsule: true
            fillTop: pickerStyle.look.litTop
            fillBottom: pickerStyle.look.litBottom
            strokeTop: pickerStyle.look.litEdge
            strokeBottom: pickerStyle.look.litEdge
            strokeWidth: pickerStyle.look.strokeWidth
            shadowColor: pickerStyle.look.litShadowColor
            shadowRadius: pickerStyle.look.litShadowRadius
            shadowY: pickerStyle.look.litShadowY
        }
    }

    Row {
        id: chips
        x: pickerStyle.look.padding
        y: pickerStyle.look.padding
        spacing: pickerStyle.look.spacing

        Repeater {
            id: repeater
            model: pickerStyle.chips(root.options, root.label)

            Item {
                id: chip
                required property chipPickerChip modelData
                required property int index
                readonly property bool chosen: index === pickerStyle.litIndex
                readonly property string text: chip.modelData.text

                objectName: "chip" + index
                // As wide as the semibold text whether chosen or not.
                width: widest.implicitWidth + 2 * pickerStyle.look.chipPadding
                height: Math.max(pickerStyle.look.chipMinHeight, widest.implicitHeight)

                Accessible.role: Accessible.Button
                Accessible.name: chip.text
                Accessible.selected: chip.chosen

                PressAction {
                    onActivated: root.choose(root.options[chip.index])
                }

                Text {
                    id: widest
                    anchors.centerIn: parent
                    text: chip.text
                    font: pickerStyle.look.litFont
                    maximumLineCount: 1
                    opacity: 0
                    Accessible.ignored: true
                }
                Text {
                    objectName: "text"
                    anchors.centerIn: parent
                    text: chip.text
                    font: chip.chosen ? pickerStyle.look.litFont : pickerStyle.look.plainFont
                    color: chip.chosen ? pickerStyle.look.litText : pickerStyle.look.plainText
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: root.enabled
                    onClicked: root.choose(root.options[chip.index])
                }
            }
        }
    }
}
