import QtQuick
import TessaryUI
import Uninstall

// The General tab's hidden apps: a row per hidden app with Show, "No hidden apps." when there is none,
// and the switch that shows Apple's apps, the same setting as the List menu's.
SettingsCard {
    id: section

    required property SettingsModel settings

    objectName: "hiddenApps"
    title: settings.hiddenTitle

    SettingsRow {
        objectName: "noneHidden"
        visible: section.settings.hiddenRows.length === 0
        detail: section.settings.noneHidden
    }
    Repeater {
        objectName: "hiddenRows"
        model: section.settings.hiddenRows

        // A row of its own rather than a settings row: the name comes from data and is drawn as plain text.
        delegate: Item {
            id: row

            required property var modelData

            objectName: "hidden " + modelData.id
            width: parent ? parent.width : 0
            height: Math.max(name.implicitHeight, show.implicitHeight) + 2 * style.look.rowPaddingY

            SettingsCardStyle {
                id: style
            }

            Text {
                id: name
                objectName: "hiddenName"
                anchors.left: parent.left
                anchors.right: show.left
                anchors.rightMargin: style.look.rowSpacing
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: style.look.titleFont
                color: style.look.titleColor
            }
            PillButton {
                id: show
                objectName: "showHidden"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: section.settings.showTitle
                onClicked: section.settings.show(row.modelData.id)
            }
        }
    }
    SettingsSwitch {
        objectName: "showApple"
        title: section.settings.showAppleTitle
        isOn: section.settings.showApple
        Accessible.name: section.settings.showAppleTitle
        onToggled: (on) => { section.settings.showApple = on }
    }
}
