pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI
import Uninstall

// The removal log: one card per run, newest first, with what went and what stayed behind its
// chevron and Put Back while the run can be put back; the empty state while nothing was removed, and a
// pulse while the journal kept from earlier starts is still being read. Everything comes from `log`.
Item {
    id: root

    required property LogViewModel log

    // Every detail line is one line of the caption font, so a line's place follows from its number.
    readonly property real lineHeight: lineMetrics.height
    readonly property real lineSpacing: 3
    readonly property real lineStep: lineHeight + lineSpacing
    // How many lines are made at once.
    readonly property int page: 64

    FontMetrics {
        id: lineMetrics

        font: WindowFonts.captionText
    }

    Glass {
        anchors.fill: parent
        radius: 24
    }

    WorkingState {
        objectName: "logReading"
        anchors.centerIn: parent
        width: parent.width
        visible: root.log.pane === "reading"
        symbol: "clock.arrow.circlepath"
        text: root.log.readingText
    }

    EmptyState {
        objectName: "logEmpty"
        anchors.centerIn: parent
        width: parent.width
        visible: root.log.pane === "empty"
        symbol: "clock.arrow.circlepath"
        title: root.log.emptyTitle
        line: root.log.emptyLine
        prominent: true
    }

    KeepFocusInView {
        flickable: scroller
    }

    Flickable {
        id: scroller

        objectName: "logScroller"
        anchors.fill: parent
        visible: root.log.pane === "runs"
        clip: true
        contentWidth: width
        contentHeight: runs.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: runs

            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 8

            Repeater {
                model: root.log.rows

                Rectangle {
                    id: card

                    required property int index
                    required property string runId
                    required property string title
                    required property string line
                    required property string trailing
                    required property bool canPutBack
                    required property bool open
                    required property var details

                    objectName: "logRow" + index
                    width: runs.width
                    height: body.implicitHeight + 24
                    radius: 14
                    color: Environment.surface.card
                    border.color: Environment.surface.cardStroke
                    border.width: 1

                    Column {
                        id: body

                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 8

                        Item {
                            width: parent.width
                            height: Math.max(texts.implicitHeight, trailing.implicitHeight)

                            ChevronButton {
                                id: chevron

                                objectName: "disclosure"
                                anchors.verticalCenter: parent.verticalCenter
                                open: card.open
                                text: root.log.detailsLabel
                                shownText: root.log.shownText
                                hiddenText: root.log.hiddenText
                                onToggled: root.log.toggle(card.runId)
                            }
                            Column {
                                id: texts

                                anchors.left: chevron.right
                                anchors.leftMargin: 12
                                anchors.right: trailing.left
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2

                                Text {
                                    objectName: "title"
                                    width: parent.width
                                    text: card.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideMiddle
                                    maximumLineCount: 1
                                    font: WindowFonts.buttonLabel
                                    color: Environment.ink.primary
                                }
                                Text {
                                    objectName: "line"
                                    width: parent.width
                                    text: card.line
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font: WindowFonts.captionText
                                    color: Environment.ink.secondary
                                }
                            }
                            Item {
                                id: trailing

                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                implicitWidth: putBack.visible ? putBack.implicitWidth
                                                               : (already.visible ? already.implicitWidth : 0)
                                implicitHeight: putBack.visible ? putBack.implicitHeight : already.implicitHeight
                                width: implicitWidth
                                height: implicitHeight

                                Text {
                                    id: already

                                    objectName: "alreadyPutBack"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: card.trailing === "alreadyPutBack"
                                    text: root.log.alreadyPutBack
                                    textFormat: Text.PlainText
                                    font: WindowFonts.captionText
                                    color: Environment.ink.tertiary
                                }
                                PillButton {
                                    id: putBack

                                    objectName: "putBack"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: card.trailing === "putBack"
                                    enabled: card.canPutBack
                                    text: root.log.putBackTitle
                                    onClicked: root.log.putBack(card.runId)
                                }
                            }
                        }

                        // Only the lines inside the scroller's window are made, a page of them at a time,
                        // so that a run of thousands of items opens at once and scrolling makes lines
                        // anew only where a page begins.
                        Item {
                            id: lines

                            objectName: "details"
                            visible: card.open
                            width: parent.width
                            height: card.open && card.details.length > 0
                                    ? card.details.length * root.lineStep - root.lineSpacing : 0

                            readonly property real shownFrom: scroller.contentY - (runs.y + card.y + body.y + y)
                            readonly property int first: card.open
                                                         ? Math.max(0, Math.floor(shownFrom / root.lineStep / root.page)
                                                                    * root.page) : 0
                            readonly property int last: card.open
                                                        ? Math.min(card.details.length,
                                                                   Math.ceil((shownFrom + scroller.height) / root.lineStep
                                                                             / root.page) * root.page) : 0

                            Repeater {
                                model: lines.last > lines.first ? card.details.slice(lines.first, lines.last)
                                                                    : []

                                Text {
                                    id: detail

                                    required property int index
                                    required property logDetail modelData

                                    x: 30
                                    y: (lines.first + index) * root.lineStep
                                    width: lines.width - 30
                                    height: root.lineHeight
                                    text: detail.modelData.text
                                    textFormat: Text.PlainText
                                    elide: detail.modelData.skip ? Text.ElideRight : Text.ElideMiddle
                                    maximumLineCount: 1
                                    font: WindowFonts.captionText
                                    color: detail.modelData.skip ? Environment.ink.tertiary : Environment.ink.secondary
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
