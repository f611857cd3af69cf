import QtQuick
import TessaryUI

// The pieces that carry an action through a window, once in the light appearance and once in the dark
// one, side by side: action bars at rest and busy, a busy bar, and a counted confirmation shown in
// place. With `still` (the default) nothing moves, so that a picture of the page is the same each time.
Item {
    id: page

    property bool still: true

    width: 1200
    height: 640
    Environment.accentName: "uninstall"
    Environment.offscreen: still

    component Label: Text {
        font.pixelSize: 12
        color: Environment.ink.secondary
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: ["aqua", "darkAqua"]

            delegate: Item {
                id: half

                width: page.width / 2
                height: page.height
                Environment.appearance: modelData

                Backdrop {
                    anchors.fill: parent
                }

                Column {
                    objectName: "pieces"
                    x: 24
                    y: 20
                    width: half.width - 48
                    spacing: 10

                    Text {
                        text: "Doing"
                        font.pixelSize: 22
                        font.weight: Font.Bold
                        color: half.Environment.ink.primary
                    }

                    Label { text: "Action bar" }
                    ActionBar {
                        width: parent.width
                        line: "Moves 3 apps and 41 items (1.2 GB) to the Trash"
                        action: "Uninstall"
                        note: ({ text: "2 items stay", hint: "Shows the items that stay", run: function () {} })
                        run: function () {}
                    }
                    ActionBar {
                        width: parent.width
                        line: "Choose an app to uninstall"
                        action: "Uninstall"
                        actionEnabled: false
                        note: ({ text: "Nothing chosen", hint: "", run: null })
                        run: function () {}
                    }
                    ActionBar {
                        width: parent.width
                        action: "Install"
                        busy: ({ sentence: "Installing 2 updates", value: 0.4, stop: function () {} })
                    }

                    Label { text: "Busy bar" }
                    BusyBar {
                        width: parent.width
                        sentence: "Looking for leftovers"
                    }

                    Label { text: "Counted confirmation" }
                    Item {
                        width: parent.width
                        height: 190

                        PendingConfirm {
                            id: pending
                            Component.onCompleted: ask(3, "Move 3 apps to the Trash?",
                                                       "Their 41 items go with them. You can put them back from the Trash.",
                                                       "Move to Trash", true, function () {})
                        }
                        ConfirmCount {
                            anchors.fill: parent
                            pending: pending
                            inPlace: true
                        }
                    }
                }
            }
        }
    }
}
