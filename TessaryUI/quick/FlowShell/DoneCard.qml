pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The page a flow shows when its work is done: a drawn check mark, a large number that counts up to
// `value` (written by the owner's `text` function), the `line` that says what happened, "Changed your
// mind? Put Back" when `putBack` is given (the line keeps its place when it is not), the `skipped` items
// (`{ name, reason }`) with a button that copies them, and the prominent `next` button (`{ title, run }`),
// which Return and Escape press too. `skippedAll` (`{ count, copy }`) stands for the whole list when
// `skipped` holds only part of it. In place of `skipped` an owner may give `skippedModel`, a list model
// whose `modelData` role is each row's line, with `skippedAll` to copy it: the card then makes no row
// itself, and the list makes each as it comes into view. Without `check` the work did not go through, and the card draws no
// check mark of success. The card is at most 440 points wide and has no background of its own; given
// `maxHeight`, the skipped rows scroll within what is left of it, made only as they come into view, so
// that thousands of them neither run past the card's owner nor hold up its first frame.
Item {
    id: root

    property real value: 0
    property var text: null
    property string line
    property var skipped: []
    property var skippedAll: null
    property var skippedModel: null
    property var putBack: null
    property var next: null
    property bool check: true
    property real maxHeight: Infinity

    // The card's height is summed here rather than read from its columns, which lay out only before the
    // next frame: an owner that bounds it reads the height it will have at once. Everything but the
    // skipped list, the list's own card around its rows, and everything but the rows, which give way.
    readonly property real baseHeight: 2 * done.look.padding + checkItem.height + number.implicitHeight
                                       + lineText.implicitHeight + wayBack.implicitHeight + nextItem.height
                                       + (root.check ? 4 : 3) * done.look.spacing
    readonly property real skippedChrome: done.look.spacing + done.look.skippedGap + 2 * done.look.skippedPadding
                                          + headerRow.height + done.look.skippedSpacing
    readonly property real fixedHeight: baseHeight + skippedChrome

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
        skippedModel: root.skippedModel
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
            Qt.callLater(function() { if (done) root.shown = done.look.target })
            // qmllint enable type
        else
            root.shown = done.look.target
    }

    // Gives the keyboard to the `next` button, ringed: where the keys land when the card comes.
    function takeKeys() {
        nextButton.forceActiveFocus(Qt.TabFocusReason)
    }
    // Whether a control of the card has the keyboard: an owner that makes the card anew hands it on.
    readonly property bool holdsKeys: nextButton.activeFocus || putBackLink.activeFocus || copyButton.activeFocus

    implicitWidth: done.look.maxWidth
    implicitHeight: baseHeight + (done.look.showsSkipped ? skippedChrome + rows.height : 0)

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
            id: checkItem
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.check
            width: checkMark.implicitWidth
            height: visible ? checkMark.implicitHeight + done.look.checkGap : 0
            CheckDraw {
                id: checkMark
                objectName: "checkMark"
                size: done.look.checkSize
            }
        }

        RollingNumber {
            id: number
            objectName: "number"
            anchors.horizontalCenter: parent.horizontalCenter
            value: root.shown
            // The number is only ever 0 or the value.
            text: root.shown === done.look.target ? done.look.targetText : done.look.startText
            font: done.look.numberFont
            color: done.look.numberColor
        }

        Text {
            id: lineText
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
                id: putBackLink
                objectName: "putBack"
                text: done.look.putBackTitle
                font: done.look.putBackFont
                color: done.look.putBackColor
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.ignored: !done.look.wayBackVisible
                Accessible.focusable: done.look.wayBackVisible
                Accessible.onPressAction: done.takeBack()

                // Tab reaches the link while it shows; Space or Return then takes the work back, before the
                // card's own Return moves on. A link that stops being offered while it has the keyboard
                // hands it to the card's button first: the item with the keyboard keeps its Tab stop, as
                // Qt refuses to take it.
                readonly property bool offered: done.look.wayBackVisible
                activeFocusOnTab: offered || activeFocus
                onOfferedChanged: if (!offered && activeFocus)
                    nextButton.forceActiveFocus(Qt.TabFocusReason)
                Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
                Keys.onSpacePressed: done.takeBack()
                Keys.onReturnPressed: done.takeBack()
                Keys.onEnterPressed: done.takeBack()

                FocusRing {
                    radius: 4
                }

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
                height: headerRow.height + done.look.skippedSpacing + rows.height + 2 * done.look.skippedPadding

                Column {
                    id: skippedColumn
                    x: done.look.skippedPadding
                    y: done.look.skippedPadding
                    width: skippedCard.width - 2 * done.look.skippedPadding
                    spacing: done.look.skippedSpacing

                    Item {
                        id: headerRow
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

                    ListView {
                        id: rows
                        objectName: "skippedRows"
                        width: skippedColumn.width
                        // At least three rows show, however little room is left.
                        height: Math.min(contentHeight,
                                         Math.max(3 * (rowMetrics.height + spacing), root.maxHeight - root.fixedHeight))
                        clip: true
                        // Rows are made as they scroll into view, none ahead in the background: a card torn
                        // down while rows were still being made would leave them half made to the engine.
                        cacheBuffer: 0
                        interactive: contentHeight > height
                        boundsBehavior: Flickable.StopAtBounds
                        spacing: done.look.skippedSpacing
                        model: root.skippedModel ? root.skippedModel : done.look.rows
                        delegate: Text {
                            required property string modelData
                            width: rows.width
                            text: modelData
                            font: done.look.rowFont
                            color: done.look.rowColor
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        FontMetrics {
                            id: rowMetrics
                            font: done.look.rowFont
                        }
                        // The wheel scrolls the rows; a bar shows there is more below.
                        Rectangle {
                            // On the list itself, not on the content that scrolls.
                            parent: rows
                            objectName: "skippedScroller"
                            visible: rows.interactive
                            anchors.right: parent.right
                            width: 3
                            radius: 1.5
                            color: done.look.rowColor
                            opacity: 0.5
                            // Thousands of rows would leave a bar of a pixel or two: it keeps a grip's
                            // height and runs over what is left.
                            height: Math.max(done.look.skippedPadding * 2, rows.visibleArea.heightRatio * rows.height)
                            y: rows.visibleArea.heightRatio < 1
                               ? rows.visibleArea.yPosition / (1 - rows.visibleArea.heightRatio) * (rows.height - height)
                               : 0
                        }
                    }
                }
            }
        }

        Item {
            id: nextItem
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
