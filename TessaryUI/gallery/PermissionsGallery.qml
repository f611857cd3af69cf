pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The permission step, once in the light appearance and once in the dark one, side by side: waiting for
// the Full Disk Access switch with "Quit and Reopen", and with the switch on; below them the breadcrumb
// of a one-name path and both status lines. With `still` (the default) nothing moves, so that a picture
// of the page is the same each time.
Item {
    id: page

    property bool still: true

    width: 1200
    height: 880
    Environment.accentName: "uninstall"
    Environment.offscreen: still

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

                Backdrop {
                    anchors.fill: parent
                }

                Column {
                    objectName: "pieces"
                    x: 40
                    y: 24
                    width: half.width - 80
                    spacing: 28

                    PermissionStep {
                        width: parent.width
                        permission: "fullDiskAccess"
                        productName: "Uninstall"
                        title: "Allow Full Disk Access"
                        why: "Uninstall looks for an app's files in every Library folder. Without Full Disk Access, macOS hides some of them."
                        symbol: "lock.fill"
                        open: function () {}
                        reopen: function () {}
                    }

                    PermissionStep {
                        width: parent.width
                        permission: "fullDiskAccess"
                        productName: "Uninstall"
                        title: "Full Disk Access is on"
                        why: "Uninstall can now see every file an app left behind."
                        symbol: "lock.fill"
                        granted: true
                        open: function () {}
                        reopen: function () {}
                    }

                    Row {
                        spacing: 24
                        PathCrumbs {
                            anchors.verticalCenter: parent.verticalCenter
                            pane: ["System Settings"]
                        }
                        PermissionStatus {
                            anchors.verticalCenter: parent.verticalCenter
                            granted: false
                        }
                        PermissionStatus {
                            anchors.verticalCenter: parent.verticalCenter
                            granted: true
                        }
                    }
                }
            }
        }
    }
}
