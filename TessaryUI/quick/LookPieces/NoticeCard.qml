import QtQuick
import QtQuick.Templates as T
import TessaryUI

// A floating result card: a badge for `outcome` ("done", "failed" or "locked"; a done card without
// `symbol` draws its check mark), the title, an optional preview and detail, an optional folder link
// (`folder`: { name, open }) and at most two of `actions` ({ title, prominent, run }) at the trailing
// edge. It is `cardWidth` points wide and says its title to the screen reader when it comes on screen,
// unless it is offscreen.
Item {
    id: root

    property string outcome: "done"
    property var symbol
    property string title
    property var preview
    property var detail
    property var actions: []
    property var folder: null
    property real cardWidth: 360

    NoticeCardStyle {
        id: style
        outcome: root.outcome
        symbol: root.symbol
        folderName: root.hasFolder ? root.folder.name : undefined
    }

    readonly property bool hasFolder: root.folder !== null && root.folder !== undefined
    readonly property var shownActions: (root.actions || []).slice(0, 2)

    implicitWidth: cardWidth
    implicitHeight: stack.implicitHeight + 2 * style.look.paddingY
    width: implicitWidth
    height: implicitHeight

    Accessible.role: Accessible.Grouping
    Accessible.name: root.title

    Component.onCompleted: style.appeared(root.title)

    // The heads-up background: no behind-window blur is drawn here, so the fill is opaque.
    ShapeView {
        objectName: "background"
        anchors.fill: parent
        anchors.margins: -reach
        radius: style.look.radius
        fillTop: style.look.fillTop
        fillBottom: style.look.fillBottom
        shadowColor: style.look.shadowColor
        shadowRadius: style.look.shadowRadius
        shadowY: style.look.shadowY
    }
    GradientView {
        anchors.fill: parent
        topColor: "transparent"
        bottomColor: "transparent"
        glowColor: style.look.glowColor
        glowCenter: style.look.glowCenter
        glowStartRadius: style.look.glowStartRadius
        glowEndRadius: style.look.glowEndRadius
        clipRadius: style.look.radius
    }
    ShapeView {
        anchors.fill: parent
        radius: style.look.radius
        strokeTop: style.look.stroke
        strokeBottom: style.look.stroke
        strokeWidth: style.look.strokeWidth
    }
    // The sheen on the edge, fading from the top; the drawn stroke takes a two-stop gradient, so it
    // reaches clear at the bottom rather than at the middle.
    ShapeView {
        anchors.fill: parent
        radius: style.look.radius
        strokeTop: style.look.sheen
        strokeBottom: "transparent"
        strokeWidth: style.look.strokeWidth
    }

    Column {
        id: stack
        x: style.look.paddingX
        y: style.look.paddingY
        width: root.cardWidth - 2 * style.look.paddingX
        spacing: style.look.spacing

        Row {
            width: parent.width
            spacing: style.look.spacing

            Item {
                id: badge
                objectName: "badge"
                width: style.look.badgeSize
                height: style.look.badgeSize
                Accessible.ignored: true

                ShapeView {
                    anchors.fill: parent
                    anchors.margins: -reach
                    visible: !style.look.badgeCheck
                    capsule: true
                    fillTop: style.look.badgeTop
                    fillBottom: style.look.badgeBottom
                    shadowColor: style.look.badgeShadowColor
                    shadowRadius: style.look.badgeShadowRadius
                    shadowY: style.look.badgeShadowY
                }
                SymbolImage {
                    objectName: "badgeSymbol"
                    anchors.centerIn: parent
                    visible: !style.look.badgeCheck
                    name: style.look.badgeSymbol
                    color: style.look.badgeSymbolColor
                    pointSize: style.look.badgeSymbolSize
                    weight: style.look.badgeSymbolWeight
                }
                Loader {
                    objectName: "check"
                    anchors.centerIn: parent
                    active: style.look.badgeCheck
                    // A Loader makes its item in a context of its own, where Qt 6.4 refuses a bound component: the
                    // item reads the ids of this file.
                    // qmllint disable unqualified
                    sourceComponent: CheckDraw { size: style.look.badgeSize }
                    // qmllint enable unqualified
                }
                ShapeView {
                    anchors.fill: parent
                    capsule: true
                    strokeTop: style.look.badgeEdge
                    strokeBottom: style.look.badgeEdge
                    strokeWidth: style.look.badgeEdgeWidth
                }
            }

            Column {
                width: parent.width - badge.width - parent.spacing
                spacing: style.look.textSpacing

                Text {
                    objectName: "title"
                    width: parent.width
                    text: root.title
                    font: style.look.titleFont
                    color: style.look.titleColor
                    wrapMode: Text.Wrap
                    maximumLineCount: style.look.titleLines
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "preview"
                    visible: root.preview !== undefined && root.preview !== null
                    width: parent.width
                    text: visible ? root.preview : ""
                    font: style.look.previewFont
                    color: style.look.previewColor
                    wrapMode: Text.Wrap
                    maximumLineCount: style.look.previewLines
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "detail"
                    visible: root.detail !== undefined && root.detail !== null
                    width: parent.width
                    text: visible ? root.detail : ""
                    font: style.look.detailFont
                    color: style.look.detailColor
                    wrapMode: Text.Wrap
                    maximumLineCount: style.look.detailLines
                    elide: Text.ElideRight
                }
                T.AbstractButton {
                    id: folderLink
                    objectName: "folder"
                    visible: root.hasFolder
                    implicitWidth: implicitContentWidth
                    implicitHeight: implicitContentHeight
                    Accessible.name: style.look.folderLabel
                    onClicked: {
                        if (root.hasFolder && typeof root.folder.open === "function")
                            root.folder.open()
                    }

                    PressAction {}
                    contentItem: Row {
                        spacing: 4
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "folder"
                            color: style.look.folderColor
                            pointSize: style.look.folderFont.pointSize
                            weight: style.look.folderFont.weight
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.hasFolder ? root.folder.name : ""
                            font: style.look.folderFont
                            color: style.look.folderColor
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                    }

                    T.ToolTip {
                        objectName: "folderTip"
                        parent: folderLink
                        visible: folderLink.hovered
                        delay: 1000
                        text: style.look.folderLabel
                        padding: 4
                        contentItem: Text {
                            text: style.look.folderLabel
                            font: style.look.detailFont
                            color: style.look.titleColor
                        }
                        background: Rectangle {
                            color: style.look.fillTop
                            border.color: style.look.stroke
                            radius: 4
                        }
                    }
                }
            }
        }

        Row {
            objectName: "actions"
            visible: root.shownActions.length > 0
            anchors.right: parent.right
            spacing: style.look.buttonSpacing

            Repeater {
                model: root.shownActions
                PillButton {
                    required property var modelData
                    text: modelData.title
                    prominent: !!modelData.prominent
                    onClicked: {
                        if (typeof modelData.run === "function")
                            modelData.run()
                    }
                }
            }
        }
    }
}
