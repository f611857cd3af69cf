import QtQuick
import TessaryUI

// A round swatch of `selection` in a small capsule. A click, Space while it has focus, or the screen
// reader's press opens the application's one colour panel on this colour, with an opacity slider when
// `supportsOpacity`; from then on the colours picked there are written to `selection` and said by
// `picked`, until another well opens the panel or this one goes away. `title` names it for screen readers.
// The panel is drawn by the one ColorPanelHost of the application's main window.
Item {
    id: root

    property string title
    property color selection: "white"
    property bool supportsOpacity: false

    signal picked()

    ColorLink {
        id: link
        onPicked: color => {
            root.selection = color
            root.picked()
        }
    }

    function open() {
        if (root.enabled)
            link.open(root.selection, root.supportsOpacity)
    }

    // The link stays current as long as the well is shown.
    readonly property bool current: link.current

    implicitWidth: link.look.swatch + 2 * link.look.padding
    implicitHeight: link.look.swatch + 2 * link.look.padding
    activeFocusOnTab: enabled

    onVisibleChanged: if (!visible) link.detach()
    Component.onDestruction: link.detach()

    Keys.onSpacePressed: open()

    Accessible.role: Accessible.Button
    Accessible.name: root.title
    Accessible.focusable: true

    PressAction {
        onActivated: root.open()
    }
    FocusRing {
        radius: root.height / 2
    }

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        capsule: true
        fillTop: link.look.fill
        fillBottom: link.look.fill
        strokeTop: link.look.stroke
        strokeBottom: link.look.stroke
        strokeWidth: link.look.strokeWidth
    }

    ShapeView {
        objectName: "swatch"
        anchors.centerIn: parent
        width: link.look.swatch + 2 * reach
        height: link.look.swatch + 2 * reach
        capsule: true
        fillTop: root.selection
        fillBottom: root.selection
        strokeTop: link.look.swatchStroke
        strokeBottom: link.look.swatchStroke
        strokeWidth: link.look.strokeWidth
    }

    // The whole capsule takes clicks.
    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.open()
    }
}
