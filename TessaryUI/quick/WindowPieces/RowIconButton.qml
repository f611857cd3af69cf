import QtQuick
import QtQuick.Templates as T
import TessaryUI

// The small round icon button at the end of a list row: `symbol` on a filled circle, which is also where
// it takes clicks. `label` names it to screen readers and shows as its help on hover. A disabled button
// is dimmed and takes no clicks.
T.AbstractButton {
    id: button

    property string symbol
    property string label

    RowIconButtonStyle {
        id: style
        enabled: button.enabled
    }

    implicitWidth: style.look.diameter
    implicitHeight: style.look.diameter
    opacity: style.look.opacity
    hoverEnabled: true
    containmentMask: circle

    Accessible.role: Accessible.Button
    Accessible.name: button.label

    PressAction {}

    // A capsule in a square is the circle, which alone takes clicks.
    background: ShapeView {
        id: circle
        capsule: true
        fillTop: style.look.fill
        fillBottom: style.look.fill
    }

    contentItem: Item {
        SymbolImage {
            objectName: "symbol"
            anchors.centerIn: parent
            name: button.symbol
            color: style.look.symbolColor
            pointSize: style.look.symbolSize
            weight: style.look.symbolWeight
        }
    }

    HelpTip {
        objectName: "help"
        parent: button
        visible: button.hovered && button.label.length > 0
        text: button.label
    }
}
