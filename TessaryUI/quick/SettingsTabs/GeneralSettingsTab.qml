import QtQuick
import TessaryUI

// The General tab of a settings window: the application's own sections (`extra`, the children) first,
// then, when `offersLoginItem`, the "Open at login" switch, then the Updates row. Drawn as the plain
// grouped form, or as glass cards inside the settings shell (`Environment.settingsGlass`). The login
// status is read when the tab shows and after each change. Give it its width.
Item {
    id: root

    property UpdatesState updates: UpdatesState {}
    property bool offersLoginItem: false
    default property alias extra: extraColumn.data

    readonly property bool glass: Environment.settingsGlass

    // The system's controls of the plain look take the appearance's colours.
    palette.button: form.look.buttonFill
    palette.buttonText: form.look.labelColor
    palette.windowText: form.look.labelColor
    palette.window: form.look.buttonFill
    palette.base: form.look.textBackground
    palette.text: form.look.labelColor
    palette.mid: form.look.stroke
    palette.midlight: form.look.switchTrack
    palette.light: form.look.buttonFill
    palette.dark: Environment.accentBottom
    palette.highlight: Environment.accentTop
    palette.highlightedText: Environment.ink.onAccent

    GeneralTabState {
        id: generalState
        objectName: "generalState"
        offersLoginItem: root.offersLoginItem
    }
    FormStyle {
        id: form
    }

    implicitHeight: column.implicitHeight + 2 * column.y
    height: implicitHeight

    Component.onCompleted: generalState.shown()

    Column {
        id: column
        x: root.glass ? 0 : form.look.padding
        y: x
        width: root.width - 2 * x
        spacing: root.glass ? 12 : form.look.sectionSpacing

        Column {
            id: extraColumn
            objectName: "extra"
            width: parent.width
            spacing: parent.spacing
            visible: children.length > 0
        }

        // The plain grouped form.
        FormSection {
            objectName: "loginSection"
            width: parent.width
            visible: !root.glass && root.offersLoginItem

            FormRow {
                label: generalState.openAtLoginText
                GlowSwitch {
                    objectName: "loginSwitch"
                    labelsHidden: true
                    checked: generalState.switchOn
                    Accessible.name: generalState.openAtLoginText
                    onToggled: {
                        generalState.setSwitch(checked)
                        // The switch shows what the system says now, whatever the click made of it.
                        checked = Qt.binding(() => generalState.switchOn)
                    }
                }
            }
            FormRow {
                objectName: "approvalRow"
                visible: generalState.showsApproval
                symbol: "exclamationmark.triangle.fill"
                label: generalState.approvalText
                PillButton {
                    objectName: "openLoginItems"
                    text: generalState.openLoginItemsText
                    onClicked: generalState.openLoginItems()
                }
            }
            FormRow {
                objectName: "loginErrorRow"
                visible: generalState.loginError.length > 0
                symbol: "exclamationmark.triangle.fill"
                label: generalState.loginError
            }
        }
        FormSection {
            objectName: "updatesSection"
            width: parent.width
            visible: !root.glass

            FormRow {
                label: generalState.updatesText
                detail: root.updates.detail
                PillButton {
                    objectName: "checkForUpdates"
                    text: generalState.checkForUpdatesText
                    enabled: root.updates.canCheck
                    onClicked: root.updates.check()
                }
            }
        }

        // The glass cards of the settings shell.
        SettingsCard {
            objectName: "loginCard"
            width: parent.width
            visible: root.glass && root.offersLoginItem

            SettingsSwitch {
                objectName: "loginGlassSwitch"
                title: generalState.openAtLoginText
                detail: generalState.loginError
                isOn: generalState.switchOn
                onToggled: on => generalState.setSwitch(on)
            }
            SettingsRow {
                objectName: "approvalGlassRow"
                visible: generalState.showsApproval
                title: generalState.approvalText
                PillButton {
                    objectName: "openLoginItemsGlass"
                    text: generalState.openLoginItemsText
                    onClicked: generalState.openLoginItems()
                }
            }
        }
        SettingsCard {
            objectName: "updatesCard"
            width: parent.width
            visible: root.glass

            SettingsRow {
                title: generalState.updatesText
                detail: root.updates.detail
                PillButton {
                    objectName: "checkForUpdatesGlass"
                    text: generalState.checkForUpdatesText
                    enabled: root.updates.canCheck
                    onClicked: root.updates.check()
                }
            }
        }
    }
}
