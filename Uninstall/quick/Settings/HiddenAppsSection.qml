pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI
import Uninstall

// The General tab's hidden apps, a section of its grouped form: "No hidden apps." when there is none, a
// row per hidden app with Show, and the switch that shows Apple's apps, the same setting as the List
// menu's.
FormSection {
    id: section

    required property SettingsModel settings

    objectName: "hiddenApps"
    title: settings.hiddenTitle

    FormStyle {
        id: form
    }

    FormRow {
        objectName: "noneHidden"
        visible: section.settings.hiddenRows.length === 0
        detail: section.settings.noneHidden
    }
    Repeater {
        objectName: "hiddenRows"
        model: section.settings.hiddenRows

        delegate: FormRow {
            id: row

            required property hiddenRow modelData

            objectName: "hidden " + modelData.id
            label: modelData.title

            PillButton {
                objectName: "showHidden"
                text: section.settings.showTitle
                onClicked: section.settings.show(row.modelData.id)
            }
        }
    }
    FormRow {
        label: section.settings.showAppleTitle

        GlowSwitch {
            objectName: "showApple"
            labelsHidden: true
            checked: section.settings.showApple
            Accessible.name: section.settings.showAppleTitle
            onToggled: {
                section.settings.showApple = checked
                checked = Qt.binding(() => section.settings.showApple)
            }
        }
    }
}
