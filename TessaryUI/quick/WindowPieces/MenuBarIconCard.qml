import QtQuick
import TessaryUI

// The settings card where the user chooses whether `app` shows its icon in the menu bar. While the icon is
// hidden the card offers to quit, as the menu bar no longer can. The owner holds `isOn`: the switch asks
// for the other value by `toggled(on)`, and the card shows `isOn` as the owner then has it.
SettingsCard {
    id: card

    property string app
    property bool isOn: true

    signal toggled(bool on)

    MenuBarIconCardStyle {
        id: style
        app: card.app
    }

    SettingsSwitch {
        objectName: "showIcon"
        title: style.look.switchTitle
        detail: style.look.switchDetail
        isOn: card.isOn
        onToggled: (on) => card.toggled(on)
    }

    SettingsRow {
        objectName: "quitRow"
        visible: !card.isOn

        PillButton {
            objectName: "quit"
            text: style.look.quitTitle
            onClicked: card.Environment.macCalls.quit()
        }
    }
}
