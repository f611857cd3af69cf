pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The About tab of a settings window: the application's icon, name and version, its line and privacy
// line, the maker with the product's site, the support block with the report for support, and the
// family's other apps, loaded anew each time the tab shows. A plain centred stack in a settings
// window, glass cards inside the settings shell (`Environment.settingsGlass`). Links open through
// `Environment.macCalls`. Give it its width.
Item {
    id: root

    property string aboutLine
    // The application's own privacy line; null for the kit's.
    property var privacyLine: null
    property bool showsOtherApps: false
    // Owner settings shown in place of the application's own, for a preview.
    property var information: ({})
    // Extra labelled facts for the report: a function returning a list of [label, value] pairs.
    property var reportFields: function() { return [] }

    readonly property bool glass: Environment.settingsGlass

    // The system's controls of the plain look take the appearance's colours.
    palette.button: form.look.buttonFill
    palette.buttonText: form.look.labelColor
    palette.windowText: form.look.labelColor
    palette.window: form.look.buttonFill
    palette.base: form.look.textBackground
    palette.text: form.look.labelColor
    palette.mid: form.look.stroke
    palette.midlight: form.look.switchTrack
    palette.light: form.look.buttonFill
    palette.dark: Environment.accentBottom
    palette.highlight: Environment.accentTop
    palette.highlightedText: Environment.ink.onAccent
    readonly property alias sheet: sheet

    AboutTabState {
        id: aboutState
        objectName: "aboutState"
        aboutLine: root.aboutLine
        privacyLine: root.privacyLine
        showsOtherApps: root.showsOtherApps
        information: root.information
    }
    AboutStyle {
        id: aboutLook
        glass: root.glass
    }
    FormStyle {
        id: form
    }

    implicitHeight: column.implicitHeight + 2 * column.y
    height: implicitHeight

    Component.onCompleted: aboutState.shown()

    // Each press makes the report anew.
    function openReport() {
        // To the linter a function held in a var property is a value it may not call.
        // qmllint disable type
        sheet.text = aboutState.makeReport(root.reportFields())
        // qmllint enable type
        sheet.open()
    }

    Column {
        id: column
        y: aboutLook.look.padding
        x: aboutLook.look.padding
        width: root.width - 2 * x
        spacing: root.glass ? 12 : aboutLook.look.spacing

        // The plain stack.
        Column {
            objectName: "plain"
            visible: !root.glass
            width: parent.width
            spacing: aboutLook.look.spacing

            AppIconView {
                anchors.horizontalCenter: parent.horizontalCenter
                width: aboutLook.look.iconSize
                height: aboutLook.look.iconSize
                Accessible.ignored: true
            }
            Text {
                objectName: "name"
                anchors.horizontalCenter: parent.horizontalCenter
                text: aboutState.name
                textFormat: Text.PlainText
                font: aboutLook.look.nameFont
                color: aboutLook.look.primary
            }
            Text {
                objectName: "version"
                anchors.horizontalCenter: parent.horizontalCenter
                text: aboutState.version
                textFormat: Text.PlainText
                font: aboutLook.look.versionFont
                color: aboutLook.look.secondary
            }
            Text {
                objectName: "aboutLine"
                topPadding: 6
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, aboutLook.look.textWidth, parent.width)
                text: root.aboutLine
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font: aboutLook.look.bodyFont
                color: aboutLook.look.primary
            }
            Text {
                objectName: "privacy"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, aboutLook.look.textWidth, parent.width)
                text: aboutState.privacy
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font: aboutLook.look.calloutFont
                color: aboutLook.look.secondary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 8
                text: aboutState.maker
                textFormat: Text.PlainText
                font: aboutLook.look.calloutFont
                color: aboutLook.look.secondary
            }
            LinkText {
                objectName: "siteLink"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: aboutState.hasSite
                text: aboutState.siteLink
                font: aboutLook.look.calloutFont
                onActivated: aboutState.openSite()
            }
            LinkText {
                objectName: "supportLine"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: aboutState.hasSupport
                text: aboutState.supportLine
                font: aboutLook.look.calloutFont
                onActivated: aboutState.openSupportMail()
            }
            PillButton {
                objectName: "reportButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: aboutState.hasSupport
                text: aboutState.reportButton
                onClicked: root.openReport()
            }
            Text {
                objectName: "caption"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: aboutState.hasSupport
                width: Math.min(implicitWidth, aboutLook.look.textWidth, parent.width)
                text: aboutState.caption
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font: aboutLook.look.captionFont
                color: aboutLook.look.secondary
            }
            Item {
                objectName: "divider"
                visible: aboutState.others.length > 0
                width: parent.width
                height: 13
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: aboutLook.look.tertiary
                    opacity: 0.4
                }
            }
            Text {
                objectName: "otherAppsTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: aboutState.others.length > 0
                text: aboutState.otherAppsTitle
                textFormat: Text.PlainText
                font: aboutLook.look.headlineFont
                color: aboutLook.look.primary
            }
            Repeater {
                objectName: "otherApps"
                model: aboutState.others
                Item {
                    id: otherApp
                    required property var modelData
                    required property int index
                    objectName: "app " + modelData.id
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(aboutLook.look.textWidth, column.width)
                    height: Math.max(texts.implicitHeight, download.implicitHeight)

                    Column {
                        id: texts
                        width: parent.width - download.width - 12
                        spacing: 1
                        Text {
                            width: parent.width
                            text: otherApp.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: aboutLook.look.appNameFont
                            color: aboutLook.look.primary
                        }
                        Text {
                            width: parent.width
                            text: otherApp.modelData.line
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: aboutLook.look.calloutFont
                            color: aboutLook.look.secondary
                        }
                    }
                    LinkText {
                        id: download
                        objectName: "download"
                        anchors.right: parent.right
                        text: aboutState.download
                        font: aboutLook.look.calloutFont
                        onActivated: aboutState.openApp(otherApp.index)
                    }
                }
            }
        }

        // The glass cards of the settings shell.
        Column {
            objectName: "glass"
            visible: root.glass
            width: parent.width
            spacing: 12

            Column {
                width: parent.width
                topPadding: 16
                bottomPadding: 16
                spacing: 0

                AppIconView {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: aboutLook.look.iconSize
                    height: aboutLook.look.iconSize
                    Accessible.ignored: true
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 8
                    text: aboutState.name
                    textFormat: Text.PlainText
                    font: aboutLook.look.nameFont
                    color: aboutLook.look.primary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 2
                    text: aboutState.version
                    textFormat: Text.PlainText
                    font: aboutLook.look.versionFont
                    color: aboutLook.look.secondary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, aboutLook.look.textWidth, parent.width)
                    topPadding: 12
                    text: root.aboutLine
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: aboutLook.look.bodyFont
                    color: aboutLook.look.primary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, aboutLook.look.textWidth, parent.width)
                    topPadding: 8
                    text: aboutState.privacy
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: aboutLook.look.captionFont
                    color: aboutLook.look.secondary
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 12
                    spacing: 12
                    Text {
                        text: aboutState.maker
                        textFormat: Text.PlainText
                        font: aboutLook.look.captionFont
                        color: aboutLook.look.tertiary
                    }
                    LinkText {
                        objectName: "siteLinkGlass"
                        visible: aboutState.hasSite
                        text: aboutState.siteLink
                        font: aboutLook.look.linkFont
                        onActivated: aboutState.openSite()
                    }
                }
            }
            SettingsCard {
                objectName: "supportCard"
                width: parent.width
                visible: aboutState.hasSupport

                SettingsRow {
                    title: aboutState.supportLine
                    detail: aboutState.caption
                    Column {
                        spacing: 8
                        PillButton {
                            objectName: "reportButtonGlass"
                            anchors.right: parent.right
                            text: aboutState.reportButton
                            onClicked: root.openReport()
                        }
                        LinkText {
                            anchors.right: parent.right
                            text: aboutState.supportAddress
                            font: aboutLook.look.linkFont
                            onActivated: aboutState.openSupportMail()
                        }
                    }
                }
            }
            SettingsCard {
                objectName: "othersCard"
                width: parent.width
                visible: aboutState.others.length > 0
                title: aboutState.otherAppsTitle

                Repeater {
                    // Only its rows stand in the card, with a hairline between each two.
                    visible: false
                    model: aboutState.others
                    SettingsRow {
                        id: otherRow
                        required property var modelData
                        required property int index
                        title: modelData.name
                        detail: modelData.line
                        LinkText {
                            text: aboutState.download
                            font: aboutLook.look.linkFont
                            onActivated: aboutState.openApp(otherRow.index)
                        }
                    }
                }
            }
        }
    }

    DiagnosticsSheet {
        id: sheet
        objectName: "diagnosticsSheet"
        macCalls: root.Environment.macCalls
        appearance: root.Environment.appearance
        accentName: root.Environment.accentName
    }
}
