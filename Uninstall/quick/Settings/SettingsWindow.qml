import QtQuick
import TessaryUI
import Uninstall

// The settings window: 520 points wide and as tall as the selected tab, the kit's General and About tabs
// under a bar of their labels and symbols. The tab is the settings store's. The General tab holds the
// application's own updates and its own sections, the hidden apps and the Trash watch; the About tab
// the application's line and the family's other apps.
Window {
    id: settingsWindow

    required property SettingsModel settings
    // The Trash watch section's model; the section is left out without one.
    property TrashWatchSectionModel trashWatch: null
    // "aqua" or "darkAqua" to draw in that appearance; empty for the system's.
    property string appearance
    property string name

    // The report's sheet stands over the About tab whole: the window grows for it while it shows.
    readonly property real sheetHeight: page.item && page.item.sheet && page.item.sheet.visible
                                        ? page.item.sheet.height + 40 : 0

    // The height the tab and the sheet ask for. It is never none: a window of no height is neither drawn
    // nor laid out, so that its content would never ask for more. The limits follow it, not the window's
    // height, which a window manager that maps the window before its content is laid out would otherwise
    // hold at that first height for good.
    readonly property real contentHeight: Math.max(content.height, sheetHeight, 1)

    width: 520
    height: contentHeight
    minimumWidth: 520
    maximumWidth: 520
    minimumHeight: contentHeight
    maximumHeight: contentHeight
    title: name
    color: form.look.sheetFill

    Environment.accentName: "uninstall"
    Component.onCompleted: {
        if (settingsWindow.appearance !== "") {
            settingsWindow.Environment.appearance = settingsWindow.appearance
            content.Environment.appearance = settingsWindow.appearance
        }
    }
    // Full Disk Access may have changed since the window last showed.
    onVisibleChanged: if (visible && trashWatch) trashWatch.refresh()

    FormStyle {
        id: form
    }

    // The Window menu's Close, and Escape as a settings window takes it, unless the report's sheet is up:
    // Escape is then the sheet's.
    Shortcut {
        sequences: ["Ctrl+W"]
        onActivated: settingsWindow.close()
    }
    Shortcut {
        sequences: ["Escape"]
        enabled: settingsWindow.sheetHeight === 0
        onActivated: settingsWindow.close()
    }
    // Quit, as the main window's menu takes it: the application quits from any of its windows.
    Shortcut {
        sequences: ["Ctrl+Q"]
        onActivated: QuitRequest.ask()
    }

    Column {
        id: content

        width: parent.width

        // The tabs' bar, as a settings window's toolbar draws it: each tab's symbol over its label.
        Item {
            objectName: "tabBar"
            width: parent.width
            height: tabs.height + 12

            Row {
                id: tabs
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                spacing: 4

                Repeater {
                    id: tabRepeater
                    model: SettingsTab.all

                    delegate: Rectangle {
                        id: tab

                        required property string modelData
                        required property int index
                        readonly property bool chosen: settingsWindow.settings.tab === modelData // qmllint disable unqualified

                        objectName: "tab " + modelData
                        width: Math.max(64, label.implicitWidth + 20)
                        height: 50
                        radius: 6
                        color: chosen ? form.look.buttonFill : "transparent" // qmllint disable unqualified
                        border.color: chosen ? form.look.stroke : "transparent" // qmllint disable unqualified
                        Accessible.role: Accessible.PageTab
                        Accessible.name: label.text
                        Accessible.checked: chosen
                        Accessible.focusable: true
                        Accessible.onPressAction: settingsWindow.settings.tab = tab.modelData // qmllint disable unqualified

                        // Each tab is a stop of the Tab order: Space or Return shows it, and the arrows show the
                        // tab beside it and take the keyboard there.
                        activeFocusOnTab: true
                        Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
                        Keys.onPressed: (event) => {
                            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                                settingsWindow.settings.tab = tab.modelData // qmllint disable unqualified
                                event.accepted = true
                            } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
                                const beside = tabRepeater.itemAt(tab.index + (event.key === Qt.Key_Left ? -1 : 1)) // qmllint disable unqualified
                                if (beside !== null) {
                                    settingsWindow.settings.tab = SettingsTab.all[beside.index] // qmllint disable unqualified
                                    beside.forceActiveFocus(Qt.TabFocusReason)
                                }
                                event.accepted = true
                            }
                        }

                        FocusRing {
                            radius: tab.radius
                        }

                        SymbolImage {
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 6
                            name: SettingsTab.symbol(tab.modelData)
                            pointSize: 18
                            color: tab.chosen ? settingsWindow.Environment.accentTop : form.look.detailColor // qmllint disable unqualified
                        }
                        Text {
                            id: label
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 5
                            text: SettingsTab.label(tab.modelData)
                            textFormat: Text.PlainText
                            font: form.look.detailFont // qmllint disable unqualified
                            color: tab.chosen ? form.look.labelColor : form.look.detailColor // qmllint disable unqualified
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: settingsWindow.settings.tab = tab.modelData // qmllint disable unqualified
                        }
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: form.look.separator
            }
        }

        Loader {
            id: page
            objectName: "page"
            width: parent.width
            sourceComponent: settingsWindow.settings.tab === "about" ? aboutTab : generalTab
        }
    }

    Component {
        id: generalTab

        GeneralSettingsTab {
            objectName: "generalTab"
            updates: settingsWindow.settings.updates // qmllint disable unqualified
            offersLoginItem: false

            HiddenAppsSection {
                width: parent.width
                settings: settingsWindow.settings // qmllint disable unqualified
            }
            Loader {
                width: parent.width
                active: settingsWindow.trashWatch !== null // qmllint disable unqualified
                sourceComponent: TrashWatchSection {
                    section: settingsWindow.trashWatch // qmllint disable unqualified
                }
            }
        }
    }

    Component {
        id: aboutTab

        AboutSettingsTab {
            objectName: "aboutTab"
            aboutLine: settingsWindow.settings.aboutLine // qmllint disable unqualified
            showsOtherApps: true
        }
    }
}
