import QtQuick
import TessaryUI
import Uninstall

// The General tab's section for the Trash watcher: a switch that makes it a login item, what it does
// or why it cannot be turned on, and the last refusal, all as the section's model has them.
SettingsCard {
    id: root

    required property TrashWatchSectionModel section

    title: section.title

    SettingsCardStyle {
        id: style
    }

    SettingsSwitch {
        objectName: "trashWatchSwitch"
        title: root.section.toggleLabel
        detail: root.section.caption
        isOn: root.section.on
        enabled: root.section.enabled
        onToggled: on => root.section.setOn(on)
    }

    Text {
        objectName: "trashWatchError"
        visible: root.section.error.length > 0
        width: parent ? parent.width : implicitWidth
        topPadding: 4
        bottomPadding: 8
        text: root.section.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: style.look.detailFont
        color: style.look.detailColor
    }
}
