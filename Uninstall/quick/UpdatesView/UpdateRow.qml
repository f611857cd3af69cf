import QtQuick
import TessaryUI
import Uninstall

// One update found: its tick box, the app's icon (the computer for macOS's), name, version line and
// status line, and at its trailing edge the control of the step its app reached. Everything comes from
// the row's roles and `updates`.
Item {
    id: row

    required property UpdatesViewModel updates
    required property int index
    required property string path
    required property string name
    required property bool macOS
    required property string versionLine
    required property string status
    required property bool statusFailed
    required property bool ticked
    required property bool tickable
    required property bool tickBoxEnabled
    required property string trailing
    required property string trailingText
    required property string trailingSpoken
    required property bool trailingEnabled
    required property string label
    required property string value
    required property string hint
    required property string icon
    required property bool current

    objectName: "update" + index
    implicitHeight: Math.max(32, texts.implicitHeight) + 16

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.current ? Environment.surface.control : "transparent"
    }

    TickBox {
        id: box

        objectName: "box"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        enabled: row.tickBoxEnabled
        tickState: row.ticked ? "on" : "off"
        onToggle: row.updates.flipTick(row.path)
        // The label below speaks for the row, and the list is the Tab stop: its arrows move to the row and
        // its Space ticks it.
        Accessible.ignored: true
        activeFocusOnTab: false
    }

    // The label: icon, name and lines; its whole rectangle takes clicks.
    Item {
        id: labelArea

        objectName: "label"
        anchors.left: box.right
        anchors.leftMargin: 12
        anchors.right: trailingArea.left
        anchors.rightMargin: 8
        height: parent.height

        // Qt's accessibility has no value or hint of a button's own: the value (ticked or not, empty when
        // it cannot be ticked) is its description, and the hint stays for those who read it here.
        readonly property string accessibleHint: row.hint

        Accessible.role: Accessible.Button
        Accessible.name: row.label
        Accessible.description: row.value
        Accessible.onPressAction: row.updates.clickRow(row.path)
        // The named action "Tick".
        Accessible.onToggleAction: row.updates.flipTick(row.path)

        MouseArea {
            objectName: "labelClicks"
            anchors.fill: parent
            onClicked: row.updates.clickRow(row.path)
        }

        Item {
            id: iconBox

            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true

            SymbolImage {
                anchors.centerIn: parent
                visible: row.macOS
                name: "desktopcomputer"
                pointSize: 20
                weight: Font.Medium
                color: Environment.ink.secondary
            }
            Image {
                anchors.fill: parent
                visible: !row.macOS
                sourceSize.width: 64
                sourceSize.height: 64
                fillMode: Image.PreserveAspectCrop
                source: row.icon
                asynchronous: true
            }
        }

        Column {
            id: texts

            anchors.left: iconBox.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "name"
                width: parent.width
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: WindowFonts.buttonLabel
                color: Environment.ink.primary
            }
            Text {
                objectName: "versionLine"
                width: parent.width
                text: row.versionLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: WindowFonts.captionText
                color: Environment.ink.secondary
            }
            Row {
                objectName: "status"
                width: parent.width
                visible: row.status !== ""
                spacing: 5

                SymbolImage {
                    id: danger

                    visible: row.statusFailed
                    y: 1
                    name: "exclamationmark.circle.fill"
                    color: Environment.ink.danger
                    pointSize: 11
                }
                Text {
                    objectName: "statusText"
                    width: parent.width - (danger.visible ? danger.width + parent.spacing : 0)
                    text: row.status
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: WindowFonts.captionText
                    color: row.statusFailed ? Environment.ink.primary : Environment.ink.tertiary
                }
            }
        }
    }

    Item {
        id: trailingArea

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(132, button.visible ? button.implicitWidth : 0, progress.visible ? progress.implicitWidth : 0,
                        outcome.visible ? outcome.implicitWidth : 0)
        height: Math.max(button.visible ? button.implicitHeight : 0, progress.implicitHeight, outcome.implicitHeight)

        PillButton {
            id: button

            objectName: "trailingButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.trailing === "update" || row.trailing === "copyCommand" || row.trailing === "tryAgain"
            enabled: row.trailingEnabled
            text: row.trailingText
            Accessible.name: row.trailingSpoken
            onClicked: {
                if (row.trailing === "copyCommand")
                    row.updates.copyCommand(row.path)
                else
                    row.updates.runUpdate(row.path)
            }
        }
        Row {
            id: progress

            objectName: "progress"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.trailing === "progress"
            spacing: 6

            SymbolImage {
                id: spinner

                objectName: "spinner"
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.clockwise"
                pointSize: 11
                color: Environment.ink.secondary
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                    running: spinnerShown.onScreen && !Environment.offscreen && !Environment.reduceMotion
                }
                // Turns only while it shows: a hidden row or a covered window draws nothing.
                OnScreen {
                    id: spinnerShown
                }
            }
            DigitText {
                objectName: "stepText"
                anchors.verticalCenter: parent.verticalCenter
                text: row.trailing === "progress" ? row.trailingText : ""
                font: WindowFonts.roundedSmall
                color: Environment.ink.secondary
            }
        }
        Row {
            id: outcome

            objectName: "outcome"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.trailing === "updated" || row.trailing === "opened"
            spacing: 4

            SymbolImage {
                objectName: "checkMark"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.trailing === "updated"
                name: "checkmark.circle.fill"
                pointSize: 11
                color: Environment.ink.secondary
            }
            Text {
                objectName: "outcomeText"
                anchors.verticalCenter: parent.verticalCenter
                text: outcome.visible ? row.trailingText : ""
                textFormat: Text.PlainText
                font: WindowFonts.captionText
                color: Environment.ink.secondary
            }
        }
    }
}
