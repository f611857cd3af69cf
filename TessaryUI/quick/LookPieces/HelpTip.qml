import QtQuick
import QtQuick.Templates as T
import TessaryUI

// The help a control shows while the pointer rests on it: `text` on the opaque ground of the kit's menus,
// sized to the text (wrapping past `maximumWidth`), centred above its control and kept inside the window:
// below the control where there is no room above, shifted along at a side.
T.ToolTip {
    id: tip

    property real maximumWidth: 360

    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? -height - 4 : 0
    // Margins keep the tip inside the window: it flips below its control or shifts along an edge.
    margins: 6
    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8
    implicitWidth: Math.min(implicitContentWidth, maximumWidth) + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    delay: 1000
    font: lineStyle.look.font
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        objectName: "tipText"
        text: tip.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: tip.font
        color: Environment.ink.primary
    }

    // The styles stand in an item of the tip's own, which follows the control's environment: the tip
    // itself is no item, and an object outside every item reads the application's appearance.
    Item {
        visible: false

        MenuChipStyle {
            id: style
        }
        MenuChipLineStyle {
            id: lineStyle
            kind: "choice"
        }
    }

    background: Item {
        objectName: "tipBackground"

        ShapeView {
            anchors.fill: parent
            anchors.margins: -reach
            radius: 6
            fillTop: style.look.menuFillTop
            fillBottom: style.look.menuFillBottom
            shadowColor: style.look.menuShadowColor
            shadowRadius: style.look.menuShadowRadius / 2
            shadowY: style.look.menuShadowY / 2
        }
        ShapeView {
            anchors.fill: parent
            radius: 6
            strokeTop: style.look.menuEdgeTop
            strokeBottom: style.look.menuEdgeBottom
            strokeWidth: style.look.menuEdgeWidth
        }
    }
}
