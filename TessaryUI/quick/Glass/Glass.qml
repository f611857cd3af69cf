import QtQuick
import TessaryUI

// The glass card behind any content: a translucent rounded fill casting a soft shadow, and over the
// content a one-point edge lighter at the top. The card takes exactly this item's frame; pad the
// content first. The content is neither clipped nor inset.
Item {
    id: glass

    property real radius: 24
    default property alias content: body.data

    implicitWidth: body.childrenRect.x + body.childrenRect.width
    implicitHeight: body.childrenRect.y + body.childrenRect.height

    GlassStyle {
        id: style
        radius: glass.radius
    }

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        radius: style.look.radius
        continuous: style.look.continuous
        fillTop: style.look.fill
        fillBottom: style.look.fill
        shadowColor: style.look.shadowColor
        shadowRadius: style.look.shadowRadius
        shadowX: style.look.shadowX
        shadowY: style.look.shadowY
    }

    Item {
        id: body
        anchors.fill: parent
    }

    ShapeView {
        anchors.fill: parent
        radius: style.look.radius
        continuous: style.look.continuous
        strokeTop: style.look.edgeTop
        strokeBottom: style.look.edgeBottom
        strokeWidth: style.look.edgeWidth
    }
}
