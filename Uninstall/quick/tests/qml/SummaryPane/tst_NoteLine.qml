import QtQuick
import QtTest
import TessaryUI
import Uninstall

Item {
    id: page
    width: 420
    height: 300

    Component {
        id: noteMaker
        NoteLine {
            property int cancelled: 0
            width: 300
            symbol: "exclamationmark.triangle"
            text: "Foo and Bar are still open. They may be asking you to save, so Uninstall waits for them."
            PillButton {
                objectName: "cancel"
                text: "Cancel"
                onClicked: parent.parent.cancelled += 1
            }
        }
    }
    Component {
        id: bareNoteMaker
        NoteLine {
            width: 300
            symbol: "eye.slash"
            text: "Short."
        }
    }
    Component {
        id: disclosureMaker
        DisclosureButton {
            title: "What stays (2)"
            onToggle: open = !open
        }
    }

    TestCase {
        name: "NoteLine"
        when: windowShown

        function test_longTextWrapsBesideTheButtonsAndIsNeverCut() {
            const note = createTemporaryObject(noteMaker, page)
            const words = findChild(note, "noteText")
            const cancel = findChild(note, "cancel")
            tryVerify(() => words.lineCount > 1, 5000, "a long note wraps")
            verify(!words.truncated)
            verify(note.height >= words.contentHeight + 16, "the note grows with its text")
            const buttonLeft = cancel.mapToItem(note, 0, 0).x
            compare(buttonLeft + cancel.width, note.width - 12, "the buttons keep the right padding")
            verify(words.x + words.width <= buttonLeft - 8, "the text stops short of the buttons")
            mouseClick(cancel)
            compare(note.cancelled, 1)
        }

        function test_noteWithoutButtonsTakesTheWidthAndReadsAsItsText() {
            const note = createTemporaryObject(bareNoteMaker, page)
            compare(findChild(note, "noteTrailing").implicitWidth, 0)
            compare(note.Accessible.name, "Short.")
            compare(findChild(note, "noteText").lineCount, 1)
        }

        function test_disclosureTurnsItsChevronAndSaysWhetherShown() {
            const button = createTemporaryObject(disclosureMaker, page)
            const chevron = findChild(button, "chevron")
            compare(chevron.rotation, 0)
            compare(button.Accessible.description, "Hidden")
            mouseClick(findChild(button, "title"))
            verify(button.open)
            compare(chevron.rotation, 90)
            compare(button.Accessible.description, "Shown")
            mouseClick(chevron)
            verify(!button.open, "the chevron takes clicks too")
        }
    }
}
