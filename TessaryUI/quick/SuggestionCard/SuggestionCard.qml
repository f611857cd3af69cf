import QtQuick
import TessaryUI

// One row of a list of things the user may act on: the title with the size (bytes) when there is one,
// the reason, an optional detail and busy line; on the left the symbol, or a tick box when `tick` is
// given ({ state: "on" | "off" | "mixed", enabled, label, toggle }); on the right the open button when
// `openTitle` is given, which emits `open`. Screen readers read it as one element holding the box and
// the button.
Item {
    id: root

    property string title
    property var size
    property string reason
    property var detail
    property string symbol
    property var busy
    property var openTitle
    property bool chevron: false
    property var tick: null

    signal open()

    SuggestionCardStyle {
        id: style
        title: root.title
        size: root.size
        reason: root.reason
        detail: root.detail
        openTitle: root.openTitle
        chevron: root.chevron
    }

    readonly property bool tickable: root.tick !== null && root.tick !== undefined
    readonly property bool hasBusy: root.busy !== null && root.busy !== undefined

    implicitWidth: row.implicitWidth + 2 * style.look.padding
    implicitHeight: row.implicitHeight + 2 * style.look.padding

    Accessible.role: Accessible.Grouping
    Accessible.name: style.look.label

    ShapeView {
        anchors.fill: parent
        radius: style.look.radius
        fillTop: style.look.fill
        fillBottom: style.look.fill
        strokeTop: style.look.stroke
        strokeBottom: style.look.stroke
        strokeWidth: style.look.strokeWidth
    }

    Row {
        id: row
        x: style.look.padding
        y: style.look.padding
        width: root.width - 2 * style.look.padding
        spacing: style.look.spacing

        Item {
            id: mark
            width: root.tickable ? box.implicitWidth : style.look.symbolWidth
            height: root.tickable ? box.implicitHeight + style.look.tickTop
                                  : symbolImage.implicitHeight + style.look.symbolTop

            TickBox {
                id: box
                objectName: "tick"
                visible: root.tickable
                y: style.look.tickTop
                label: root.tickable && root.tick.label ? root.tick.label : root.title
                tickState: root.tickable && root.tick.state ? root.tick.state : "off"
                enabled: root.tickable && root.tick.enabled !== false
                onToggle: {
                    if (root.tickable && typeof root.tick.toggle === "function")
                        root.tick.toggle()
                }
            }
            SymbolImage {
                id: symbolImage
                objectName: "symbol"
                visible: !root.tickable
                y: style.look.symbolTop
                width: style.look.symbolWidth
                name: root.symbol
                color: style.look.symbolColor
                pointSize: style.look.symbolSize
                weight: style.look.symbolWeight
                Accessible.ignored: true
            }
        }

        Column {
            id: column
            width: row.width - mark.width - row.spacing - (button.visible ? button.width + row.spacing : 0)
            spacing: style.look.columnSpacing

            // The title and the size stand on one baseline.
            FontMetrics { id: titleMetrics; font: style.look.titleFont }
            FontMetrics { id: sizeMetrics; font: style.look.sizeFont }

            Item {
                width: parent.width
                height: Math.max(titleText.y + titleText.implicitHeight, number.visible ? number.y + number.implicitHeight : 0)

                Text {
                    id: titleText
                    objectName: "title"
                    width: parent.width - (number.visible ? number.implicitWidth + 8 : 0)
                    y: number.visible ? Math.max(0, sizeMetrics.ascent - titleMetrics.ascent) : 0
                    text: root.title
                    font: style.look.titleFont
                    color: style.look.titleColor
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                RollingNumber {
                    id: number
                    objectName: "size"
                    anchors.right: parent.right
                    y: Math.max(0, titleMetrics.ascent - sizeMetrics.ascent)
                    visible: style.look.hasSize
                    value: style.look.sizeValue
                    text: style.look.sizeText
                    font: style.look.sizeFont
                    color: style.look.sizeColor
                    Accessible.ignored: true
                }
            }
            Text {
                objectName: "reason"
                width: parent.width
                text: root.reason
                font: style.look.reasonFont
                color: style.look.reasonColor
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            Text {
                objectName: "detail"
                visible: style.look.showsDetail
                width: parent.width
                text: visible ? root.detail : ""
                font: style.look.detailFont
                color: style.look.detailColor
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Row {
                objectName: "busy"
                visible: root.hasBusy
                spacing: style.look.busySpacing

                PulseDot {
                    anchors.verticalCenter: parent.verticalCenter
                    size: style.look.busyDot
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.hasBusy ? root.busy : ""
                    font: style.look.detailFont
                    color: style.look.busyColor
                    Accessible.ignored: true
                }
            }
        }

        PillButton {
            id: button
            objectName: "open"
            visible: style.look.hasButton
            text: style.look.hasButton ? root.openTitle : ""
            trailingSymbol: style.look.chevron ? "chevron.right" : ""
            Accessible.name: style.look.buttonLabel
            onClicked: root.open()
        }
    }
}
