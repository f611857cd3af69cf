pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import TessaryUI

// The narrow column of tiles along the leading edge of a flow window, one tile per area: its symbol and
// title, a running count, a progress line while the area is busy, and a bump each time its `bumps`
// changes. A click or Command with the tile's digit (the first nine) chooses the area: `selection`
// becomes its id. `areas` are `{ id, title, symbol, busy, count, countSpoken, bumps }`, where `busy` is
// the share done (0 to 1), "unknown", or nothing for an idle area.
Item {
    id: sidebar

    property var areas: []
    property var selection
    // Whether the tiles' digits are keys of their own; off where a menu already binds the same keys (one
    // key bound twice in a window fires neither).
    property bool shortcuts: true
    // Frame reporting, for an owner that animates things into a tile: each tile's icon plate, measured
    // in `dockSpace`, goes to `tileFrame(id, rect)` whenever it changes; without both nothing is reported.
    property Item dockSpace: null
    property var tileFrame: null

    AreaSidebarStyle {
        id: sidebarStyle
    }

    readonly property var standard: Motion.standard(Environment.reduceMotion)

    function choose(id) {
        sidebar.selection = id
    }
    // The area before or after the chosen one, by the arrow keys while the column has the keyboard.
    function step(by) {
        const at = sidebar.areas.findIndex((area) => area.id === sidebar.selection)
        const next = Math.max(0, Math.min(sidebar.areas.length - 1, at + by))
        if (next !== at && sidebar.areas.length > 0)
            sidebar.choose(sidebar.areas[next].id)
    }

    // One stop of the window's Tab order: the arrows then move between the areas, the chosen tile ringed.
    // A screen reader reads the stop as the list of areas, named by the chosen one.
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: (sidebar.areas.find((area) => area.id === sidebar.selection) ?? {}).title ?? ""
    Accessible.focusable: true
    Keys.onUpPressed: sidebar.step(-1)
    Keys.onDownPressed: sidebar.step(1)

    implicitWidth: sidebarStyle.look.width
    implicitHeight: column.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        color: sidebarStyle.look.columnFill
    }
    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: sidebarStyle.look.hairline
    }

    Column {
        id: column
        y: 8
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        // A tile per area, kept while the count of areas stays: a change of the areas reaches its
        // bindings rather than making every tile anew.
        Repeater {
            model: sidebar.areas.length

            delegate: T.AbstractButton {
                id: tile

                required property int index
                readonly property var modelData: sidebar.areas[tile.index] ?? ({})
                readonly property bool selected: modelData.id === sidebar.selection
                readonly property bool busy: modelData.busy !== undefined && modelData.busy !== null
                readonly property bool counted: (modelData.count ?? 0) >= 1
                readonly property int digit: sidebarStyle.shortcutDigit(index)

                objectName: "tile" + index
                implicitWidth: sidebarStyle.look.tileWidth
                implicitHeight: face.implicitHeight + 8
                focusPolicy: Qt.NoFocus
                onClicked: sidebar.choose(modelData.id)

                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                Accessible.description: value
                Accessible.selectable: true
                Accessible.selected: selected
                readonly property string value: sidebarStyle.spokenValue(modelData.busy, modelData.count, modelData.countSpoken ?? "")

                PressAction {}
                Shortcut {
                    enabled: sidebar.shortcuts && tile.digit > 0
                    sequence: "Ctrl+" + tile.digit
                    onActivated: tile.clicked()
                }

                contentItem: Column {
                    id: face
                    topPadding: 4
                    spacing: 3

                    Item {
                        id: plate
                        objectName: "plate"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: sidebarStyle.look.iconWidth
                        height: sidebarStyle.look.iconHeight
                        scale: bump.scale

                        function reportFrame() {
                            if (!sidebar.dockSpace || typeof sidebar.tileFrame !== "function")
                                return
                            // The plate's own frame: its bump is drawn, not laid out.
                            const scaled = plate.mapToItem(sidebar.dockSpace, 0, 0, plate.width, plate.height)
                            const grow = plate.scale > 0 ? plate.scale : 1
                            const width = scaled.width / grow
                            const height = scaled.height / grow
                            sidebar.tileFrame(tile.modelData.id, Qt.rect(scaled.x + (scaled.width - width) / 2,
                                                                         scaled.y + (scaled.height - height) / 2,
                                                                         width, height))
                        }
                        onXChanged: reportFrame()
                        onYChanged: reportFrame()
                        onWidthChanged: reportFrame()
                        onHeightChanged: reportFrame()
                        Component.onCompleted: reportFrame()
                        Connections {
                            target: tile
                            function onXChanged() { plate.reportFrame() }
                            function onYChanged() { plate.reportFrame() }
                        }
                        Connections {
                            target: sidebar
                            function onXChanged() { plate.reportFrame() }
                            function onYChanged() { plate.reportFrame() }
                            function onDockSpaceChanged() { plate.reportFrame() }
                            function onTileFrameChanged() { plate.reportFrame() }
                        }

                        // The keyboard's ring, drawn over the chosen tile's fill.
                        Rectangle {
                            objectName: "focusRing"
                            anchors.fill: parent
                            anchors.margins: sidebarStyle.look.ringInset
                            visible: sidebar.activeFocus && tile.selected
                            z: 100
                            radius: Math.max(0, sidebarStyle.look.iconRadius - sidebarStyle.look.ringInset)
                            color: "transparent"
                            border.color: sidebarStyle.look.ringColor
                            border.width: sidebarStyle.look.ringWidth
                            antialiasing: true
                        }

                        Bump {
                            id: bump
                            trigger: tile.modelData.bumps ?? 0
                            peak: 1.12
                        }

                        ShapeView {
                            anchors.fill: parent
                            anchors.margins: -reach
                            radius: sidebarStyle.look.iconRadius
                            fillTop: tile.selected ? sidebarStyle.look.selectedTop : "transparent"
                            fillBottom: tile.selected ? sidebarStyle.look.selectedBottom : "transparent"
                            shadowColor: tile.selected ? sidebarStyle.look.selectedShadow : "transparent"
                            shadowRadius: 6
                            shadowY: 2

                            // A chosen tile lights up with the standard spring.
                            Behavior on fillTop {
                                enabled: sidebar.standard.animated
                                ColorAnimation { duration: sidebar.standard.duration; easing: sidebar.standard.easing }
                            }
                            Behavior on fillBottom {
                                enabled: sidebar.standard.animated
                                ColorAnimation { duration: sidebar.standard.duration; easing: sidebar.standard.easing }
                            }
                        }
                        SymbolImage {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.verticalCenterOffset: tile.busy ? -sidebarStyle.look.busyLift : 0
                            name: tile.modelData.symbol
                            color: tile.selected ? sidebarStyle.look.selectedSymbol : sidebarStyle.look.symbol
                            pointSize: sidebarStyle.look.symbolSize
                            weight: sidebarStyle.look.symbolWeight
                            Accessible.ignored: true

                            Behavior on anchors.verticalCenterOffset {
                                enabled: sidebar.standard.animated
                                NumberAnimation {
                                    duration: sidebar.standard.duration
                                    easing: sidebar.standard.easing
                                }
                            }
                        }

                        Item {
                            id: progress
                            objectName: "progress"
                            visible: tile.busy
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: sidebarStyle.look.progressBottom
                            width: sidebarStyle.look.progressWidth
                            height: sidebarStyle.look.progressHeight
                            readonly property bool unknown: tile.modelData.busy === "unknown"
                            readonly property color tint: tile.selected ? sidebarStyle.look.selectedTint : sidebarStyle.look.tint

                            Rectangle {
                                anchors.fill: parent
                                radius: height / 2
                                color: tile.selected ? sidebarStyle.look.selectedTrack : sidebarStyle.look.track
                            }
                            Rectangle {
                                objectName: "progressFill"
                                visible: !progress.unknown
                                height: parent.height
                                radius: height / 2
                                color: progress.tint
                                width: tile.busy && !progress.unknown ? sidebarStyle.progressLineWidth(Number(tile.modelData.busy)) : 0

                                Behavior on width {
                                    enabled: sidebar.standard.animated
                                    NumberAnimation {
                                        duration: sidebar.standard.duration
                                        easing: sidebar.standard.easing
                                    }
                                }
                            }
                            FlowDashes {
                                anchors.fill: parent
                                visible: progress.unknown
                                color: progress.tint
                                cyclesPerSecond: 0.6
                                lineWidth: 3
                                clip: true
                            }
                        }
                    }

                    // Title and count on one line when they fit; else the count goes below a title of at
                    // most two lines.
                    Item {
                        id: caption
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: sidebarStyle.look.tileWidth
                        readonly property bool oneLine: tile.counted
                                                        && measure.implicitWidth + 3 + count.implicitWidth <= width
                        implicitHeight: oneLine ? Math.max(title.implicitHeight, count.implicitHeight)
                                                : title.implicitHeight + (tile.counted ? 1 + count.implicitHeight : 0)

                        Text {
                            id: measure
                            visible: false
                            text: tile.modelData.title
                            font: sidebarStyle.look.titleFont
                        }
                        Text {
                            id: title
                            objectName: "title"
                            x: caption.oneLine ? (caption.width - (measure.implicitWidth + 3 + count.implicitWidth)) / 2 : 0
                            width: caption.oneLine ? measure.implicitWidth : caption.width
                            text: tile.modelData.title
                            font: sidebarStyle.look.titleFont
                            color: tile.selected ? sidebarStyle.look.selectedTitle : sidebarStyle.look.title
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: caption.oneLine ? 1 : 2
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        RollingNumber {
                            id: count
                            objectName: "count"
                            visible: tile.counted
                            x: caption.oneLine ? title.x + title.width + 3 : (caption.width - width) / 2
                            y: caption.oneLine ? 0 : title.height + 1
                            value: tile.modelData.count ?? 0
                            text: String(tile.modelData.count ?? 0)
                            font: sidebarStyle.look.countFont
                            color: title.color
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
