pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The pieces that carry an action through a window, once in the light appearance and once in the dark
// one, side by side: action bars at rest and busy, a busy bar, a counted confirmation shown in place,
// tick boxes, a section label, a glass slider, an undo line and a done card. With `still` (the default)
// nothing moves, so that a picture of the page is the same each time.
Item {
    id: page

    property bool still: true

    width: 1200
    height: 1260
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

                required property string modelData

                width: page.width / 2
                height: page.height
                Environment.appearance: half.modelData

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

                    Label { text: "Tick boxes: ticked, not ticked, some ticked, disabled; a toggle drawn as one" }
                    Row {
                        spacing: 16
                        TickBox { tickState: "on" }
                        TickBox { tickState: "off" }
                        TickBox { tickState: "mixed"; label: "Caches" }
                        TickBox { tickState: "off"; enabled: false }
                        TickToggle { text: "Show Apple apps"; checked: true }
                    }

                    Label { text: "Section label and glass slider" }
                    SectionLabel { text: "Skipped items" }
                    GlassSlider {
                        width: 260
                        from: 0
                        to: 100
                        stepSize: 5
                        value: 40
                        title: "Size"
                        valueText: value + "%"
                        showsValue: true
                    }

                    Label { text: "Undo line" }
                    UndoLine {
                        width: parent.width
                        height: 60
                        note: ({ text: "Notes is hidden from the list", undo: function () {} })
                    }

                    Label { text: "Done card" }
                    DoneCard {
                        anchors.horizontalCenter: parent.horizontalCenter
                        value: 41
                        text: function (shown) { return Math.round(shown) + " items" }
                        line: "Moved to the Trash. 2 items stayed."
                        skipped: [{ name: "Helper", reason: "in use" }, { name: "Receipt", reason: "protected" }]
                        putBack: function () {}
                        next: ({ title: "Done", run: function () {} })
                    }
                }
            }
        }
    }
}
