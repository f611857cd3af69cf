import QtQuick
import TessaryUI

// A settings window's glass shell, once in the light appearance and once in the dark one, side by side:
// its header with the tab chips over a tab's cards in the growing scroll container, and below it what
// a list shows when a search finds nothing. With `still` (the default) nothing moves, so that a picture
// of the page is the same each time.
Item {
    id: page

    property bool still: true

    width: 1000
    height: 700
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

                // The row fills the page.
                width: parent.width / 2
                height: parent.height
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
                        text: "Shell"
                        font.pixelSize: 22
                        font.weight: Font.Bold
                        color: half.Environment.ink.primary
                    }

                    Label { text: "Settings shell and tab scroll" }
                    SettingsShell {
                        id: shell
                        width: parent.width
                        name: "Uninstall Settings"
                        tabs: ["general", "updates"]
                        selection: "general"
                        label: tab => tab === "general" ? "General" : "Updates"
                        content: Component {
                            Column {
                                property var tab
                                spacing: 14

                                SettingsCard {
                                    width: parent.width
                                    title: "Startup"
                                    SettingsSwitch {
                                        title: "Open at login"
                                        detail: "Starts hidden in the menu bar"
                                        isOn: true
                                    }
                                    SettingsSwitch {
                                        title: "Show in the menu bar"
                                        isOn: false
                                    }
                                }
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
                                            // The shell makes its content in a context of its own, where Qt 6.4
                                            // refuses a bound component.
                                            // qmllint disable unqualified
                                            color: half.Environment.ink.secondary
                                            // qmllint enable unqualified
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Label { text: "Nothing matches" }
                    NothingMatches {
                        width: parent.width
                        clear: () => {}
                    }
                }
            }
        }
    }
}
