import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 300
    height: 100

    Component {
        id: pickerMaker
        GlassDatePicker {
            property int picks: 0
            title: "Remind on"
            onPicked: picks += 1
        }
    }

    TestCase {
        name: "GlassDatePicker"
        when: windowShown

        readonly property date first: new Date(2026, 2, 14, 9, 30)
        readonly property date later: new Date(2026, 10, 3, 9, 30)

        function make(properties) {
            const picker = createTemporaryObject(pickerMaker, page, properties)
            verify(picker)
            return picker
        }

        // The text the field shows for `day`, in whatever locale the test runs.
        function shownFor(picker, day) {
            const kept = picker.selection
            picker.selection = day
            const text = findChild(picker, "field").text
            picker.selection = kept
            return text
        }

        function test_aTypedDateIsWrittenAndTextThatIsNoDateIsNot() {
            const picker = make({ selection: first })
            const field = findChild(picker, "field")
            verify(field.text.length > 0)
            verify(picker.height >= 28)
            compare(field.Accessible.name, "Remind on")
            const laterText = shownFor(picker, later)
            verify(laterText !== field.text)

            field.forceActiveFocus()
            field.text = laterText
            keyClick(Qt.Key_Return)
            compare(picker.selection.getTime(), later.getTime())
            compare(picker.picks, 1)

            field.text = "no day at all"
            keyClick(Qt.Key_Return)
            compare(picker.selection.getTime(), later.getTime())
            compare(field.text, laterText, "the shown date comes back")
            compare(picker.picks, 1)
        }

        function test_aDateBeforeTheEarliestIsRaisedToIt() {
            const picker = make({ selection: later, earliest: later })
            const field = findChild(picker, "field")
            field.forceActiveFocus()
            field.text = shownFor(picker, first)
            keyClick(Qt.Key_Return)
            compare(picker.selection.getTime(), later.getTime())
            compare(picker.picks, 0, "the owner already has that date")
        }

        function test_theOwnersEqualDateLeavesAnEditInProgress() {
            const picker = make({ selection: first })
            const field = findChild(picker, "field")
            field.forceActiveFocus()
            field.text = "1"
            picker.selection = new Date(first.getTime())
            compare(field.text, "1")
            picker.selection = later
            compare(field.text, shownFor(picker, later), "a different date does reach the field")
        }

        function test_timeShowsHoursAndMinutesToo() {
            const picker = make({ selection: first })
            const dayOnly = findChild(picker, "field").text
            picker.time = true
            const withTime = findChild(picker, "field").text
            verify(withTime.length > dayOnly.length)
            verify(withTime.indexOf("30") >= 0, withTime)
            verify(withTime.indexOf("30:00") < 0, "no seconds: " + withTime)
        }
    }
}
