pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The application's frame: a window's menu bar with the standard menus, Help among them, and its Edit
// menu open, once in the light appearance and once in the dark one, side by side.
Item {
    id: page

    width: 960
    height: 420
    Environment.accentName: "uninstall"
    Environment.offscreen: true

    Row {
        anchors.fill: parent

        Repeater {
            model: ["aqua", "darkAqua"]

            delegate: Item {
                id: half

                required property string modelData

                width: page.width / 2
                height: page.height
                Environment.appearance: half.modelData

                readonly property bool editOpen: bar.count > 1 && bar.menuAt(1).opened

                Backdrop {
                    anchors.fill: parent
                }

                MenuBarView {
                    id: bar
                    objectName: "menuBar"
                    width: parent.width
                    model: MainMenuModel {
                        applicationName: "Uninstall"
                        hasHelp: true
                    }
                }

                Text {
                    id: heading
                    x: 24
                    y: bar.height + 300
                    text: "Frame"
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    color: half.Environment.ink.primary
                }
                Text {
                    x: 24
                    anchors.top: heading.bottom
                    anchors.topMargin: 4
                    text: "The standard menus with Help, and Edit open as a click opens it."
                    font.pixelSize: 12
                    color: half.Environment.ink.secondary
                }

                // The Edit menu, open below its title as a click would open it.
                function openEdit() {
                    const title = bar.itemAt(1)
                    const edit = bar.menuAt(1)
                    edit.parent = title
                    edit.y = title.height
                    edit.open()
                }
                // Qt 6.4's types give qmllint Qt.callLater as a property, not a method.
                // qmllint disable type
                Component.onCompleted: Qt.callLater(openEdit)
                // qmllint enable type
            }
        }
    }
}
