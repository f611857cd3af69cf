import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// The header of one app: its title with the More menu, and the size the removal frees as a rolling
// number over the summary line, with a small pulsing dot while a new search runs.
Column {
    id: header

    required property SummaryPaneModel summary
    property bool about: false

    spacing: 16

    AppTitle {
        width: parent.width
        summary: header.summary

        Badge {
            objectName: "cannotRunBadge"
            visible: header.summary.cannotRun
            anchors.verticalCenter: parent.verticalCenter
            text: header.summary.cannotRunText
        }
        T.AbstractButton {
            id: more
            objectName: "moreButton"
            visible: header.summary.showsMore
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 30
            implicitHeight: 26
            // Tab reaches the button; Space or Return opens its menu, whose arrows then choose.
            focusPolicy: Qt.TabFocus
            Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
            Keys.onReturnPressed: moreMenu.openFrom(more)
            Keys.onEnterPressed: moreMenu.openFrom(more)
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: header.summary.moreLabel
            onClicked: moreMenu.openFrom(more)

            PressAction {}
            FocusRing {
                radius: more.height / 2
            }

            background: Rectangle {
                radius: height / 2
                color: Environment.surface.control
                border.color: Environment.surface.controlStroke
                border.width: 1
            }
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: "ellipsis"
                    pointSize: 13
                    weight: Font.Bold
                    color: Environment.ink.secondary
                }
            }

            ActionMenu {
                id: moreMenu
                objectName: "moreMenu"
                // Under the button, ending where it ends: the button stands at the pane's right edge.
                endAligned: true
                lines: {
                    const lines = []
                    for (const item of header.summary.moreItems) {
                        if (item.dividerBefore)
                            lines.push({ divider: true })
                        const chosen = item.item
                        lines.push({ text: item.title, run: () => chosen === 2 ? header.about = true
                                                                              : header.summary.runMore(chosen) })
                    }
                    return lines
                }
            }
            // The menu and the popover lie over the window, not in the pane: they go with their button,
            // when its area goes, and whenever a command of the menus acts.
            onVisibleChanged: if (!visible) {
                header.about = false
                moreMenu.close()
            }
            Connections {
                target: header.summary
                function onDismissPopovers() {
                    header.about = false
                    moreMenu.close()
                }
            }
            // About This App: the name and the facts as badges, under the More button.
            PopupPanel {
                id: aboutPopover
                objectName: "aboutPopover"
                // Under the button, ending where it ends, as the menu.
                from: Qt.rect(0, 0, more.width, more.height)
                fromGap: 6
                endAligned: true
                visible: header.about && more.visible
                padding: 16
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClosed: header.about = false

                contentItem: Column {
                    spacing: 8

                    Text {
                        text: header.summary.appName
                        textFormat: Text.PlainText
                        font: WindowFonts.cardTitle
                        color: Environment.ink.primary
                    }
                    Row {
                        objectName: "aboutFacts"
                        spacing: 5

                        Repeater {
                            model: header.summary.facts
                            delegate: Badge {
                                required property string modelData
                                text: modelData
                            }
                        }
                    }
                }
            }
        }
    }

    Column {
        objectName: "sizeBlock"
        width: parent.width
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: header.summary.spokenSize

        RollingNumber {
            objectName: "size"
            value: header.summary.sizeValue
            text: header.summary.sizeText
            font: SummaryLook.bigNumber
            color: Environment.ink.primary
        }
        Row {
            width: parent.width
            spacing: 8

            Text {
                objectName: "summaryLine"
                width: Math.min(implicitWidth, parent.width - (dot.visible ? 14 : 0))
                text: header.summary.summaryLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: SummaryLook.bodyText
                color: Environment.ink.secondary
            }
            PulseDot {
                id: dot
                objectName: "findingDot"
                visible: header.summary.finding
                anchors.verticalCenter: parent.verticalCenter
                size: 6
                Accessible.name: header.summary.findingText
            }
        }
    }
}
