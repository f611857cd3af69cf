import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// A plain button of caption text in the accent's ink.
T.AbstractButton {
    id: root

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        id: label

        text: root.text
        textFormat: Text.PlainText
        font: WindowFonts.captionText
        color: Environment.accentInk
        opacity: root.enabled ? 1 : 0.5
    }
}
