import QtQuick
import Uninstall

// The apps area: the sidebar with the list of apps, 340 points wide, and beside it the pane of the
// chosen app, or the suggestions while none is. While the last removal's result screen belongs to this
// area, it stands here instead.
Item {
    id: root

    required property AppsAreaModel area
    required property SuggestionsModel suggestions
    required property SummaryPaneModel summary
    property Access access: null
    readonly property alias sidebar: sidebar

    Row {
        anchors.fill: parent
        visible: !root.area.showsResult
        spacing: 16

        Sidebar {
            id: sidebar
            width: 340
            height: parent.height
            area: root.area
            access: root.access
        }
        SummaryPane {
            objectName: "summaryPane"
            width: parent.width - 340 - 16
            height: parent.height
            summary: root.summary
            suggestions: root.suggestions
            access: root.access
        }
    }
}
