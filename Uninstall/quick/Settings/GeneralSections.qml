import QtQuick
import Uninstall

// The application's own sections of the General tab, after the kit's rows, in this order: the hidden
// apps, then the Trash watch.
Column {
    id: sections

    required property SettingsModel settings

    spacing: 16

    HiddenAppsSection {
        width: parent.width
        settings: sections.settings
    }
}
