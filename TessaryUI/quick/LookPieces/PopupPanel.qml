import QtQuick
import QtQuick.Templates as T
import TessaryUI

// The kit's pop-up panel, which its menus and pop-overs are: a panel of the window's colours with a glass
// edge and a shadow. It opens from a control of its parent's (`openFrom`, or `from` and `fromGap` set
// before it shows) or at a point of its parent (`openAt`): below it, or above it where the part of the
// window that the screens show has no room below, as the system keeps its menus on the screen; taller
// than that part on both sides, it takes the side with more room, cut to it. `endAligned` ends it where
// the control ends. It is `implicitWidth` wide where that fits. When it goes, the keyboard goes back to
// what held it as it opened.
T.Popup {
    id: panel

    // What the panel opens from, in its parent's coordinates (a point has no size), and how far below it.
    property rect from
    property real fromGap: 0
    property bool endAligned: false
    // The panel's look, for what it holds.
    readonly property menuChipStyleLook look: style.look

    // Opens the panel below `control` (or above it), which lies in the panel's parent.
    function openFrom(control: Item) {
        panel.from = control.mapToItem(panel.parent, 0, 0, control.width, control.height)
        panel.fromGap = style.look.menuGap
        panel.open()
    }
    // Opens the panel at (x, y) of its parent: below the point, or ending at it.
    function openAt(x: real, y: real) {
        panel.from = Qt.rect(x, y, 0, 0)
        panel.fromGap = 0
        panel.open()
    }

    // Where the panel stands and how tall, for its size now and the part of the window the screens show
    // now: it lays itself out again as either changes while it is open.
    function place() {
        const owner = panel.parent
        if (!owner)
            return
        const placed = room.place(owner.mapToItem(null, panel.from), Qt.size(panel.implicitWidth, panel.implicitHeight),
                                  panel.fromGap, style.look.menuGap, panel.endAligned)
        const at = owner.mapFromItem(null, placed.x, placed.y)
        panel.x = at.x
        panel.y = at.y
        panel.width = placed.width
        panel.height = placed.height
    }

    readonly property ScreenRoom room: ScreenRoom {
        item: panel.parent
        onShownChanged: if (panel.visible)
            panel.place()
    }
    onImplicitWidthChanged: if (panel.visible)
        panel.place()
    onImplicitHeightChanged: if (panel.visible)
        panel.place()

    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    // The item that had the keyboard when the panel opened (the button that opened it): it takes the
    // keyboard back when the panel goes, so that Tab goes on from there.
    property Item keysBefore: null

    onAboutToShow: {
        panel.keysBefore = panel.parent ? panel.parent.Window.activeFocusItem : null
        panel.place()
    }
    onClosed: {
        if (panel.keysBefore && panel.keysBefore.visible)
            panel.keysBefore.forceActiveFocus(Qt.TabFocusReason)
        panel.keysBefore = null
    }

    // The style stands in an item of the panel's own, on its background, which follows the environment
    // of the panel's parent: the panel itself is no item, and an object outside every item reads the
    // application's appearance.
    readonly property Item lookHolder: Item {
        parent: panel.background
        visible: false

        MenuChipStyle {
            id: style
        }
    }

    background: Item {
        ShapeView {
            anchors.fill: parent
            anchors.margins: -reach
            radius: style.look.menuRadius
            fillTop: style.look.menuFillTop
            fillBottom: style.look.menuFillBottom
            shadowColor: style.look.menuShadowColor
            shadowRadius: style.look.menuShadowRadius
            shadowY: style.look.menuShadowY
        }
        ShapeView {
            anchors.fill: parent
            radius: style.look.menuRadius
            strokeTop: style.look.menuEdgeTop
            strokeBottom: style.look.menuEdgeBottom
            strokeWidth: style.look.menuEdgeWidth
        }
    }
}
