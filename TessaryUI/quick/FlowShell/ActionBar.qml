import QtQuick
import QtQuick.Templates as T
import TessaryUI

// The strip along the bottom of a flow screen. At rest: `line` on what the action does, an optional
// `note` under it ({ text, hint, run }: a link when it has `run`, plain text otherwise) and the large
// button titled `action` that calls `run`, also on Command-Return and, with `returnKey`, on Return.
// While `busy` ({ sentence, value, stop }) is set, only a busy bar shows and no key runs anything.
// `actionEnabled` false leaves the button disabled and both keys unanswered.
Item {
    id: root

    property string line
    property string action
    property bool actionEnabled: true
    property bool returnKey: true
    property var busy: null
    property var note: null
    property var run: null

    readonly property bool isBusy: busy !== null && busy !== undefined
    readonly property bool hasNote: note !== null && note !== undefined

    implicitWidth: 480
    implicitHeight: Math.max(style.look.minHeight, content.implicitHeight + 2 * style.look.padding)

    ActionBarStyle {
        id: style
        actionEnabled: root.actionEnabled
        returnKey: root.returnKey
        busy: root.isBusy
        noteIsLink: root.hasNote && typeof root.note.run === "function"
    }

    function runAction() {
        if (typeof root.run === "function")
            // To the linter a function held in a var property is a value it may not call.
            // qmllint disable type
            root.run()
            // qmllint enable type
    }

    Rectangle {
        anchors.fill: parent
        color: style.look.background
    }
    Rectangle {
        objectName: "hairline"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: style.look.hairlineHeight
        color: style.look.hairline
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: style.look.padding
        implicitHeight: root.isBusy ? busyBar.implicitHeight : Math.max(texts.implicitHeight, button.implicitHeight)

        BusyBar {
            id: busyBar
            objectName: "busyBar"
            visible: root.isBusy
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sentence: root.isBusy ? root.busy.sentence : ""
            value: root.isBusy ? root.busy.value : undefined
            stop: root.isBusy && typeof root.busy.stop === "function" ? root.busy.stop : null
        }

        Column {
            id: texts
            visible: style.look.showsButton
            anchors.left: parent.left
            anchors.right: button.left
            anchors.rightMargin: style.look.minSpacer
            anchors.verticalCenter: parent.verticalCenter
            spacing: style.look.textSpacing

            Text {
                objectName: "line"
                width: parent.width
                text: root.line
                font: style.look.lineFont
                color: style.look.lineColor
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                objectName: "plainNote"
                visible: root.hasNote && !style.noteIsLink
                width: parent.width
                text: root.hasNote ? root.note.text : ""
                font: style.look.noteFont
                color: style.look.noteColor
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            T.AbstractButton {
                id: noteLink
                objectName: "noteLink"
                visible: root.hasNote && style.noteIsLink
                width: Math.min(implicitWidth, parent.width)
                implicitWidth: linkText.implicitWidth
                implicitHeight: linkText.implicitHeight
                text: root.hasNote ? root.note.text : ""
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.description: root.hasNote ? (root.note.hint || "") : ""
                onClicked: if (root.hasNote && typeof root.note.run === "function") root.note.run()

                PressAction {}

                contentItem: Text {
                    id: linkText
                    text: noteLink.text
                    font: style.look.noteFont
                    color: style.look.noteColor
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }

        PillButton {
            id: button
            objectName: "actionButton"
            visible: style.look.showsButton
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            prominent: true
            large: true
            text: root.action
            enabled: root.actionEnabled
            onClicked: root.runAction()
        }

        // The default action's key, and the hidden twin's Command-Return: live only while the rules say so.
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: style.look.returnRuns === true
            onActivated: root.runAction()
        }
        Shortcut {
            sequences: ["Ctrl+Return", "Ctrl+Enter"]
            enabled: style.look.commandReturnRuns === true
            onActivated: root.runAction()
        }
    }
}
