pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The pieces of a settings window, once in the light appearance and once in the dark one, side by side:
// glow switches, a chip picker, steppers, a date field and colour wells, a settings card, a notice card,
// a suggestion card and a file drop. With `still` (the default)
// nothing moves, so that a picture of the page is the same each time.
Item {
    id: page

    property bool still: true

    width: 1000
    height: 1080
    Environment.accentName: "uninstall"
    Environment.offscreen: still

    component Label: Text {
        font.pixelSize: 12
        color: Environment.ink.secondary
    }

    // The one colour panel the wells open.
    ColorPanelHost {
        anchors.fill: parent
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
                        text: "Settings"
                        font.pixelSize: 22
                        font.weight: Font.Bold
                        color: half.Environment.ink.primary
                    }

                    Label { text: "Glow switch" }
                    GlowSwitch {
                        width: parent.width
                        text: "Check for updates automatically"
                        checked: true
                    }
                    GlowSwitch {
                        width: parent.width
                        text: "Include beta versions"
                    }
                    Row {
                        spacing: 12
                        GlowSwitch { labelsHidden: true; checked: true }
                        GlowSwitch { labelsHidden: true }
                        // Disabled, on and off.
                        GlowSwitch { labelsHidden: true; checked: true; enabled: false }
                        GlowSwitch { labelsHidden: true; enabled: false }
                    }

                    Label { text: "Chip picker" }
                    ChipPicker {
                        title: "Check"
                        options: ["daily", "weekly", "monthly"]
                        label: function (option) { return option.charAt(0).toUpperCase() + option.slice(1) }
                        selection: "weekly"
                    }

                    Label { text: "Glass stepper" }
                    Row {
                        spacing: 12
                        GlassStepper {
                            title: "Keep"
                            from: 0
                            to: 100
                            stepSize: 10
                            value: 30
                            valueText: function (value) { return value + " days" }
                        }
                        GlassStepper {
                            title: "Keep"
                            from: 0
                            to: 100
                            stepSize: 10
                            value: 0
                        }
                        GlassStepper {
                            title: "Limit"
                            from: 1
                            to: 10000
                            stepSize: 100
                            value: 500
                            typed: true
                        }
                    }

                    Label { text: "Date field and colour wells" }
                    Row {
                        spacing: 12
                        GlassDatePicker {
                            title: "Remind on"
                            selection: new Date(2026, 11, 14)
                        }
                        GlassDatePicker {
                            title: "Remind at"
                            selection: new Date(2026, 11, 14, 9, 30)
                            time: true
                        }
                        GlassColorWell {
                            title: "Tint"
                            selection: "#7A5AF8"
                        }
                        GlassColorWell {
                            title: "Highlight"
                            selection: "#F5A524"
                            supportsOpacity: true
                        }
                    }

                    Label { text: "Settings card" }
                    SettingsCard {
                        width: parent.width
                        title: "Updates"
                        SettingsSwitch {
                            title: "Check automatically"
                            detail: "Once a day, while the app is open"
                            isOn: true
                        }
                        SettingsRow {
                            title: "Last checked"
                            Text {
                                text: "Today"
                                font.pixelSize: 12
                                color: half.Environment.ink.secondary
                            }
                        }
                    }

                    Label { text: "Notice card and suggestion card" }
                    NoticeCard {
                        cardWidth: parent.width
                        title: "Moved 3 apps to the Trash"
                        preview: "Notes, Maps and Chess"
                        detail: "1.2 GB can be freed by emptying the Trash."
                        folder: ({ name: "Trash", open: function () {} })
                        actions: [{ title: "Put Back", prominent: false, run: function () {} },
                                  { title: "Done", prominent: true, run: function () {} }]
                    }
                    SuggestionCard {
                        width: parent.width
                        title: "Old installers"
                        size: 1200000
                        reason: "Disk images you opened more than a month ago"
                        detail: "~/Downloads"
                        symbol: "tray"
                        openTitle: "Show"
                        chevron: true
                    }

                    Label { text: "File drop" }
                    FileDropSurface {
                        width: parent.width
                        height: 230
                        drop: FileDrop { accepts: url => url.endsWith(".app") }
                        symbol: "tray"
                        title: "Drop apps here"
                        line: "Drag an app from Finder to see what it left behind."
                        refusal: "Only apps can be dropped here."
                    }
                }
            }
        }
    }
}
