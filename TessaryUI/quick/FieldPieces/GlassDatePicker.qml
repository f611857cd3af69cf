import QtQuick
import TessaryUI

// A compact date field, with hours and minutes too when `time`, on a rounded control background. It
// shows `selection` in the current locale's short formats; a date typed and committed (Return, or the
// focus leaving) is written to `selection`, raised to `earliest` when it is earlier, and said by `picked`.
// Text that is no date gives way to the shown date again. The owner's own changes reach the field only
// when they differ from what it shows, so an edit in progress is not disturbed. `title` names it for
// screen readers and is never drawn.
Item {
    id: root

    property string title
    property date selection
    property var earliest
    property bool time: false

    signal picked()

    DateFieldModel {
        id: dateModel
        title: root.title
        selection: root.selection
        earliest: root.earliest
        time: root.time
        onPicked: date => {
            root.selection = date
            root.picked()
        }
    }

    implicitWidth: field.implicitWidth + 2 * dateModel.look.horizontalPadding
    implicitHeight: Math.max(dateModel.look.minHeight, field.implicitHeight)

    ShapeView {
        anchors.fill: parent
        anchors.margins: -reach
        radius: dateModel.look.radius
        continuous: true
        fillTop: dateModel.look.fill
        fillBottom: dateModel.look.fill
        strokeTop: dateModel.look.stroke
        strokeBottom: dateModel.look.stroke
        strokeWidth: dateModel.look.strokeWidth
    }

    TextInput {
        id: field
        objectName: "field"
        anchors.centerIn: parent
        font: dateModel.look.font
        color: dateModel.look.ink
        selectByMouse: true
        activeFocusOnTab: root.enabled
        enabled: root.enabled
        text: dateModel.text

        Accessible.role: Accessible.EditableText
        Accessible.name: dateModel.accessibleName

        function commit() {
            dateModel.commit(field.text)
            field.text = Qt.binding(function() { return dateModel.text })
        }

        onAccepted: commit()
        onActiveFocusChanged: if (!activeFocus) commit()
    }
}
