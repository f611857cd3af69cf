import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 400
    height: 200

    property int passedOn: 0
    property int shortcutsFired: 0

    focus: true
    Keys.onPressed: passedOn += 1

    Shortcut {
        sequence: "Ctrl+K"
        onActivated: page.shortcutsFired += 1
    }

    Component {
        id: fieldMaker
        ShortcutField {
            property var told: []
            title: "Show the window"
            onChange: (shortcut) => told = told.concat([shortcut])
        }
    }

    TestCase {
        name: "ShortcutField"
        when: windowShown

        function make(properties) {
            const field = createTemporaryObject(fieldMaker, page, properties)
            verify(field)
            return field
        }
        function label(field) { return findChild(field, "label").text }

        function init() {
            page.passedOn = 0
            page.shortcutsFired = 0
        }

        function cleanup() {
            mouseMove(page, page.width - 1, page.height - 1)
        }

        function test_aClickRecordsTheNextKeysThatMakeAShortcut() {
            const field = make({ x: 10, y: 10 })
            verify(field.width >= 128, "as wide as its longest text needs, and never below 128")
            compare(field.height, 26)
            compare(label(field), "Not set")
            mouseClick(field)
            verify(field.recording)
            compare(label(field), "Type the keys")

            keyClick(Qt.Key_A, Qt.ShiftModifier)
            verify(field.recording)
            compare(label(field), "Add Control, Option or Command")
            verify(!findChild(field, "label").truncated, "the refusal is read whole")
            compare(field.Accessible.description, "Type the keys")
            keyClick(Qt.Key_Control)
            compare(label(field), "Add Control, Option or Command", "a modifier alone keeps listening")
            compare(field.told.length, 0)

            keyClick(Qt.Key_A, Qt.ControlModifier)
            verify(!field.recording)
            compare(field.told.length, 1)
            compare(field.told[0].keyCode, 0)
            compare(field.told[0].modifiers, 8)
            compare(label(field), "Not set", "the owner keeps the shortcut, not the field")
            field.shortcut = field.told[0]
            compare(label(field), "\u2318A")
            compare(field.Accessible.description, "\u2318A")
            compare(page.passedOn, 0, "no key reached the page while the field listened")
        }

        // Reached with Tab as every control is; Space or Return starts recording, and while it records
        // every key is the shortcut's, Tab too.
        function test_tabReachesTheFieldAndSpaceOrReturnStartsRecording_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Enter", key: Qt.Key_Enter },
            ]
        }

        function test_tabReachesTheFieldAndSpaceOrReturnStartsRecording(data) {
            const first = make({ x: 10, y: 10 })
            const second = make({ x: 10, y: 60 })
            page.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(first.activeFocus, "the first field")
            keyClick(Qt.Key_Tab)
            verify(second.activeFocus, "then the second")
            // The Tabs went up to the page, which moved the focus.
            page.passedOn = 0
            keyClick(data.key)
            verify(second.recording)
            keyClick(Qt.Key_Tab)
            verify(second.recording, "Tab alone needs a modifier while it records")
            verify(second.activeFocus)
            keyClick(Qt.Key_K, Qt.ControlModifier)
            verify(!second.recording)
            compare(second.told, [{ keyCode: 40, modifiers: 8 }])
            verify(second.activeFocus, "the focus stays on the field")
            keyClick(data.key)
            verify(second.recording, "and starts it again")
            keyClick(Qt.Key_Escape)
            verify(!second.recording)
            compare(first.told, [])
            compare(page.passedOn, 0)
        }

        function test_eachKey_data() {
            return [
                { tag: "F5 alone", key: Qt.Key_F5, modifiers: Qt.NoModifier, allowAny: false,
                  told: [{ keyCode: 96, modifiers: 0 }], recording: false },
                { tag: "Shift-Escape needs a modifier", key: Qt.Key_Escape, modifiers: Qt.ShiftModifier,
                  allowAny: false, told: [], recording: true },
                { tag: "Shift-Escape with any keys", key: Qt.Key_Escape, modifiers: Qt.ShiftModifier,
                  allowAny: true, told: [{ keyCode: 53, modifiers: 4 }], recording: false },
                { tag: "Escape cancels", key: Qt.Key_Escape, modifiers: Qt.NoModifier, allowAny: false,
                  told: [], recording: false },
                { tag: "Delete clears", key: Qt.Key_Backspace, modifiers: Qt.NoModifier, allowAny: false,
                  told: [null], recording: false },
                { tag: "Forward Delete clears", key: Qt.Key_Delete, modifiers: Qt.NoModifier, allowAny: false,
                  told: [null], recording: false },
                { tag: "Control alone waits", key: Qt.Key_Control, modifiers: Qt.ControlModifier,
                  allowAny: false, told: [], recording: true },
                { tag: "Super and Alt are Control and Option", key: Qt.Key_K,
                  modifiers: Qt.MetaModifier | Qt.AltModifier, allowAny: false,
                  told: [{ keyCode: 40, modifiers: 3 }], recording: false },
                { tag: "a key no Mac has is taken and does nothing", key: Qt.Key_Launch0,
                  modifiers: Qt.ControlModifier, allowAny: false, told: [], recording: true },
            ]
        }

        function test_eachKey(data) {
            const field = make({ allowAny: data.allowAny, shortcut: { keyCode: 40, modifiers: 8 } })
            mouseClick(field)
            verify(field.recording)
            keyClick(data.key, data.modifiers)
            compare(field.recording, data.recording)
            compare(field.told, data.told)
            compare(page.passedOn, 0)
            field.shortcut = null
        }

        function test_keysOfTheApplicationsShortcutsAreRecordedNotFired() {
            const field = make({})
            keyClick(Qt.Key_K, Qt.ControlModifier)
            compare(page.shortcutsFired, 1)
            mouseClick(field)
            keyClick(Qt.Key_K, Qt.ControlModifier)
            compare(page.shortcutsFired, 1)
            compare(field.told, [{ keyCode: 40, modifiers: 8 }])
        }

        function test_theClearButtonShowsOnlyOverASetFieldThatDoesNotRecord() {
            const field = make({ x: 10, y: 10, shortcut: { keyCode: 40, modifiers: 10 } })
            const clear = findChild(field, "clear")
            compare(label(field), "\u2325\u2318K")
            verify(!clear.visible)
            mouseMove(field, 20, 13)
            tryVerify(() => clear.visible)
            compare(clear.Accessible.name, "Clear shortcut")
            mouseClick(clear)
            compare(field.told, [null])
            verify(!field.recording, "clearing neither starts nor stops recording")

            mouseClick(field, 20, 13)
            verify(field.recording)
            verify(!clear.visible)
            mouseClick(field, 20, 13)
            verify(!field.recording, "a click on the field itself stops")
            field.shortcut = null
            verify(!clear.visible)
        }

        function test_aClickElsewhereOrASecondFieldStopsRecording() {
            const first = make({ x: 10, y: 10 })
            const second = make({ x: 10, y: 60 })
            mouseClick(first)
            verify(first.recording)
            mouseClick(page, 300, 150)
            verify(!first.recording)

            mouseClick(first)
            mouseClick(second)
            verify(!first.recording)
            verify(second.recording)
            keyClick(Qt.Key_J, Qt.ControlModifier)
            compare(first.told.length, 0)
            compare(second.told, [{ keyCode: 38, modifiers: 8 }])
        }

        function test_aFieldThatGoesOrHidesWhileRecordingLeavesNoneListening() {
            const gone = make({})
            mouseClick(gone)
            verify(gone.recording)
            gone.destroy()
            wait(0)
            const next = make({ y: 60 })
            mouseClick(next)
            verify(next.recording)
            next.visible = false
            verify(!next.recording)
            keyClick(Qt.Key_K, Qt.ControlModifier)
            compare(page.shortcutsFired, 1, "keys reach the application again")
        }

        function test_readsAsAButtonThatTheScreenReaderPresses() {
            const field = make({ shortcut: { keyCode: 96, modifiers: 0 }, clashes: true })
            compare(field.Accessible.role, Accessible.Button)
            compare(field.Accessible.name, "Show the window")
            compare(field.Accessible.description, "F5")
            field.Accessible.pressAction()
            verify(field.recording)
            compare(field.Accessible.description, "Type the keys")
            field.Accessible.pressAction()
            verify(!field.recording)
            field.Environment.showsShortcutRecording = true
            compare(label(field), "Type the keys")
            compare(field.Accessible.description, "Type the keys")
        }
    }
}
