pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI
import Uninstall

// The extensions area: every browser extension found, one row each with a tick, under the note on
// browsers a quit left open and the note on browser sync; or that none was found. The result screen of
// a removal stands in its place (the main window draws it). Everything comes from `extensions`.
Item {
    id: root

    required property ExtensionsViewModel extensions

    // The list takes the keyboard while it shows; the window's loader of the area passes it on.
    readonly property bool takesKeys: list.visible

    Glass {
        anchors.fill: parent
        radius: 24
        visible: root.extensions.pane !== "result"
    }

    EmptyState {
        objectName: "extensionsNone"
        anchors.centerIn: parent
        width: parent.width
        visible: root.extensions.pane === "nothing"
        symbol: "puzzlepiece.extension"
        title: root.extensions.noneTitle
        prominent: true
    }

    Column {
        id: list

        objectName: "extensionsList"
        anchors.fill: parent
        visible: root.extensions.pane === "list"

        Item {
            width: parent.width
            height: stillOpen.visible ? stillOpen.height + 12 : 0

            NoteLine {
                id: stillOpen

                objectName: "stillOpenNote"
                x: 12
                y: 12
                width: parent.width - 24
                visible: root.extensions.stillOpenText !== ""
                symbol: "exclamationmark.triangle"
                text: root.extensions.stillOpenText

                PillButton {
                    objectName: "stillOpenCancel"
                    text: root.extensions.cancelTitle
                    onClicked: root.extensions.cancelStillOpen()
                }
            }
        }
        Item {
            width: parent.width
            height: sync.visible ? sync.height + 12 : 0

            NoteLine {
                id: sync

                objectName: "syncNote"
                x: 12
                y: 12
                width: parent.width - 24
                visible: root.extensions.syncText !== ""
                symbol: "puzzlepiece.extension"
                text: root.extensions.syncText
            }
        }

        KeepFocusInView {
            flickable: rows
        }

        ListView {
            id: rows

            objectName: "extensionRows"
            width: parent.width
            height: list.height - y
            clip: true
            spacing: 2
            topMargin: 8
            bottomMargin: 8
            boundsBehavior: Flickable.StopAtBounds
            model: root.extensions.rows
            // Rows are ticked by clicks; none is the current one, so the list itself keeps the keyboard.
            currentIndex: -1
            // The list takes the keyboard as soon as it shows; Escape answers the still-open note's Cancel.
            // Tab goes on to the rows' tick boxes, each a stop named by its extension: the list itself is
            // no stop, as Tab into it would go back to the box last left.
            focus: root.takesKeys
            activeFocusOnTab: false
            Accessible.role: Accessible.List
            Accessible.name: root.extensions.listTitle
            onVisibleChanged: if (visible)
                forceActiveFocus()
            Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Escape && stillOpen.visible }
            Keys.onPressed: (event) => {
                if (event.key !== Qt.Key_Escape || !stillOpen.visible)
                    return
                event.accepted = true
                root.extensions.cancelStillOpen()
            }

            delegate: ExtensionRow {
                x: 8
                width: rows.width - 16
                extensions: root.extensions
            }
        }
    }
}
