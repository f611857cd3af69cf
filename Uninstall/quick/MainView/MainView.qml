import QtQuick
import QtQuick.Templates as T
import TessaryUI
import Uninstall

// The main window's content: the column of area tiles and, beside it, the header of the shown area
// over its pane. Every text and state comes from `window`, the main window's model.
Item {
    id: root

    required property MainWindowModel window
    property string appearance
    // The run's Full Disk Access state; none leaves the sheet and the reloads out.
    property Access access: null
    // A drag of URLs is over the window.
    property bool targeted: false

    // The keyboard never stays on what went out of sight, where a screen reader would still read it and
    // its keys would still act: when a pane gives way to another, a card is made anew, or the flow bar's
    // button gives way to its busy line, the keys go to the result's Done, else to the app list, else to
    // the first stop of what still shows around what went; with none there the tiles take them, or while
    // work runs the window holds them until its result takes them. Qt hands the keys of what it hides or
    // drops to the window itself, where they are lost as well.
    function keepKeysInSight() {
        const item = root.Window.activeFocusItem
        if (item === null)
            return
        // A sheet or question keeps them (`keepKeysInFront`); once the last has gone, handing them to the
        // window, they go back to what had them, or asked for them, behind it, while it still shows.
        if (root.window.keysLayer(accessSheet.visible) !== "content")
            return
        const behind = root.keysBehind
        root.keysBehind = null
        if (behind !== null && item !== root && root.holds(item, root) && behind.visible && behind.enabled) {
            behind.forceActiveFocus(Qt.OtherFocusReason)
            return
        }
        const dropped = item === root.Window.contentItem && root.keysTaken
                        && (root.keysWere === null || !root.keysWere.visible)
        const holder = item === root || dropped
                       || item === resultPane || item === logPane || item === leftoversPane
                       || item === extensionsPane || item === updatesPane
        if (item.visible && !holder)
            return
        if (resultPane.visible && resultPane.item !== null && (resultPane.item as ResultScreen).takeKeys())
            return
        const apps = appsArea.sidebar.list
        if (appsArea.visible && apps.visible) {
            apps.forceActiveFocus(Qt.TabFocusReason)
            return
        }
        let around = holder ? item : item.parent
        while (around !== null && !around.visible)
            around = around.parent
        // Keys that went with a whole pane, or that Qt gave the window, go to the pane now shown.
        if (around === null || (!root.holds(areaPane, around) && !root.holds(flowBar, around)))
            around = root.shownPane()
        if (around === null)
            return
        const next = around.nextItemInFocusChain(true)
        if (next !== null && next.visible && root.holds(around, next))
            next.forceActiveFocus(Qt.TabFocusReason)
        else if (root.window.flowBar.busy.shown)
            root.forceActiveFocus()
        else
            sidebar.forceActiveFocus(Qt.TabFocusReason)
    }
    // Once what changed has been laid out and drawn anew.
    Timer {
        id: keysCheck
        interval: 0
        onTriggered: root.keepKeysInSight()
    }
    function shownPane() {
        for (let index = 0; index < areaPane.children.length; ++index) {
            if (areaPane.children[index].visible)
                return areaPane.children[index]
        }
        return null
    }
    // Whether `item` lies inside `owner`.
    function holds(owner, item) {
        for (let at = item; at !== null; at = at.parent) {
            if (at === owner)
                return true
        }
        return false
    }
    // The last item that had the keys, once any had them.
    property Item keysWere: null
    property bool keysTaken: false
    // While a sheet or question keeps the keys: the item of the content that had them before it, or that
    // asked for them since.
    property Item keysBehind: null
    Connections {
        target: root.Window
        function onActiveFocusItemChanged() {
            root.keepKeysInFront()
            const item = root.Window.activeFocusItem
            if (item !== null && item !== root.Window.contentItem) {
                root.keysWere = item
                root.keysTaken = true
            }
            keysCheck.restart()
        }
    }

    // The layer of the window an item lies in, by the names of `views::WindowLayer`: a sheet's or a
    // question's; the content's, with the window's own root and what holds this view, from which Tab goes
    // on into the content; or, for the rest, a menu's, opened over them.
    function layerOf(item) {
        for (let at = item; at !== null; at = at.parent) {
            if (at === quitQuestion)
                return "quitQuestion"
            if (at === messageAlert)
                return "message"
            if (at === confirmCount.question)
                return "confirmation"
            if (at === accessSheet.contentItem)
                return "accessSheet"
            if (at === root)
                return "content"
        }
        return root.holds(item, root) ? "content" : "menus"
    }
    function layerItem(layer) {
        switch (layer) {
        case "quitQuestion": return quitQuestion
        case "message": return messageAlert
        case "confirmation": return confirmCount.question
        case "accessSheet": return accessSheet.contentItem
        }
        return null
    }
    // While a sheet or a question is up the keys stay in it, whatever else asks for them (a list that
    // shows anew behind it, a card made anew): at once, before any key can reach what asked. What asked
    // has them once the sheets have gone.
    function keepKeysInFront() {
        const item = root.Window.activeFocusItem
        if (item === null)
            return
        const layer = root.layerOf(item)
        const inContent = (at) => at !== null && at !== root && root.holds(root, at)
        if (root.window.mayHaveKeys(layer, accessSheet.visible)) {
            if (layer !== "content" && layer !== "menus" && root.keysBehind === null && inContent(root.keysWere))
                root.keysBehind = root.keysWere
            return
        }
        if (inContent(item))
            root.keysBehind = item
        const front = root.layerItem(root.window.keysLayer(accessSheet.visible))
        if (front !== null && front.visible)
            front.forceActiveFocus(Qt.PopupFocusReason)
    }
    Connections {
        target: root.window
        function onChanged() { keysCheck.restart() }
    }
    Connections {
        target: root.window.flowBar
        function onChanged() { keysCheck.restart() }
    }
    Connections {
        target: root.window.resultScreen
        function onIdentityChanged() { keysCheck.restart() }
    }

    // Where what the sheets and questions cover begins in the window: below its menu bar, which they
    // leave in reach of the mouse, as the system's menu bar stays in reach under a sheet. What holds
    // this view does not move. Their dimmers, which mark what they cover, are made by the popups from
    // components in this file's context, which qmllint does not follow.
    readonly property real coveredTop: root.y + (root.parent !== null ? root.parent.mapToItem(null, 0, 0).y : 0)

    // The undo line's note for the model's: a new object only when the model's note is a new one.
    function undoNote(id, text) {
        return { id: id, text: text, undo: function () { root.window.takeBack(id) } }
    }

    Environment.accentName: "uninstall"

    // A fixed appearance is given once, at start; without one the system's applies.
    Component.onCompleted: {
        if (root.appearance !== "")
            root.Environment.appearance = root.appearance
    }

    Backdrop {
        anchors.fill: parent
    }

    Row {
        anchors.fill: parent

        Item {
            width: sidebar.width
            height: parent.height

            Rectangle {
                anchors.fill: parent
                color: Environment.surface.control
                opacity: 0.5
            }

            AreaSidebar {
                id: sidebar

                objectName: "areaSidebar"
                y: 30
                height: parent.height - 30
                // The kit's sidebar reads plain script objects, whose `busy` is "unknown" or left out.
                areas: Array.from(root.window.tiles, (tile) => ({ id: tile.id, title: tile.title, symbol: tile.symbol,
                                                                  busy: tile.busy ? "unknown" : undefined }))
                // The Go menu binds the tiles' digits.
                shortcuts: false
                onSelectionChanged: {
                    if (selection !== root.window.area)
                        root.window.chooseArea(selection)
                }
                // A Binding element, unlike a bound property, outlives the sidebar's own assignment on a
                // click, so the lit tile follows every later change of the area, whoever makes it.
                Binding on selection {
                    value: root.window.area
                }
            }
        }

        Column {
            width: parent.width - sidebar.width
            height: parent.height

            // The header: 34 points high, 8 above and below, 18 at the sides.
            Item {
                width: parent.width
                height: 50

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    PillButton {
                        objectName: "back"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.window.canGoBack
                        text: root.window.backTitle
                        symbol: "chevron.left"
                        onClicked: root.window.goBack()
                    }
                    Column {
                        Text {
                            objectName: "headerTitle"
                            text: root.window.title
                            textFormat: Text.PlainText
                            font: WindowFonts.cardTitle
                            color: Environment.ink.primary
                        }
                        RollingNumber {
                            objectName: "countLine"
                            value: root.window.countValue
                            text: root.window.countLine
                            font: WindowFonts.captionText
                            color: Environment.ink.secondary
                        }
                    }
                }

                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    AppGlyph {
                        size: 22
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "displayName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.window.displayName
                        textFormat: Text.PlainText
                        font: WindowFonts.buttonLabel
                        color: Environment.ink.secondary
                    }
                }
            }

            // The area's pane; each area draws its own.
            Item {
                id: areaPane
                objectName: "areaPane"
                width: parent.width - 36
                x: 18
                height: parent.height - 50 - 12 - (flowBar.visible ? flowBar.height : 0)

                // The start's area is built with the window; every other pane on its first show, and kept.
                AppsArea {
                    id: appsArea
                    objectName: "appsArea"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    visible: root.window.shownPanes.apps
                    area: root.window.apps
                    suggestions: root.window.suggestions
                    summary: root.window.summary
                    access: root.access
                }
                // Each loader shows once its pane is made: a pane's first show is then a change of its
                // visibility, on which its list takes the keyboard, as on every later show. A loader is a
                // focus scope: it holds the window's focus while its pane's list takes the keyboard, so
                // that the keyboard reaches the list inside.
                Loader {
                    id: resultPane

                    objectName: "resultScreen"
                    anchors.fill: parent
                    active: root.window.builtPanes.result
                    visible: root.window.shownPanes.result && resultPane.status === Loader.Ready
                    sourceComponent: ResultScreen {
                        screen: root.window.resultScreen // qmllint disable unqualified
                    }
                }
                Loader {
                    id: logPane

                    objectName: "logView"
                    anchors.fill: parent
                    active: root.window.builtPanes.log
                    visible: root.window.shownPanes.log && logPane.status === Loader.Ready
                    sourceComponent: LogView {
                        log: root.window.log // qmllint disable unqualified
                    }
                }
                Loader {
                    id: leftoversPane

                    objectName: "leftoversView"
                    anchors.fill: parent
                    active: root.window.builtPanes.leftovers
                    visible: root.window.shownPanes.leftovers && leftoversPane.status === Loader.Ready
                    focus: leftoversPane.item !== null && (leftoversPane.item as LeftoversView).takesKeys
                    sourceComponent: LeftoversView {
                        leftovers: root.window.leftovers // qmllint disable unqualified
                    }
                }
                Loader {
                    id: extensionsPane

                    objectName: "extensionsView"
                    anchors.fill: parent
                    active: root.window.builtPanes.extensions
                    visible: root.window.shownPanes.extensions && extensionsPane.status === Loader.Ready
                    focus: extensionsPane.item !== null && (extensionsPane.item as ExtensionsView).takesKeys
                    sourceComponent: ExtensionsView {
                        extensions: root.window.extensions // qmllint disable unqualified
                    }
                }
                Loader {
                    id: updatesPane

                    objectName: "updatesView"
                    anchors.fill: parent
                    active: root.window.builtPanes.updates
                    visible: root.window.shownPanes.updates && updatesPane.status === Loader.Ready
                    focus: updatesPane.item !== null && (updatesPane.item as UpdatesView).takesKeys
                    sourceComponent: UpdatesView {
                        updates: root.window.updates // qmllint disable unqualified
                    }
                }
            }
            Item {
                width: parent.width
                height: 12
            }
            FlowBar {
                id: flowBar

                objectName: "flowBar"
                width: parent.width
                bar: root.window.flowBar
                visible: root.window.flowBar.shown
            }
        }
    }

    // Apps dropped anywhere on the window go to the model in one call, whatever they are; the model
    // tells apps from the rest.
    DropArea {
        objectName: "dropTarget"
        anchors.fill: parent
        keys: ["text/uri-list"]
        // The window copies what is dropped: it says so to the source from the first move over it on, as
        // the source otherwise takes its own proposal (a move, from a folder on the same disk) as agreed.
        onEntered: (drag) => {
            root.targeted = drag.hasUrls
            drag.accept(Qt.CopyAction)
        }
        onPositionChanged: (drag) => drag.accept(Qt.CopyAction)
        onExited: root.targeted = false
        onDropped: (drop) => {
            root.targeted = false
            root.window.take(drop.urls)
            drop.accept(Qt.CopyAction)
        }
    }

    DropOverlay {
        objectName: "dropOverlay"
        anchors.fill: parent
        visible: root.targeted
        text: root.window.dropTitle
    }

    // The Full Disk Access sheet, never before the first load of the app list has finished. It may open
    // before the window has its size, where Qt narrows it to fit: centred by its own width, which it takes
    // back as the window grows, it would keep the place worked out for the narrowed one.
    T.Popup {
        id: accessSheet

        objectName: "accessSheet"
        parent: root
        x: parent ? Math.round((parent.width - implicitWidth) / 2) : 0
        y: 0
        padding: 0
        implicitWidth: implicitContentWidth
        implicitHeight: implicitContentHeight
        modal: true
        dim: true
        focus: true
        closePolicy: T.Popup.NoAutoClose
        visible: root.access !== null && root.window.accessSheetShown(root.access.showStep, root.window.loadedOnce)
        onClosed: if (root.access !== null)
            root.access.showStep = false
        T.Overlay.modal: Rectangle {
            y: root.coveredTop // qmllint disable unqualified
            color: Qt.rgba(0, 0, 0, 0.25)
        }
        // Made only with an access state to show, and only while the sheet shows: most runs never show
        // it, and a run shows it once at most.
        contentItem: Loader {
            active: root.access !== null && accessSheet.visible
            focus: true
            sourceComponent: AccessSheet {
                access: root.access // qmllint disable unqualified
                focus: true
            }
        }
    }

    // While the sheet is up, no key of the menus acts on the window's content under it.
    Binding {
        target: root.window.menus
        property: "sheetShown"
        value: accessSheet.visible
    }

    // Finishing the sheet, and every change of the permission after its first answer, loads again.
    Connections {
        target: root.access
        function onFinished() { root.window.reload() }
    }
    Connections {
        target: root.access !== null ? root.access.monitor : null
        function onGrantedChanged() { root.window.reload() }
    }

    ConfirmCount {
        id: confirmCount

        objectName: "confirmCount"
        anchors.fill: parent
        pending: root.window.confirming
        inPlace: false
    }

    UndoLine {
        objectName: "undoLine"
        anchors.fill: parent
        note: root.window.undoID !== "" ? root.undoNote(root.window.undoID, root.window.undoText) : null
        onCleared: root.window.clearUndo(note ? note.id : "")
    }

    // The alert and the quit question are answered before anything else: each lies over the window and
    // over every sheet, the quit question topmost.
    T.Popup {
        objectName: "messagePopup"
        parent: root
        x: 0
        y: 0
        width: root.width
        height: root.height
        padding: 0
        z: 100
        modal: true
        // Dimmed by the card itself: the popup's own dimmer, of nothing drawn, marks what it covers.
        dim: true
        focus: true
        closePolicy: T.Popup.NoAutoClose
        visible: root.window.showsMessage
        background: null
        T.Overlay.modal: Item {
            y: root.coveredTop // qmllint disable unqualified
        }
        contentItem: MessageAlert {
            id: messageAlert

            objectName: "messageAlert"
            window: root.window
            focus: true
        }
    }

    // The quit question, while a move runs or the journal's save is owed and the user asked to quit:
    // Return and Escape keep going, before any shortcut of the screen behind it, such as a result's Done,
    // can take them.
    T.Popup {
        objectName: "quitPopup"
        parent: root
        x: 0
        y: 0
        width: root.width
        height: root.height
        padding: 0
        z: 101
        modal: true
        // Dimmed by the card itself: the popup's own dimmer, of nothing drawn, marks what it covers.
        dim: true
        focus: true
        closePolicy: T.Popup.NoAutoClose
        visible: root.window.askingToQuit
        background: null
        T.Overlay.modal: Item {
            y: root.coveredTop // qmllint disable unqualified
        }
        onOpened: keepGoing.forceActiveFocus()

        contentItem: FocusScope {
            id: quitQuestion

            objectName: "quitQuestion"
            visible: root.window.askingToQuit
            focus: true

            function answersKey(key) {
                return visible && (key === Qt.Key_Escape || key === Qt.Key_Return || key === Qt.Key_Enter)
            }

            onVisibleChanged: if (visible)
                keepGoing.forceActiveFocus()

            Keys.onShortcutOverride: (event) => { event.accepted = quitQuestion.answersKey(event.key) }
            Keys.onPressed: (event) => {
                if (quitQuestion.answersKey(event.key)) {
                    event.accepted = true
                    root.window.keepGoing()
                }
            }

            // Nothing behind the question takes a click or the wheel meanwhile.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                onWheel: (wheel) => { wheel.accepted = true }
            }
            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.25)
            }
            Rectangle {
                objectName: "quitCard"
                anchors.centerIn: parent
                width: 420
                height: questionColumn.implicitHeight + 48
                radius: 14
                color: Environment.surface.card
                border.color: Environment.surface.cardStroke

                // The card's colour is translucent: without the blur, the panes behind it show through.
                Backdrop {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 13
                }
                Column {
                    id: questionColumn

                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 18

                    Column {
                        width: parent.width
                        spacing: 6

                        Text {
                            objectName: "quitTitle"
                            width: parent.width
                            text: root.window.quitQuestion
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            font: WindowFonts.cardTitle
                            color: Environment.ink.primary
                        }
                        Text {
                            objectName: "quitLine"
                            width: parent.width
                            text: root.window.quitLine
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            font: WindowFonts.captionText
                            color: Environment.ink.secondary
                        }
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 12

                        PillButton {
                            objectName: "quitAnyway"
                            text: root.window.quitAnywayTitle
                            onClicked: root.window.quitAnyway()
                        }
                        PillButton {
                            id: keepGoing

                            objectName: "keepGoing"
                            text: root.window.keepGoingTitle
                            prominent: true
                            // Only while asked: its Return would hide every shortcut of the window.
                            focus: quitQuestion.visible
                            onClicked: root.window.keepGoing()
                        }
                    }
                }
            }
        }
    }
}
