import QtQuick
import TessaryUI

// The background of a window or sheet: the window gradient with a faint accent glow spreading from
// just above the top centre. Fill the whole window with it, title bar and edges included; a card
// drawn over other content gives it its corner `radius`.
Item {
    property real radius: 0

    BackdropStyle {
        id: style
    }

    GradientView {
        anchors.fill: parent
        topColor: style.look.windowTop
        bottomColor: style.look.windowBottom
        glowColor: style.look.glowColor
        glowCenter: style.look.glowCenter
        glowStartRadius: style.look.glowStartRadius
        glowEndRadius: style.look.glowEndRadius
        glowScreen: style.look.glowScreen
        clipRadius: parent.radius
    }
}
