import QtQuick
import QtQuick.Window
import TessaryUI

// The application's one colour panel, which every colour well opens: place one in the main window. It
// is a small window of its own over that window, drawn in the kit's look and the host's appearance: a
// square of saturation and brightness over a strip of hues, an opacity slider when the well asks for
// one, and the colour with its hexadecimal code. It has no buttons but its close button, so each colour
// the user picks applies at once, and it stays open when the well that opened it goes away.
Item {
    id: host

    // True while the panel is handed a well's colour, which is no pick of the user's.
    property bool showing: false

    Window {
        id: panel
        objectName: "colorDialog"

        // The colour shown; the hue is kept apart, so that a grey or black keeps the hue it was given.
        property color selectedColor: "white"
        property real hue: 0

        // Sets the colour the user made in the panel.
        function make(hue, saturation, brightness, alpha) {
            panel.hue = hue
            panel.selectedColor = Qt.hsva(Math.min(hue, 0.9999), saturation, brightness, alpha)
        }
        function open() {
            panel.show()
            panel.requestActivate()
        }

        title: "Colours"
        transientParent: host.Window.window
        flags: Qt.Tool | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
        width: content.implicitWidth
        height: content.implicitHeight
        minimumWidth: width
        maximumWidth: width
        minimumHeight: height
        maximumHeight: height
        color: Environment.surface.windowBottom
        Environment.appearance: host.Environment.dark ? "darkAqua" : "aqua"
        Environment.accentName: host.Environment.accentName

        onSelectedColorChanged: {
            if (selectedColor.hsvSaturation > 0 && selectedColor.hsvValue > 0)
                panel.hue = Math.max(0, selectedColor.hsvHue)
            if (!host.showing)
                ColorPanel.userPicked(selectedColor)
        }

        Item {
            id: content
            objectName: "panelContent"
            anchors.fill: parent
            implicitWidth: 260
            implicitHeight: column.implicitHeight + 2 * column.y

            Backdrop {
                anchors.fill: parent
            }

            Column {
                id: column
                x: 14
                y: 12
                width: parent.width - 2 * x
                spacing: 12

                Item {
                    width: parent.width
                    height: close.height

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: panel.title
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: panel.Environment.ink.primary
                    }
                    PillButton {
                        id: close
                        objectName: "closePanel"
                        anchors.right: parent.right
                        symbol: "xmark"
                        text: "Close"
                        onClicked: panel.close()
                    }
                }

                ColorSquareView {
                    id: square
                    objectName: "colorSquare"
                    width: parent.width
                    height: 160
                    hue: panel.hue

                    Rectangle {
                        objectName: "squareMarker"
                        x: panel.selectedColor.hsvSaturation * square.width - width / 2
                        y: (1 - panel.selectedColor.hsvValue) * square.height - height / 2
                        width: 12
                        height: 12
                        radius: 6
                        color: "transparent"
                        border.width: 2
                        border.color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        preventStealing: true
                        function pickAt(mouse) {
                            const picked = square.pick(mouse.x, mouse.y)
                            panel.make(panel.hue, picked.x, picked.y, panel.selectedColor.a)
                        }
                        onPressed: mouse => pickAt(mouse)
                        onPositionChanged: mouse => pickAt(mouse)
                    }
                }

                HueStripView {
                    id: strip
                    objectName: "hueStrip"
                    width: parent.width
                    height: 12

                    Rectangle {
                        x: panel.hue * strip.width - width / 2
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        radius: 7
                        color: "transparent"
                        border.width: 2
                        border.color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -4
                        preventStealing: true
                        function pickAt(mouse) {
                            panel.make(strip.pick(mouse.x - 4), panel.selectedColor.hsvSaturation,
                                       panel.selectedColor.hsvValue, panel.selectedColor.a)
                        }
                        onPressed: mouse => pickAt(mouse)
                        onPositionChanged: mouse => pickAt(mouse)
                    }
                }

                GlassSlider {
                    objectName: "opacitySlider"
                    visible: ColorPanel.showsAlpha
                    width: parent.width
                    title: "Opacity"
                    from: 0
                    to: 100
                    stepSize: 1
                    showsValue: true
                    value: Math.round(panel.selectedColor.a * 100)
                    valueText: value + " %"
                    onMoved: panel.make(panel.hue, panel.selectedColor.hsvSaturation, panel.selectedColor.hsvValue,
                                        value / 100)
                }

                Row {
                    spacing: 10

                    ShapeView {
                        objectName: "panelSwatch"
                        width: 28
                        height: 28
                        capsule: true
                        fillTop: panel.selectedColor
                        fillBottom: panel.selectedColor
                        strokeTop: panel.Environment.surface.controlStroke
                        strokeBottom: panel.Environment.surface.controlStroke
                        strokeWidth: 1
                    }
                    Text {
                        objectName: "hexCode"
                        anchors.verticalCenter: parent.verticalCenter
                        text: {
                            const c = panel.selectedColor
                            const hex = v => ("0" + Math.round(v * 255).toString(16)).slice(-2).toUpperCase()
                            return "#" + hex(c.r) + hex(c.g) + hex(c.b) + (ColorPanel.showsAlpha ? hex(c.a) : "")
                        }
                        font.pixelSize: 13
                        color: panel.Environment.ink.secondary
                    }
                }
            }
        }
    }

    Connections {
        target: ColorPanel
        function onOrderedFront() {
            host.showing = true
            panel.selectedColor = ColorPanel.color
            host.showing = false
            panel.open()
        }
    }
}
