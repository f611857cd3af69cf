import QtQuick
import TessaryUI
import Uninstall

// The settings window: 520 points wide and as tall as the selected tab, General or About. The tab is
// the settings store's; the General tab holds the application's own updates and its own sections.
Window {
    id: settingsWindow

    required property SettingsModel settings
    // "aqua" or "darkAqua" to draw in that appearance; empty for the system's.
    property string appearance
    property string name

    width: 520
    height: shell.height
    minimumWidth: 520
    maximumWidth: 520
    title: name

    Environment.accentName: "uninstall"
    Component.onCompleted: {
        if (settingsWindow.appearance !== "")
            settingsWindow.Environment.appearance = settingsWindow.appearance
    }

    SettingsShell {
        id: shell

        objectName: "settingsShell"
        width: parent.width
        name: settingsWindow.name
        tabs: ["general", "about"]
        selection: settingsWindow.settings.tab
        label: (tab) => tab === "about" ? settingsWindow.settings.aboutTitle : settingsWindow.settings.generalTitle
        onSelectionChanged: settingsWindow.settings.tab = selection
        Component.onCompleted: if (settingsWindow.appearance !== "") shell.Environment.appearance = settingsWindow.appearance

        content: Component {
            Loader {
                property var tab
                sourceComponent: tab === "about" ? aboutTab : generalTab
            }
        }
    }

    Component {
        id: generalTab

        Column {
            objectName: "generalTab"
            spacing: 16

            SettingsCard {
                width: parent.width
                SettingsRow {
                    objectName: "updatesRow"
                    title: settingsWindow.settings.updatesTitle
                    detail: settingsWindow.settings.updatesDetail

                    PillButton {
                        objectName: "checkForUpdates"
                        visible: settingsWindow.settings.updatesConfigured
                        enabled: settingsWindow.settings.canCheck
                        text: settingsWindow.settings.checkTitle
                        onClicked: settingsWindow.settings.checkForUpdates()
                    }
                }
            }
            GeneralSections {
                width: parent.width
                settings: settingsWindow.settings
            }
        }
    }

    Component {
        id: aboutTab

        SettingsCard {
            objectName: "aboutTab"
            SettingsRow {
                title: settingsWindow.name
                detail: settingsWindow.settings.aboutLine
            }
        }
    }
}
