pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The tabs of a settings window, once in the light appearance and once in the dark one, side by side:
// the General tab as the plain grouped form and as glass cards, the About tab in both looks, and the
// body of the diagnostics sheet. Nothing here reaches the system: the calls are recorded.
Item {
    id: page

    property bool still: true

    width: 1200
    height: 2200
    Environment.accentName: "uninstall"
    Environment.offscreen: still
    Environment.macCalls: recorded

    MacCallsTable {
        id: recorded
    }

    component Label: Text {
        font.pixelSize: 12
        color: Environment.ink.secondary
    }

    // The owner settings of an application with a site, a support address and a family catalog.
    readonly property var information: ({
        "CFBundleName": "Uninstall",
        "CFBundleIdentifier": "com.kelvarine.uninstall",
        "CFBundleShortVersionString": "1.0",
        "CFBundleVersion": "12",
        "QTQorName": "Qor",
        "QTSiteURL": "https://example.com/uninstall",
        "QTSupportEmail": "help@example.com",
        "QTQorAppsURL": "https://gallery.invalid/qor-apps.json"
    })
    readonly property string aboutLine: "Moves an app and the files it left to the Trash, after you've seen the list."
    readonly property string report: "Uninstall report\nVersion: 1.0 (12)\nmacOS: 26.0.0\nMac: MacBookPro18,3\n\n"
        + "09:41:02 scan: 412 apps found\n09:41:05 finder: 18 items for Notes Helper\n"
        + "09:41:09 removal: moved 18 items to the Trash\n\n"
        + "Log since Uninstall last opened, newest last, up to 200 lines. This Mac's name is left out."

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

                Rectangle {
                    anchors.fill: parent
                    color: form.look.sheetFill
                }
                FormStyle {
                    id: form
                }

                Column {
                    objectName: "tabs"
                    x: 24
                    y: 20
                    width: half.width - 48
                    spacing: 10

                    Label { text: "General tab, grouped form" }
                    GeneralSettingsTab {
                        width: parent.width
                        offersLoginItem: true
                        updates: UpdatesState { configured: true; canCheck: true }

                        FormSection {
                            width: parent.width
                            FormRow {
                                label: "Hidden apps"
                                detail: "2 apps are hidden from the list."
                            }
                            FormRow {
                                label: "Watch the Trash"
                                detail: "Offers to remove what an app left when you trash it."
                            }
                        }
                    }

                    Label { text: "General tab, glass" }
                    Item {
                        width: parent.width
                        height: glassGeneral.height + 24
                        Environment.settingsGlass: true
                        Backdrop {
                            anchors.fill: parent
                        }
                        GeneralSettingsTab {
                            id: glassGeneral
                            x: 12
                            y: 12
                            width: parent.width - 24
                            offersLoginItem: true
                            updates: UpdatesState { configured: false; canCheck: false }
                        }
                    }

                    Label { text: "About tab, plain" }
                    AboutSettingsTab {
                        width: parent.width
                        information: page.information
                        aboutLine: page.aboutLine
                        showsOtherApps: true
                    }

                    Label { text: "About tab, glass" }
                    Item {
                        width: parent.width
                        height: glassAbout.height + 24
                        Environment.settingsGlass: true
                        Backdrop {
                            anchors.fill: parent
                        }
                        AboutSettingsTab {
                            id: glassAbout
                            x: 12
                            y: 12
                            width: parent.width - 24
                            information: page.information
                            aboutLine: page.aboutLine
                            showsOtherApps: true
                        }
                    }

                    Label { text: "Diagnostics sheet" }
                    Rectangle {
                        width: sheetBody.width
                        height: sheetBody.height
                        radius: 10
                        color: form.look.sheetFill
                        border.color: form.look.stroke
                        DiagnosticsSheetBody {
                            id: sheetBody
                            text: page.report
                        }
                    }
                }
            }
        }
    }
}
