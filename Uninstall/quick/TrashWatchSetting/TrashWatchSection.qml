import QtQuick
import TessaryUI
import Uninstall

// The General tab's section for the Trash watcher, a section of its grouped form: a switch that makes
// it a login item, what it does or why it cannot be turned on, and the last refusal, all as the
// section's model has them.
FormSection {
    id: root

    required property TrashWatchSectionModel section

    objectName: "trashWatch"
    title: section.title

    FormStyle {
        id: form
    }

    FormRow {
        objectName: "trashWatchRow"
        label: root.section.toggleLabel
        detail: root.section.caption

        GlowSwitch {
            objectName: "trashWatchSwitch"
            labelsHidden: true
            checked: root.section.on
            enabled: root.section.enabled
            Accessible.name: root.section.toggleLabel
            onToggled: {
                root.section.setOn(checked)
                // The switch shows what the desktop reports after the change, not what was asked.
                checked = Qt.binding(() => root.section.on)
            }
        }
    }
    FormRow {
        objectName: "trashWatchError"
        visible: root.section.error.length > 0
        detail: root.section.error
    }
}
