import QtQuick
import QtQuick.Window
import TessaryUI

// A small extra window on the kit's backdrop: it hosts `content` while open, fits its height to the
// content's (unless `resizable`), moves when its background is dragged, and closes on Escape when
// `closesOnEscape`. `present` shows it, building the content again after each closing; the title only
// changes while the content is hosted. Closing by the title bar, by Escape or by `close()` asks the
// question given to `present` first; `closeAnyway()` does not ask. After each closing the content is
// released and the `onClose` given since the last closing is called once.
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
    // Dragged by its background, as the title bar would be.
    DragHandler {
        target: null
        onActiveChanged: if (active) window.startSystemMove()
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
