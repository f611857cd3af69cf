pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI
import Uninstall

// The left column of the apps area on glass: the find field with the Show and Sort menus, the tick
// line while apps are ticked, and the list of apps, the first load's pulse or the placeholder of an
// empty list. The list and the find field share the keyboard; every key and click goes to `area`.
Item {
    id: sidebar

    required property AppsAreaModel area
    // The run's Full Disk Access state: while it is off, the column ends with the line that says so.
    property Access access: null
    readonly property alias list: list
    readonly property alias findField: find
    // A way in asked for the find field: it takes the keyboard once it can be seen.
    readonly property bool findWanted: sidebar.area.findWanted && find.visible

    onFindWantedChanged: sidebar.takeFind()
    Component.onCompleted: sidebar.takeFind()

    function takeFind() {
        if (!sidebar.findWanted)
            return
        find.focusField()
        sidebar.area.findTaken()
    }

    Glass {
        anchors.fill: parent
        radius: 24
    }

    Column {
        anchors.fill: parent

        // Header: 12 at the sides and the top, 8 below.
        Item {
            id: header
            width: parent.width
            height: find.implicitHeight + 20

            FindField {
                id: find
                objectName: "findField"
                x: 12
                y: 12
                width: parent.width - 24 - 16 - showChip.implicitWidth - sortChip.implicitWidth
                prompt: sidebar.area.texts.search
                label: sidebar.area.texts.search
                list: list
                Component.onCompleted: text = sidebar.area.search
                onTextChanged: sidebar.area.setSearch(text)
            }
            MenuChip {
                id: showChip
                objectName: "showMenu"
                anchors.left: find.right
                anchors.leftMargin: 8
                anchors.verticalCenter: find.verticalCenter
                width: implicitWidth
                title: sidebar.area.texts.show
                // The kit's menu reads plain script arrays.
                sections: Array.from(sidebar.area.showSections,
                                     (section) => ({ title: section.titled ? section.title : null,
                                                     choices: Array.from(section.choices) }))
                selection: sidebar.area.showSelection
                label: (id) => Array.from(sidebar.area.showLabels).find((entry) => entry.id === id)?.label ?? id
                onSelectionChanged: {
                    if (selection !== sidebar.area.showSelection) {
                        sidebar.area.chooseShow(selection)
                        selection = Qt.binding(() => sidebar.area.showSelection)
                    }
                }
            }
            MenuChip {
                id: sortChip
                objectName: "sortMenu"
                anchors.left: showChip.right
                anchors.leftMargin: 8
                anchors.verticalCenter: find.verticalCenter
                width: implicitWidth
                title: sidebar.area.texts.sort
                options: Array.from(sidebar.area.sortChoices)
                selection: sidebar.area.sortSelection
                label: (id) => Array.from(sidebar.area.sortLabels).find((entry) => entry.id === id)?.label ?? id
                onSelectionChanged: {
                    if (selection !== sidebar.area.sortSelection) {
                        sidebar.area.chooseSort(selection)
                        selection = Qt.binding(() => sidebar.area.sortSelection)
                    }
                }
            }
        }

        // The tick line, while apps are ticked.
        Item {
            id: tickLine
            objectName: "tickLine"
            visible: sidebar.area.tickLineShown
            width: parent.width
            height: visible ? Math.max(28, untick.implicitHeight) + 8 : 0

            Text {
                objectName: "tickCount"
                x: 12
                y: (parent.height - 8 - height) / 2
                text: sidebar.area.tickCount
                textFormat: Text.PlainText
                font: WindowFonts.roundedSmall
                color: Environment.ink.secondary
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: (parent.height - 8 - height) / 2
                spacing: 8

                PillButton {
                    objectName: "tickAllShown"
                    visible: sidebar.area.tickAllShownOffered
                    text: sidebar.area.texts.tickAllShown
                    onClicked: sidebar.area.tickAllShown()
                }
                PillButton {
                    id: untick
                    objectName: "untickAll"
                    text: sidebar.area.texts.untickAll
                    onClicked: sidebar.area.untickAll()
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Environment.surface.hairline
        }

        Item {
            id: body
            width: parent.width
            height: sidebar.height - header.height - tickLine.height - 1
                    - (accessBanner.height > 0 ? accessBanner.height + 8 : 0)

            Column {
                objectName: "loading"
                visible: sidebar.area.body === "loading"
                anchors.centerIn: parent
                spacing: 12

                PulseDot {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 8
                }
                Text {
                    text: sidebar.area.texts.loading
                    textFormat: Text.PlainText
                    font: WindowFonts.captionText
                    color: Environment.ink.secondary
                }
            }

            Column {
                objectName: "nothingMatches"
                visible: sidebar.area.body === "nothing"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width

                EmptyState {
                    width: parent.width
                    symbol: "magnifyingglass"
                    title: sidebar.area.texts.nothing
                    line: sidebar.area.texts.nothingLine
                    prominent: true
                }
                PillButton {
                    objectName: "clearSearch"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: sidebar.area.texts.clear
                    onClicked: {
                        sidebar.area.clearSearch()
                        find.text = ""
                    }
                }
            }

            ListView {
                id: list
                objectName: "appList"
                visible: sidebar.area.body === "list"
                anchors.fill: parent
                clip: true
                model: sidebar.area.rows
                spacing: 2
                topMargin: 8
                bottomMargin: 8
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                keyNavigationEnabled: false
                // The row the keys stand on is the list's current one, which has the keys while the list
                // does: it is marked, and assistive tools hear of it as the focused row.
                currentIndex: sidebar.area.keyRow
                highlightFollowsCurrentItem: false
                onCurrentIndexChanged: if (currentIndex >= 0)
                    start.show(currentIndex)
                Accessible.role: Accessible.List
                Accessible.name: sidebar.area.texts.list

                delegate: AppRowView {
                    x: 8
                    width: list.width - 16
                    area: sidebar.area
                }

                Keys.onPressed: (event) => {
                    event.accepted = sidebar.area.pressKey(event.key, event.modifiers)
                }

                // The scroll indicator: shown while the list is longer than its view.
                Rectangle {
                    visible: list.visibleArea.heightRatio < 1
                    x: list.width - 6
                    y: list.visibleArea.yPosition * list.height
                    width: 4
                    height: Math.max(16, list.visibleArea.heightRatio * list.height)
                    radius: 2
                    color: Environment.ink.tertiary
                    // Shown while the list scrolls, as the system's indicators are.
                    opacity: list.moving ? 0.8 : 0
                    Behavior on opacity {
                        NumberAnimation { duration: 400 }
                    }
                }
            }
            // The list opens at its top once it has its height, then shows the row the keys stand on.
            ListStart {
                id: start
                list: list
                onOpened: if (list.currentIndex >= 0)
                    start.show(list.currentIndex)
            }
            // The list's own ring, while no row of it can have the keys.
            FocusRing {
                target: list
                inset: 5
                radius: 12
                shown: list.activeFocus && list.currentIndex < 0
            }
        }

        // The column's foot, inside the glass's rounded corners: the line that says Full Disk Access is
        // off, while it is.
        Item {
            width: parent.width
            height: accessBanner.height > 0 ? accessBanner.height + 8 : 0

            AccessBanner {
                id: accessBanner
                objectName: "accessBanner"
                x: 8
                width: parent.width - 16
                radius: 16
                access: sidebar.access
            }
        }
    }

    // The model's search reaches the field when something else changed it.
    Connections {
        target: sidebar.area
        function onChanged() {
            if (find.text !== sidebar.area.search)
                find.text = sidebar.area.search
        }
    }
    property string chosenPath: sidebar.area.selectionPath
    onChosenPathChanged: {
        const index = sidebar.area.rows.indexOf(sidebar.chosenPath)
        if (index >= 0)
            start.show(index)
    }
}
