import QtQuick
import QtQuick.Dialogs
import TessaryUI

// The application's one colour panel, which every colour well opens: place one in the main window. It
// has no buttons, so each colour the user picks applies at once, and it stays open when the well that
// opened it goes away.
Item {
    id: host

    // True while the panel is handed a well's colour, which is no pick of the user's.
    property bool showing: false

    ColorDialog {
        id: dialog
        objectName: "colorDialog"
        // The window the host sits in, once it is in one: a dialog without a window never shows.
        parentWindow: host.Window.window
        options: ColorDialog.NoButtons | (ColorPanel.showsAlpha ? ColorDialog.ShowAlphaChannel : 0)
        onSelectedColorChanged: {
            if (!host.showing)
                ColorPanel.userPicked(selectedColor)
        }
    }

    Connections {
        target: ColorPanel
        function onOrderedFront() {
            host.showing = true
            dialog.selectedColor = ColorPanel.color
            host.showing = false
            dialog.open()
        }
    }
}
