import QtQuick
import QtTest
import TessaryUI

Item {
    id: top
    width: 400
    height: 100

    BusyBar {
        id: busy
        width: top.width
        sentence: "Installing 2 updates"
    }

    TestCase {
        name: "BusyBar"
        when: windowShown

        function init() {
            busy.value = undefined
            busy.stop = null
            busy.sentence = "Installing 2 updates"
        }

        function test_withoutAValueTheDashesAreHiddenFromAccessibility() {
            const dashes = findChild(busy, "dashes")
            verify(dashes.visible)
            verify(dashes.Accessible.ignored)
            verify(!findChild(busy, "progress").visible)
            const sentence = findChild(busy, "sentence")
            compare(sentence.Accessible.role, Accessible.StaticText)
            compare(sentence.Accessible.name, "Installing 2 updates")
            verify(!sentence.Accessible.ignored)
        }

        function test_aFractionShowsTheProgressBarReadAsTheSentence() {
            busy.value = 0.4
            const progress = findChild(busy, "progress")
            verify(progress.visible)
            verify(!findChild(busy, "dashes").visible)
            compare(progress.title, "Installing 2 updates")
            compare(findChild(progress, "indicator").value, 0.4)
            busy.value = NaN
            verify(!progress.visible, "a fraction that is not a number says nothing known")
            compare(findChild(progress, "indicator").value, 0)
        }

        function test_stopOnlyWhereTheWorkCanStop() {
            const stop = findChild(busy, "stop")
            verify(!stop.visible)
            compare(findChild(busy, "sentence").width, busy.width, "the bar takes the whole row")
            let stops = 0
            busy.stop = function () { stops += 1 }
            verify(stop.visible)
            compare(stop.text, "Stop")
            verify(findChild(busy, "sentence").width < busy.width - stop.width)
            mouseClick(stop)
            compare(stops, 1)
        }

        function test_aLongSentenceStaysOnOneLine() {
            busy.sentence = "Installing " + "a very long name ".repeat(50)
            const sentence = findChild(busy, "sentence")
            compare(sentence.lineCount, 1)
            verify(sentence.truncated)
            verify(busy.implicitHeight >= 36)
        }
    }
}
