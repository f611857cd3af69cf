import QtQuick
import TessaryUI

// One line of work in progress: the sentence, under it a thin bar with the fraction done (`value`, a
// number) or moving dashes while nobody knows how far the work is, and a Stop button when `stop` (a
// function) is given. Screen readers read the sentence and the fraction, never the dashes.
Item {
    id: root

    property string sentence
    property var value: undefined
    property var stop: null

    implicitWidth: 240
    implicitHeight: Math.max(style.look.minHeight, column.implicitHeight)

    BusyBarStyle {
        id: style
        value: root.value
        hasStop: typeof root.stop === "function"
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: stopButton.visible ? stopButton.left : parent.right
        anchors.rightMargin: stopButton.visible ? style.look.spacing : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: style.look.lineSpacing

        Text {
            objectName: "sentence"
            width: parent.width
            text: root.sentence
            font: style.look.sentenceFont
            color: style.look.sentenceColor
            maximumLineCount: 1
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        GlassProgress {
            objectName: "progress"
            visible: style.look.showsProgress
            width: parent.width
            height: style.look.barHeight
            value: style.look.fraction
            title: root.sentence
        }

        Item {
            objectName: "dashes"
            visible: !style.look.showsProgress
            width: parent.width
            height: style.look.barHeight
            Accessible.ignored: !style.look.dashesAccessible

            ShapeView {
                anchors.fill: parent
                anchors.margins: -reach
                capsule: true
                fillTop: style.look.track
                fillBottom: style.look.track
            }
            // Inset by the capsule's corner radius, the square clip keeps the dashes inside the capsule.
            Item {
                x: height / 2
                width: parent.width - height
                height: parent.height
                clip: true

                FlowDashes {
                    x: -parent.x
                    width: parent.width + 2 * parent.x
                    height: parent.height
                    color: style.look.dashColor
                    cyclesPerSecond: style.look.dashCyclesPerSecond
                    lineWidth: style.look.dashLineWidth
                }
            }
        }
    }

    PillButton {
        id: stopButton
        objectName: "stop"
        visible: style.look.hasStop
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: style.look.stopTitle
        // To the linter a function held in a var property is a value it may not call.
        // qmllint disable type
        onClicked: if (typeof root.stop === "function") root.stop()
        // qmllint enable type
    }
}
