import QtQuick
import TessaryUI

// The page a flow shows when its work is done: a drawn check mark, a large number that counts up to
// `value` (written by the owner's `text` function), the `line` that says what happened, "Changed your
// mind? Put Back" when `putBack` is given (the line keeps its place when it is not), the `skipped` items
// (`{ name, reason }`) with a button that copies them, and the prominent `next` button (`{ title, run }`),
// which Return and Escape press too. `skippedAll` (`{ count, copy }`) stands for the whole list when
// `skipped` holds only part of it. The card is at most 440 points wide and has no background of its own.
Item {
    id: root

    property real value: 0
    property var text: null
    property string line
    property var skipped: []
    property var skippedAll: null
    property var putBack: null
    property var next: null

    // The number on show: from 0, the rolling number rolls up to the value once the card is made; under
    // reduced motion or offscreen the value is there from the start.
    property real shown: done.counter.animated ? 0 : done.look.target

    DoneCardStyle {
        id: done
        value: root.value
        text: root.text
        line: root.line
        skipped: root.skipped
        skippedAll: root.skippedAll
        putBack: root.putBack
        next: root.next
    }

    // Set once the rolling number has taken its first value, so that it rolls from 0; either way the card
    // follows no later change of the value.
    Component.onCompleted: {
        if (done.counter.animated)
            // A card dismissed before the call runs has nothing left to set.
            // Qt 6.4's types give qmllint Qt.callLater as a property, not a method.
            // qmllint disable type
            // Qt 6.4's types give qmllint Qt.callLater as a property, not a method.
            // qmllint disable type
            Qt.callLater(function() { if (done) root.shown = done.look.target })
            // qmllint enable type
            // qmllint enable type
        else
            root.shown = done.look.target
    }

    implicitWidth: done.look.maxWidth
    implicitHeight: column.implicitHeight + 2 * done.look.padding

    Shortcut {
        sequences: ["Return", "Enter", "Escape"]
        onActivated: done.moveOn()
    }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: done.look.padding
        width: Math.min(done.look.maxWidth, root.width) - 2 * done.look.padding
        spacing: done.look.spacing

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: check.implicitWidth
            height: check.implicitHeight + done.look.checkGap
            CheckDraw {
                id: check
                size: done.look.checkSize
            }
        }

        RollingNumber {
            objectName: "number"
            anchors.horizontalCenter: parent.horizontalCenter
            value: root.shown
            // The number is only ever 0 or the value.
            text: root.shown === done.look.target ? done.look.targetText : done.look.startText
            font: done.look.numberFont
            color: done.look.numberColor
        }

        Text {
            objectName: "line"
            width: parent.width
            text: root.line
            font: done.look.lineFont
            color: done.look.lineColor
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // The way back keeps its place when there is none, so the card keeps its height.
        Row {
            id: wayBack
            objectName: "wayBack"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: done.look.wayBackSpacing
            opacity: done.look.wayBackVisible ? 1 : 0

            Text {
                text: done.look.changedMind
                font: done.look.wayBackFont
                color: done.look.wayBackColor
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !done.look.wayBackVisible
            }
            Text {
                objectName: "putBack"
                text: done.look.putBackTitle
                font: done.look.putBackFont
                color: done.look.putBackColor
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.ignored: !done.look.wayBackVisible
                Accessible.onPressAction: done.takeBack()

                MouseArea {
                    anchors.fill: parent
                    enabled: done.look.wayBackVisible
                    cursorShape: Qt.PointingHandCursor
                    onClicked: done.takeBack()
                }
            }
        }

        Item {
            visible: done.look.showsSkipped
            width: parent.width
            height: visible ? skippedCard.height + done.look.skippedGap : 0

            RaisedCard {
                id: skippedCard
                objectName: "skippedList"
                y: done.look.skippedGap
                width: parent.width
                height: skippedColumn.implicitHeight + 2 * done.look.skippedPadding

                Column {
                    id: skippedColumn
                    x: done.look.skippedPadding
                    y: done.look.skippedPadding
                    width: skippedCard.width - 2 * done.look.skippedPadding
                    spacing: done.look.skippedSpacing

                    Item {
                        width: parent.width
                        height: Math.max(header.implicitHeight, copyButton.implicitHeight)

                        SectionLabel {
                            id: header
                            objectName: "skippedHeader"
                            anchors.left: parent.left
                            anchors.right: copyButton.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: done.look.skippedHeader
                        }
                        PillButton {
                            id: copyButton
                            objectName: "copyButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: done.look.copyTitle
                            onClicked: done.copy()
                        }
                    }

                    Repeater {
                        model: done.look.rows
                        Text {
                            required property string modelData
                            width: skippedColumn.width
                            text: modelData
                            font: done.look.rowFont
                            color: done.look.rowColor
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: nextButton.implicitHeight + done.look.nextGap

            PillButton {
                id: nextButton
                objectName: "nextButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                prominent: true
                large: true
                text: done.look.nextTitle
                Accessible.defaultButton: true
                onClicked: done.moveOn()
            }
        }
    }
}
