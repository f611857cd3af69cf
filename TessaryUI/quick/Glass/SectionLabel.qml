import QtQuick
import TessaryUI

// The caption above a group of rows: small, upper-cased, letter-spaced text in the tertiary ink, read by
// screen readers as a heading.
Item {
    id: root

    property string text

    SectionLabelStyle {
        id: style
        text: root.text
    }

    implicitWidth: caption.implicitWidth
    implicitHeight: caption.implicitHeight

    Accessible.role: style.look.heading ? Accessible.Heading : Accessible.StaticText
    Accessible.name: style.look.caption

    Text {
        id: caption
        objectName: "caption"
        width: root.width
        text: style.look.caption
        font: style.look.font
        color: style.look.color
        elide: Text.ElideRight
        Accessible.ignored: true
    }
}
