import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// The right side of the apps area: what removing the chosen app, or the ticked apps, would do. The
// header, the notes and the files that may also be the app's stand above the kinds of what goes, one
// lazy list whose rows change in place; what stays follows below. While the files are being found the
// chosen app's title shows with a pulsing line, or for a batch the line alone in the middle; with
// nothing to show, the suggestions.
Item {
    id: pane

    required property SummaryPaneModel summary
    required property SuggestionsModel suggestions
    property Access access: null
    // Opens and closes the list of what stays; closed for each new summary shown.
    property bool staysOpen: false

    Connections {
        target: pane.summary
        function onStateChanged() { pane.staysOpen = false }
    }

    // A stop of the window's Tab order while the summary shows, named as its header: the arrows and the
    // page keys then scroll through the files, and Tab goes on to the summary's buttons.
    activeFocusOnTab: list.visible
    Accessible.role: Accessible.Pane
    Accessible.name: pane.summary.header === "batch" ? pane.summary.batchTitle : pane.summary.appName
    Accessible.focusable: list.visible
    Keys.onPressed: (event) => {
        if (!list.visible)
            return
        const step = event.key === Qt.Key_Down ? 40 : event.key === Qt.Key_Up ? -40
                   : event.key === Qt.Key_PageDown ? list.height - 40 : event.key === Qt.Key_PageUp ? 40 - list.height : 0
        if (step === 0)
            return
        const top = list.originY - list.topMargin
        const bottom = Math.max(top, list.originY + list.contentHeight + list.bottomMargin - list.height)
        list.contentY = Math.max(top, Math.min(bottom, list.contentY + step))
        event.accepted = true
    }
    FocusRing {
        inset: 4
        radius: 20
    }

    KeepFocusInView {
        flickable: list
    }

    // Cancel of the note on apps still open answers Escape.
    Shortcut {
        sequence: "Escape"
        enabled: pane.visible && pane.summary.state === "summary"
                 && pane.summary.notes.length > 0 && pane.summary.notes[0].cancel === true
        onActivated: pane.summary.cancelStuck()
    }

    EmptyPane {
        objectName: "emptyPane"
        anchors.fill: parent
        visible: pane.summary.state === "empty"
        suggestions: pane.suggestions
    }

    Column {
        objectName: "findingCentre"
        visible: pane.summary.state === "finding"
        anchors.centerIn: parent
        spacing: 12

        PulseDot {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 8
        }
        Text {
            text: pane.summary.findingText
            textFormat: Text.PlainText
            font: SummaryLook.bodyText
            color: Environment.ink.secondary
        }
    }

    LookingHeader {
        objectName: "lookingHeader"
        visible: pane.summary.state === "looking"
        x: 24
        y: 24
        width: parent.width - 48
        summary: pane.summary
    }

    ListView {
        id: list
        objectName: "summaryList"
        visible: pane.summary.state === "summary"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: pane.summary.removedRows
        // No row is the current one: a current row would take the keyboard from the disclosure above it
        // as the rows come in.
        currentIndex: -1

        T.ScrollBar.vertical: T.ScrollBar {
            id: scrollBar
            policy: T.ScrollBar.AsNeeded
            width: 8
            contentItem: Rectangle {
                radius: 3
                color: Environment.ink.tertiary
                opacity: scrollBar.active ? 0.6 : 0
            }
        }

        header: Column {
            x: 24
            width: list.width - 48 // qmllint disable unqualified
            topPadding: 24
            bottomPadding: 8
            spacing: 16

            AppHeader {
                objectName: "appHeader"
                visible: pane.summary.header === "app" // qmllint disable unqualified
                width: parent.width
                summary: pane.summary // qmllint disable unqualified
            }
            BatchHeader {
                objectName: "batchHeader"
                visible: pane.summary.header === "batch" // qmllint disable unqualified
                width: parent.width
                summary: pane.summary // qmllint disable unqualified
            }

            Column {
                objectName: "notes"
                visible: pane.summary.notes.length > 0 // qmllint disable unqualified
                width: parent.width
                spacing: 8

                Repeater {
                    model: pane.summary.notes // qmllint disable unqualified
                    delegate: NoteLine {
                        id: note
                        required property summaryNote modelData
                        objectName: "note_" + modelData.kind
                        width: parent.width
                        symbol: modelData.symbol
                        text: modelData.text

                        PillButton {
                            objectName: "skipOpen"
                            visible: note.modelData.skipOpen
                            text: pane.summary.skipOpenText // qmllint disable unqualified
                            onClicked: pane.summary.skipOpenApps() // qmllint disable unqualified
                        }
                        PillButton {
                            objectName: "cancel"
                            visible: note.modelData.cancel
                            text: pane.summary.cancelText // qmllint disable unqualified
                            onClicked: pane.summary.cancelStuck() // qmllint disable unqualified
                        }
                        PillButton {
                            objectName: "allow"
                            visible: note.modelData.allow
                            text: pane.summary.allowText // qmllint disable unqualified
                            onClicked: if (pane.access) pane.access.monitor.open() // qmllint disable unqualified
                        }
                    }
                }
            }

            // What might also be the app's: always open.
            Column {
                objectName: "maybeSection"
                visible: pane.summary.maybeRows.length > 0 // qmllint disable unqualified
                width: parent.width
                spacing: 8

                Text {
                    text: pane.summary.maybeTitle // qmllint disable unqualified
                    textFormat: Text.PlainText
                    font: WindowFonts.cardTitle
                    color: Environment.ink.primary
                }
                Text {
                    width: parent.width
                    text: pane.summary.maybeHint // qmllint disable unqualified
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: WindowFonts.captionText
                    color: Environment.ink.secondary
                }
                SummaryCard {
                    width: parent.width

                    Repeater {
                        model: pane.summary.maybeRows // qmllint disable unqualified
                        delegate: FileRow {
                            required property fileRow modelData
                            objectName: "maybe_" + modelData.title
                            width: parent.width
                            summary: pane.summary // qmllint disable unqualified
                            showFolder: true
                            path: modelData.path
                            title: modelData.title
                            folder: modelData.folder
                            size: modelData.size
                            ticked: modelData.ticked
                            tickable: modelData.tickable
                            needsRoot: modelData.needsRoot
                            tip: modelData.tip
                            spokenName: modelData.spokenName
                            spokenValue: modelData.spokenValue
                        }
                    }
                }
            }

            DisclosureButton {
                objectName: "removedDisclosure"
                title: pane.summary.removedTitle // qmllint disable unqualified
                open: pane.summary.showRemoved // qmllint disable unqualified
                onToggle: pane.summary.toggleRemoved() // qmllint disable unqualified
            }
        }

        // The card of what goes: each row draws its slice, the first and last with the rounded ends.
        delegate: Item {
            id: slice

            required property int index
            required property bool isKind
            required property int kind
            required property string path
            required property string title
            required property string count
            required property string size
            required property string tickState
            required property bool open
            required property string folder
            required property bool ticked
            required property bool tickable
            required property bool needsRoot
            required property string tip
            required property string spokenName
            required property string spokenValue
            readonly property bool first: index === 0
            readonly property bool last: index === list.count - 1 // qmllint disable unqualified

            objectName: isKind ? "kind_" + kind : "file_" + title
            x: 24
            width: list.width - 48 // qmllint disable unqualified
            height: (isKind ? kindRow.implicitHeight : fileRow.implicitHeight) + (first ? 4 : 0) + (last ? 4 : 0)
            clip: true

            Rectangle {
                anchors.fill: parent
                anchors.topMargin: slice.first ? 0 : -20
                anchors.bottomMargin: slice.last ? 0 : -20
                radius: 14
                color: Environment.surface.card
                border.color: Environment.surface.cardStroke
                border.width: 1
            }
            KindRow {
                id: kindRow
                objectName: "kindRow"
                visible: slice.isKind
                x: 4
                y: slice.first ? 4 : 0
                width: parent.width - 8
                summary: pane.summary // qmllint disable unqualified
                kind: slice.kind
                title: slice.title
                count: slice.count
                size: slice.size
                tickState: slice.tickState
                open: slice.open
                spoken: slice.spokenName
                spokenValue: slice.spokenValue
            }
            FileRow {
                id: fileRow
                objectName: "fileRow"
                visible: !slice.isKind
                x: 4
                y: slice.first ? 4 : 0
                width: parent.width - 8
                indent: 30
                summary: pane.summary // qmllint disable unqualified
                path: slice.path
                title: slice.title
                folder: slice.folder
                size: slice.size
                ticked: slice.ticked
                tickable: slice.tickable
                needsRoot: slice.needsRoot
                tip: slice.tip
                spokenName: slice.spokenName
                spokenValue: slice.spokenValue
            }
        }

        footer: Column {
            x: 24
            width: list.width - 48 // qmllint disable unqualified
            topPadding: 16
            bottomPadding: 24
            spacing: 8

            DisclosureButton {
                objectName: "staysDisclosure"
                visible: pane.summary.staysShown // qmllint disable unqualified
                title: pane.summary.staysTitle // qmllint disable unqualified
                open: pane.staysOpen // qmllint disable unqualified
                onToggle: pane.staysOpen = !pane.staysOpen // qmllint disable unqualified
            }
            SummaryCard {
                objectName: "staysCard"
                visible: pane.summary.staysShown && pane.staysOpen // qmllint disable unqualified
                width: parent.width

                Repeater {
                    model: pane.summary.staysRows // qmllint disable unqualified
                    delegate: Item {
                        id: stays
                        required property staysRow modelData
                        objectName: "stays_" + modelData.title
                        width: parent.width
                        height: Math.max(staysTexts.implicitHeight, removeToo.visible ? removeToo.height : 0) + 12
                        Accessible.role: Accessible.ListItem
                        Accessible.name: modelData.title + ", " + modelData.reason

                        Column {
                            id: staysTexts
                            x: 8
                            y: 6
                            width: parent.width - 16 - (removeToo.visible ? removeToo.width + 8 : 0)
                            spacing: 1

                            Text {
                                width: parent.width
                                text: stays.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                font: SummaryLook.bodyMedium
                                color: Environment.ink.primary
                            }
                            Text {
                                objectName: "staysReason"
                                width: parent.width
                                text: stays.modelData.reason
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: WindowFonts.captionText
                                color: Environment.ink.secondary
                            }
                        }
                        PillButton {
                            id: removeToo
                            objectName: "removeToo"
                            visible: stays.modelData.removeToo
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: pane.summary.removeTooText // qmllint disable unqualified
                            onClicked: pane.summary.removeToo(stays.modelData.path) // qmllint disable unqualified
                        }
                    }
                }
                Text {
                    objectName: "loginRow"
                    visible: pane.summary.keepsLoginRow // qmllint disable unqualified
                    x: 8
                    width: parent.width - 16
                    topPadding: 6
                    bottomPadding: 6
                    text: pane.summary.loginRowText // qmllint disable unqualified
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: WindowFonts.captionText
                    color: Environment.ink.secondary
                }
            }
        }
    }
}
