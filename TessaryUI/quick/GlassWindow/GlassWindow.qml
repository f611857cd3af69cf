import QtQuick
import QtQuick.Window
import TessaryUI

// A small extra window on the kit's backdrop: it hosts `content` while open, fits its height to the
// content's (unless `resizable`), moves when its background is dragged, and closes on Escape when
// `closesOnEscape`. It draws its own title strip: no frame of the window manager's and no title shown,
// the content running under the strip, whose trailing end holds the kit's minimise and close controls;
// a resizable one resizes from its edges and corners. Where the platform refuses to move or resize it,
// it wears the system's frame instead. `present` shows it, building the content again after each
// closing; the title only changes while the content is hosted. Closing by the close control, by Escape
// or by `close()` asks the question given to `present` first; `closeAnyway()` does not ask. After each
// closing the content is released and the `onClose` given since the last closing is called once.
Window {
    id: window

    property bool resizable: false
    property bool closesOnEscape: false
    property Component content
    readonly property bool hosted: control.hosted
    // The linter takes a Loader's item for a plain QObject, whatever the loader made.
    // qmllint disable type
    readonly property Item hostedItem: loader.item
    // qmllint enable type

    function present(title, width, height, onClose, ask) {
        control.show(title, width, height, onClose ?? null, ask ?? null)
    }
    function closeAnyway() {
        control.close()
    }

    visible: false
    color: Environment.surface.windowBottom

    GlassWindowControl {
        id: control
        window: window
        resizable: window.resizable
        closesOnEscape: window.closesOnEscape
    }

    Backdrop {
        anchors.fill: parent
    }
    // Dragged by its background, the title strip's included. The handler also hears the presses that
    // the edges take, which the control leaves to the resize.
    DragHandler {
        target: null
        onActiveChanged: if (active) control.startMove(centroid.pressPosition)
    }

    FocusScope {
        anchors.fill: parent
        focus: true

        Keys.onPressed: (event) => {
            if (control.escapeCloses(event.key, event.modifiers)) {
                event.accepted = true
                window.close()
            }
        }

        Loader {
            id: loader
            width: parent.width
            focus: true
            active: control.hosted
            sourceComponent: window.content
        }
    }

    // The edges and corners that resize it, over the content.
    MouseArea {
        objectName: "edges"
        anchors.fill: parent
        enabled: control.resizesByEdges
        hoverEnabled: true
        containmentMask: control
        cursorShape: control.cursorAt(Qt.point(mouseX, mouseY))
        onPressed: (mouse) => { mouse.accepted = control.startResize(Qt.point(mouse.x, mouse.y)) }
    }

    // The title strip's controls, over the edges. A click on one leaves the keys with the content.
    Row {
        objectName: "titleControls"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: control.controlInset
        spacing: control.controlSpacing
        visible: control.ownControls

        RowIconButton {
            objectName: "minimise"
            symbol: "minus"
            focusPolicy: Qt.NoFocus
            label: control.minimiseLabel
            onClicked: control.minimise()
        }
        RowIconButton {
            objectName: "close"
            symbol: "xmark"
            focusPolicy: Qt.NoFocus
            label: control.closeLabel
            onClicked: window.close()
        }
    }

    Connections {
        target: loader.item
        // The linter takes a Loader's item for a plain QObject, whatever the loader made.
        // qmllint disable type
        function onImplicitHeightChanged() { control.fit(loader.item.implicitHeight) }
        // qmllint enable type
    }
    Connections {
        target: loader
        // The linter takes a Loader's item for a plain QObject, whatever the loader made.
        // qmllint disable type
        function onLoaded() { control.fit(loader.item.implicitHeight) }
        // qmllint enable type
    }
}
