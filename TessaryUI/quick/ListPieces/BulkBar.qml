import QtQuick
import TessaryUI

// The one-line bar over a list of tickable rows: "Tick All Shown", the untick button, the count line, the
// owner's trailing content and its further buttons. The owner computes everything: `ticked` of `total`
// with an optional `size` text, or, with `selected` of 0 or more, only a highlight list's count and at
// most three actions. `tickAllShown` and `untickAll` are functions; none hides the button. `actions` are
// `{ title, run }`.
Item {
    id: bar

    property int ticked: 0
    property int total: 0
    property string size
    // "all" or "shown": only the untick button's title.
    property string untick: "all"
    property int selected: -1
    property var tickAllShown: null
    property var untickAll: null
    property var actions: []
    default property alias trailing: trailingRow.data

    BulkBarStyle {
        id: style
        // Qt 6.4's qmllint knows no 64-bit integer, the type of these inputs.
        // qmllint disable type
        ticked: bar.ticked
        total: bar.total
        size: bar.size
        untick: bar.untick
        selected: bar.selected
        // qmllint enable type
        tickAllShown: bar.selected < 0 && typeof bar.tickAllShown === "function"
    }

    readonly property var shownActions: (bar.actions || []).slice(0, style.look.maxActions)

    implicitWidth: leading.implicitWidth + style.look.minSpacer + trailing.implicitWidth
    implicitHeight: Math.max(style.look.minHeight, leading.implicitHeight, trailing.implicitHeight)

    Row {
        id: leading
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: style.look.spacing

        PillButton {
            objectName: "tickAllShown"
            anchors.verticalCenter: parent.verticalCenter
            visible: style.tickAllShown
            text: style.look.tickAllTitle
            // To the linter a function held in a var property is a value it may not call.
            // qmllint disable type
            onClicked: bar.tickAllShown()
            // qmllint enable type
        }
        PillButton {
            objectName: "untickAll"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.selected < 0 && typeof bar.untickAll === "function"
            enabled: style.look.canUntick
            text: style.look.untickTitle
            // To the linter a function held in a var property is a value it may not call.
            // qmllint disable type
            onClicked: bar.untickAll()
            // qmllint enable type
        }
        // Digits in cells of one width, so that the line keeps its width as a count changes.
        DigitText {
            objectName: "line"
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: style.look.lineLeading
            text: style.look.line
            font: style.look.lineFont
            color: style.look.lineColor
            elide: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: style.look.spacing

        Row {
            id: trailingRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: style.look.spacing
        }
        Repeater {
            model: bar.shownActions
            delegate: PillButton {
                required property var modelData
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.title
                onClicked: modelData.run()
            }
        }
    }
}
