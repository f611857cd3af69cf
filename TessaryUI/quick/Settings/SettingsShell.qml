import QtQuick
import TessaryUI

// A settings window's whole content drawn as glass: a header in the title bar's place with the
// application's icon, `name` and a chip picker over `tabs` (each shown through `label`) bound to
// `selection`, over the selected tab's page in a `TabScroll`. `content` makes a tab's page; its root
// item gets the tab as `tab` when it has such a property. Switching tabs makes the page and its scroll
// container anew. Everything inside reads `Environment.settingsGlass` as true. The shell is as tall as
// its content; give it its width.
Item {
    id: root

    property string name
    property var tabs: []
    property var selection
    property var label: function(tab) { return String(tab) }
    property Component content

    Environment.settingsGlass: true

    SettingsShellStyle {
        id: style
    }

    implicitHeight: column.implicitHeight + style.look.bottomPadding
    height: implicitHeight

    Backdrop {
        anchors.fill: parent
    }

    Column {
        id: column
        width: root.width
        spacing: 0

        Item {
            objectName: "header"
            width: parent.width
            height: style.look.headerTop + style.look.headerHeight + style.look.headerBottom

            // Without an icon the name takes its place.
            AppIconView {
                id: icon
                objectName: "appIcon"
                visible: hasIcon
                x: style.look.headerLeading
                y: style.look.headerTop + (style.look.headerHeight - height) / 2
                width: hasIcon ? style.look.iconSize : 0
                height: style.look.iconSize
                Accessible.ignored: true
            }
            Text {
                id: title
                objectName: "name"
                anchors.left: icon.right
                anchors.leftMargin: icon.hasIcon ? style.look.headerSpacing : 0
                anchors.verticalCenter: icon.verticalCenter
                // At its natural size, short of the picker by the least gap.
                width: Math.min(implicitWidth, picker.x - style.look.headerGap - x)
                text: root.name
                elide: Text.ElideRight
                font: style.look.nameFont
                color: style.look.nameColor
                maximumLineCount: 1
            }
            ChipPicker {
                id: picker
                objectName: "tabs"
                anchors.right: parent.right
                anchors.rightMargin: style.look.headerTrailing
                anchors.verticalCenter: icon.verticalCenter
                title: root.name
                options: root.tabs
                label: root.label
                onPicked: root.selection = picker.selection
            }
            // Kept in step with the owner's selection, also after a chip was clicked.
            Binding {
                target: picker
                property: "selection"
                value: root.selection
            }
        }

        // One page per selected tab: a new tab replaces the page, and its state, instead of updating it.
        Loader {
            id: page
            objectName: "page"
            width: parent.width
            sourceComponent: tabPage
        }
    }

    onSelectionChanged: {
        page.active = false
        page.active = true
    }

    // Made by the Loader above in a context of its own, where Qt 6.4 refuses a bound component: it
    // reads the ids of this file.
    // qmllint disable unqualified
    Component {
        id: tabPage

        TabScroll {
            width: column.width

            Loader {
                x: style.look.contentPaddingX
                width: parent.width - 2 * style.look.contentPaddingX
                sourceComponent: root.content
                onLoaded: {
                    if ("tab" in item)
                        item.tab = root.selection
                }
            }
        }
    }
    // qmllint enable unqualified
}
