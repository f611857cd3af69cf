import QtQuick
import TessaryUI
import Uninstall

// The application's one main window: 1080 by 720 points, never smaller than 920 by 600, titled with
// the product's name.
Window {
    id: mainWindow

    required property MainWindowModel window
    // "aqua" or "darkAqua" to draw in that appearance; empty for the system's.
    property string appearance
    property Access access: null

    width: 1080
    height: 720
    minimumWidth: 920
    minimumHeight: 600
    title: window.displayName

    // Set on the window too: what the window shows over its content (a sheet, a confirmation card) lies
    // in its overlay and takes the window's look, not the content's.
    Environment.accentName: "uninstall"
    Component.onCompleted: {
        if (mainWindow.appearance !== "")
            mainWindow.Environment.appearance = mainWindow.appearance
    }

    // Opens the menu of that title, as a click on its title would: for pictures of the menus.
    function openMenu(title) {
        for (let index = 0; index < menuBar.count; ++index) {
            const menu = menuBar.menuAt(index)
            if (menu.title === title) {
                const item = menuBar.itemAt(index)
                menu.popup(item, 0, item.height)
                return
            }
        }
    }

    MenuBarView {
        id: menuBar
        width: parent.width
        model: mainWindow.window.menus.menu
        Component.onCompleted: if (mainWindow.appearance !== "") menuBar.Environment.appearance = mainWindow.appearance
    }
    MainView {
        anchors.top: menuBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        window: mainWindow.window
        appearance: mainWindow.appearance
        access: mainWindow.access
    }
    // The preview of a file, one window for the run, made when it first shows. The loader reads the
    // panel from the start, which makes it there for the model's first preview.
    Loader {
        active: QuickLookPanel.shownOnce
        sourceComponent: PreviewWindow {
            appearance: mainWindow.appearance // qmllint disable unqualified
        }
    }
}
