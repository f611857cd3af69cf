pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The onboarding step of one privacy permission: a round icon, the title and why the application needs
// the permission, a card with the path to the switch in System Settings, two numbered steps and the
// notes for a list without the application or a switch it does not see, then the status line, "Quit
// and Reopen" when `reopen` is given, and "Open System Settings". `permission` is the id of one of the
// kit's permissions ("fullDiskAccess"); `open` and `reopen` are the owner's functions. While the switch
// is off and `returnOpens` is set, Return presses "Open System Settings". A change of `granted` moves
// the step with the kit's standard spring.
Item {
    id: root

    property string permission
    property string productName
    property string title
    property string why
    property string symbol
    property bool granted: false
    property var open: null
    property var reopen: null
    property bool returnOpens: false

    implicitWidth: Math.max(step.look.whyMaxWidth, crumbs.implicitWidth + 2 * step.look.crumbsPaddingH,
                            status.implicitWidth + step.look.actionsSpacing + buttons.implicitWidth)
    implicitHeight: column.implicitHeight

    PermissionStepStyle {
        id: step
        permission: root.permission
        productName: root.productName
        granted: root.granted
        returnOpens: root.returnOpens
        open: root.open
        reopen: root.reopen
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.visible && step.look.returnOpens
        onActivated: step.pressReturn()
    }

    component Flip: NumberAnimation {
        duration: step.flip.duration
        easing: step.flip.easing
    }

    // A numbered step: the number in a small tinted circle, the text wrapping beside it.
    component NumberedStep: Row {
        id: numbered

        property int number
        property string text
        property real below: 0

        x: step.look.stepPaddingH
        width: card.width - 2 * step.look.stepPaddingH
        topPadding: step.look.stepTop
        bottomPadding: below
        spacing: step.look.stepSpacing

        Item {
            width: step.look.numberSize
            height: step.look.numberSize
            ShapeView {
                anchors.fill: parent
                capsule: true
                fillTop: step.look.numberFill
                fillBottom: step.look.numberFill
            }
            Text {
                anchors.centerIn: parent
                text: numbered.number
                font: step.look.numberFont
                color: step.look.numberColor
                Accessible.ignored: true
            }
        }
        Text {
            id: stepText
            width: numbered.width - step.look.numberSize - numbered.spacing
            text: numbered.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: step.look.stepFont
            color: step.look.stepColor
            Accessible.role: Accessible.StaticText
            Accessible.name: numbered.number + ". " + text
        }
    }

    component Note: Text {
        x: step.look.noteLeading
        width: card.width - step.look.noteLeading - step.look.noteTrailing
        bottomPadding: step.look.noteBottom
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: step.look.noteFont
        color: step.look.noteColor
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Column {
        id: column
        width: root.width
        spacing: 0

        Item {
            objectName: "icon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: step.look.iconSize
            height: step.look.iconSize
            Accessible.ignored: true

            ShapeView {
                anchors.fill: parent
                anchors.margins: -reach
                capsule: true
                fillTop: step.look.iconTop
                fillBottom: step.look.iconBottom
                strokeTop: step.look.iconRing
                strokeBottom: step.look.iconRing
                strokeWidth: step.look.iconRingWidth
                shadowColor: step.look.iconShadowColor
                shadowRadius: step.look.iconShadowRadius
                shadowX: step.look.iconShadowX
                shadowY: step.look.iconShadowY
            }
            SymbolImage {
                anchors.centerIn: parent
                name: root.symbol
                color: step.look.iconColor
                pointSize: step.look.iconPointSize
                weight: step.look.iconWeight
            }
        }

        Text {
            objectName: "title"
            width: parent.width
            topPadding: step.look.titleTop
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: step.look.titleFont
            color: step.look.titleColor
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "why"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, step.look.whyMaxWidth)
            topPadding: step.look.whyTop
            text: root.why
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            lineHeightMode: Text.FixedHeight
            lineHeight: fontMetrics.lineSpacing + step.look.whyLineSpacing
            font: step.look.whyFont
            color: step.look.whyColor
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            FontMetrics {
                id: fontMetrics
                font: step.look.whyFont
            }
        }

        Item {
            width: parent.width
            height: step.look.cardTop
        }

        RaisedCard {
            id: card
            objectName: "card"
            radius: step.look.cardRadius
            width: parent.width
            height: cardColumn.implicitHeight

            Column {
                id: cardColumn
                width: card.width
                spacing: 0

                Item {
                    width: parent.width
                    height: crumbs.implicitHeight + 2 * step.look.crumbsPaddingV
                    PathCrumbs {
                        id: crumbs
                        objectName: "crumbs"
                        x: step.look.crumbsPaddingH
                        anchors.verticalCenter: parent.verticalCenter
                        pane: step.look.pane
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: step.look.divider
                }
                NumberedStep {
                    objectName: "goTo"
                    number: 1
                    text: step.look.steps[0]
                }
                NumberedStep {
                    objectName: "turnOn"
                    number: 2
                    text: step.look.steps[1]
                    below: step.look.lastStepBottom
                }
                Note {
                    objectName: "notListed"
                    text: step.look.notListed
                }
                // The note for a switch the application does not see leaves once it is on.
                Item {
                    objectName: "stuck"
                    width: parent.width
                    height: step.look.showsStuck ? stuckNote.implicitHeight : 0
                    opacity: step.look.showsStuck ? 1 : 0
                    visible: opacity > 0
                    clip: true
                    Behavior on height { enabled: step.flip.animated; Flip {} }
                    Behavior on opacity { enabled: step.flip.animated; Flip {} }

                    Note {
                        id: stuckNote
                        text: step.look.stuckNote
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: step.look.actionsTop
        }

        Item {
            width: parent.width
            height: Math.max(status.implicitHeight, openButton.implicitHeight)

            // In a step too narrow for the whole line, the buttons keep their room and the status is cut.
            PermissionStatus {
                id: status
                objectName: "status"
                width: Math.min(implicitWidth, parent.width - buttons.width - step.look.actionsSpacing)
                clip: true
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                granted: root.granted
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: step.look.actionsSpacing

                PillButton {
                    id: reopenButton
                    objectName: "reopenButton"
                    large: true
                    text: step.look.reopenTitle
                    opacity: step.look.showsReopen ? 1 : 0
                    visible: opacity > 0
                    enabled: step.look.showsReopen
                    Behavior on opacity { enabled: step.flip.animated; Flip {} }
                    onClicked: step.pressReopen()
                }
                PillButton {
                    id: openButton
                    objectName: "openButton"
                    large: true
                    prominent: step.look.openProminent
                    text: step.look.openTitle
                    Accessible.defaultButton: step.look.returnOpens
                    onClicked: step.pressOpen()
                }
            }
        }
    }
}
