import QtQuick
import TessaryUI

// The scroll container of a settings tab: as tall as its content, up to a budget that leaves 160 points
// of the smallest screen free (600 points at most). Beyond the budget it scrolls, with 32 points of
// room below the content, and its last 24 points fade out into `fadeColor`, the window's colour at the
// bottom. The content lies in an item as wide as the container and sizes itself in height.
Item {
    id: root

    default property alias content: holder.data
    property color fadeColor: Environment.surface.windowBottom
    readonly property real budget: style.look.budget
    readonly property bool overflows: style.look.overflows

    TabScrollStyle {
        id: style
        contentHeight: holder.height
    }

    implicitWidth: holder.childrenRect.x + holder.childrenRect.width
    implicitHeight: style.look.height

    Flickable {
        id: flick
        objectName: "scroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: holder.height + style.look.bottomPadding
        interactive: style.look.scrollEnabled
        boundsBehavior: Flickable.StopAtBounds

        Item {
            id: holder
            objectName: "content"
            width: flick.width
            height: childrenRect.y + childrenRect.height
        }
    }

    // The indicator shows while the content moves, and never when nothing can scroll.
    Rectangle {
        objectName: "indicator"
        visible: style.look.indicators && (flick.moving || flick.flicking)
        anchors.right: parent.right
        anchors.rightMargin: 2
        y: flick.visibleArea.yPosition * flick.height
        width: 5
        height: Math.max(flick.visibleArea.heightRatio * flick.height, 20)
        radius: width / 2
        color: Environment.ink.tertiary
        Accessible.ignored: true
    }

    Rectangle {
        objectName: "fade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: style.look.fade
        visible: height > 0
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(root.fadeColor.r, root.fadeColor.g, root.fadeColor.b, 0) }
            GradientStop { position: 1; color: root.fadeColor }
        }
        Accessible.ignored: true
    }
}
