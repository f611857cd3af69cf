import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 300
    height: 100

    Component {
        id: sliderMaker
        GlassSlider {
            property int moves: 0
            title: "Volume"
            onMoved: moves += 1
        }
    }

    TestCase {
        name: "GlassSlider"
        when: windowShown

        function make(properties) {
            const slider = createTemporaryObject(sliderMaker, page, properties)
            verify(slider)
            return slider
        }

        function init() {
            failOnWarning(/Binding loop/)
        }

        // The track's width follows the value's label, whose look does not follow the track.
        function test_aShownValueSettlesWithoutABindingLoop() {
            const slider = make({ from: 0, to: 100, stepSize: 1, value: 5, valueText: "5%", showsValue: true })
            for (const [value, text] of [[50, "50%"], [100, "100%"], [7, "7 of 100 picked, a long text"]]) {
                slider.value = value
                slider.valueText = text
                compare(findChild(slider, "track").width,
                        slider.width - 8 - findChild(slider, "valueText").width)
            }
        }

        function test_arrowsStepToWholeMultiples() {
            const slider = make({ from: 0, to: 100, stepSize: 5, value: 12, width: 200 })
            slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(slider.value, 15)
            slider.value = 12
            keyClick(Qt.Key_Left)
            compare(slider.value, 5)
            compare(slider.moves, 2)
        }

        function test_dragWritesTheSteppedValueUnderThePointer() {
            const slider = make({ from: 1, to: 10, stepSize: 2, value: 6, width: 116 })
            const track = findChild(slider, "track")
            compare(track.width, 116)
            mousePress(track, 0, 10)
            compare(slider.value, 1, "the rounded 0 is raised to the lower bound")
            mouseMove(track, 8, 10)
            compare(slider.value, 2)
            mouseRelease(track, 8, 10)
            mouseClick(track, 60, 10)
            compare(slider.value, 6)
            verify(slider.activeFocus, "a click on the track gives it focus")
        }

        function test_trackNotYetLaidOutWritesNothing() {
            const slider = make({ from: 0, to: 100, stepSize: 5, value: 40, width: 16, height: 20 })
            mouseClick(findChild(slider, "track"), 4, 10)
            compare(slider.value, 40)
            compare(slider.moves, 0)
            compare(findChild(slider, "knob").x, 0)
        }

        function test_screenReaderAdjustsByOneStep() {
            const slider = make({ from: 0, to: 100, stepSize: 5, value: 12, valueText: "12%", width: 200 })
            compare(slider.Accessible.role, Accessible.Slider)
            compare(slider.Accessible.name, "Volume")
            compare(slider.Accessible.description, "12%")
            slider.Accessible.increaseAction()
            compare(slider.value, 15)
            slider.Accessible.decreaseAction()
            slider.Accessible.decreaseAction()
            compare(slider.value, 5)
        }

        function test_valueTextTakesRoomOnlyWhenShown() {
            const plain = make({ width: 200, valueText: "50%" })
            compare(findChild(plain, "track").width, 200)
            const shown = make({ width: 200, valueText: "50%", showsValue: true })
            compare(findChild(shown, "track").width, 200 - 8 - findChild(shown, "valueText").width)
            verify(findChild(shown, "valueText").width >= 44)
        }
    }
}
