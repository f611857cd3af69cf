import QtQuick
import TessaryUI

// A menu of actions, as a row's context menu or a More button's: the kit's `PopupMenu` over `lines` of
// `{ text, run }`, each with a `symbol` before its text when given and `enabled: false` when it cannot
// run, or `{ divider: true }`. A line runs on a click, or on Return or Space once the arrows have reached
// it; the arrows pass over dividers and what cannot run.
PopupMenu {
    id: menu

    property var lines: []
    property int highlighted: -1

    function runs(line) {
        return line !== undefined && line.divider !== true && line.enabled !== false
    }
    function choose(index) {
        const line = menu.lines[index]
        if (!menu.runs(line))
            return
        menu.close()
        line.run()
    }
    function step(by) {
        let at = menu.highlighted
        for (let tries = 0; tries < menu.lines.length; ++tries) {
            at = (at + by + menu.lines.length) % menu.lines.length
            if (menu.runs(menu.lines[at])) {
                menu.highlighted = at
                return
            }
        }
    }

    minimumWidth: 180
    onAboutToShow: menu.highlighted = -1
    onStepped: (by) => menu.step(by)
    onChosen: menu.choose(menu.highlighted)

    Repeater {
        model: menu.lines

        delegate: Item {
            id: line

            required property var modelData
            required property int index
            readonly property bool divider: modelData.divider === true
            readonly property bool runs: menu.runs(modelData) // qmllint disable unqualified
            readonly property bool highlighted: menu.highlighted === index // qmllint disable unqualified
            onHighlightedChanged: if (highlighted)
                menu.reveal(line) // qmllint disable unqualified

            MenuChipLineStyle {
                id: lineStyle
                kind: line.divider ? "divider" : "choice"
                highlighted: line.highlighted
                enabled: line.divider || line.runs
            }

            objectName: line.divider ? "divider" : "line"
            width: menu.availableWidth // qmllint disable unqualified
            implicitWidth: lineStyle.look.horizontalPadding * 2 + (symbol.visible ? symbol.width + 6 : 0)
                           + words.implicitWidth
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
            SymbolImage {
                id: symbol
                visible: !line.divider && (line.modelData.symbol ?? "") !== ""
                x: lineStyle.look.horizontalPadding
                width: lineStyle.look.markWidth
                anchors.verticalCenter: parent.verticalCenter
                name: line.modelData.symbol ?? ""
                pointSize: lineStyle.look.markSize
                color: lineStyle.look.textColor
            }
            Text {
                id: words
                visible: !line.divider
                x: lineStyle.look.horizontalPadding + (symbol.visible ? symbol.width + 6 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: line.modelData.text ?? ""
                textFormat: Text.PlainText
                font: lineStyle.look.font
                color: lineStyle.look.textColor
            }
            MouseArea {
                anchors.fill: parent
                enabled: line.runs
                hoverEnabled: true
                onEntered: menu.highlighted = line.index // qmllint disable unqualified
                onClicked: menu.choose(line.index) // qmllint disable unqualified
            }
        }
    }
}
