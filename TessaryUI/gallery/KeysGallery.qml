pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// The shortcut field in each of its states, once in the light appearance and once in the dark one, side
// by side, with a live field to try on each side. Nothing moves unless touched, so that a picture of the
// page is the same each time.
Item {
    id: page

    width: 1000
    height: 400
    Environment.accentName: "uninstall"
    Environment.offscreen: true

    component Caption: Text {
        font.pixelSize: 12
        color: Environment.ink.secondary
    }

    // One state of the field, drawn as the field draws it, under its name.
    component State: Column {
        id: entry
        property string title
        default property alias face: holder.data
        spacing: 6
        Caption { text: entry.title }
        Item {
            id: holder
            width: childrenRect.width
            height: 26
        }
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: ["aqua", "darkAqua"]

            delegate: Item {
                id: half

                required property string modelData

                width: page.width / 2
                height: page.height
                Environment.appearance: half.modelData

                Backdrop {
                    anchors.fill: parent
                }

                Column {
                    objectName: "pieces"
                    x: 24
                    y: 20
                    width: half.width - 48
                    spacing: 14

                    Text {
                        text: "Keys"
                        font.pixelSize: 22
                        font.weight: Font.Bold
                        color: half.Environment.ink.primary
                    }

                    Grid {
                        columns: 2
                        columnSpacing: 24
                        rowSpacing: 14

                        State {
                            title: "Not set"
                            ShortcutFieldFace { objectName: "notSet" }
                        }
                        State {
                            title: "Set"
                            ShortcutFieldFace { objectName: "set"; shortcut: ({ keyCode: 40, modifiers: 10 }) }
                        }
                        State {
                            title: "Clashing"
                            ShortcutFieldFace {
                                objectName: "clashing"
                                shortcut: ({ keyCode: 1, modifiers: 12 })
                                clashes: true
                            }
                        }
                        State {
                            title: "Recording"
                            ShortcutFieldFace { objectName: "recording"; recording: true }
                        }
                        State {
                            title: "Refused"
                            ShortcutFieldFace { objectName: "refused"; recording: true; refused: true }
                        }
                        State {
                            title: "Hovered"
                            ShortcutFieldFace {
                                objectName: "hovered"
                                shortcut: ({ keyCode: 96, modifiers: 0 })
                                hover: true
                            }
                        }
                        State {
                            title: "Focused"
                            ShortcutFieldFace {
                                objectName: "focused"
                                shortcut: ({ keyCode: 40, modifiers: 8 })
                                focused: true
                            }
                        }
                    }

                    Row {
                        spacing: 24

                        State {
                            title: "Try it"
                            ShortcutField {
                                objectName: "live"
                                title: "Try it"
                                onChange: (keys) => shortcut = keys
                            }
                        }
                        State {
                            title: "Shown recording"
                            ShortcutField {
                                objectName: "showsRecording"
                                title: "Shown recording"
                                shortcut: ({ keyCode: 3, modifiers: 8 })
                                Environment.showsShortcutRecording: true
                            }
                        }
                    }
                }
            }
        }
    }
}
