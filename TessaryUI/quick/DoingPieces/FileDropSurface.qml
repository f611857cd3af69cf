import QtQuick
import TessaryUI

// The place a window offers for files dragged onto it: an empty-state message in a dashed, rounded
// frame that lights up in the accent while a drag with files hovers, and that says `refusal` instead of
// `line` after a drop that brought nothing `drop` accepts, until the next drop. It takes drops of file
// URLs only, answers each at once and lets `drop` read it afterwards.
Item {
    id: root

    required property FileDrop drop
    property string symbol
    property string title
    property string line
    property string refusal
    property var action: null

    implicitWidth: empty.implicitWidth
    implicitHeight: empty.implicitHeight

    FileDropStyle {
        id: style
        targeted: root.drop.targeted
    }

    DashedOutline {
        objectName: "frame"
        anchors.fill: parent
        radius: style.look.radius
        fill: style.look.fill
        color: style.look.border
        lineWidth: style.look.borderWidth
        dash: style.look.dash
        gap: style.look.gap
    }

    EmptyState {
        id: empty
        objectName: "message"
        anchors.fill: parent
        symbol: root.symbol
        title: root.title
        line: root.drop.refused ? root.refusal : root.line
        action: root.action
        prominent: true
    }

    DropArea {
        objectName: "dropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: drag => { root.drop.targeted = drag.hasUrls }
        onExited: root.drop.targeted = false
        onDropped: drop => {
            root.drop.targeted = false
            if (!drop.hasUrls)
                return
            drop.accept(Qt.CopyAction)
            root.drop.dropped(drop.urls)
        }
    }
}
