import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 400
    height: 400

    ColorPanelHost {
        id: host
        anchors.fill: parent
    }

    Component {
        id: wellMaker
        GlassColorWell {
            property int picks: 0
            title: "Tint"
            onPicked: picks += 1
        }
    }

    TestCase {
        name: "GlassColorWell"
        when: windowShown

        function make(properties) {
            const well = createTemporaryObject(wellMaker, page, properties)
            verify(well)
            return well
        }

        function dialog() {
            const found = findChild(host, "colorDialog")
            verify(found)
            return found
        }

        function test_onlyTheWellOpenedLastReceivesThePanelsColours() {
            const one = make({ selection: "red" })
            const two = make({ selection: "green", x: 40 })
            compare(one.width, 26)
            compare(one.height, 26)
            mouseClick(one)
            verify(one.current)
            tryCompare(dialog(), "visible", true)
            two.Accessible.pressAction()
            verify(two.current)
            verify(!one.current)
            ColorPanel.userPicked("blue")
            compare(two.selection, Qt.color("blue"))
            compare(one.selection, Qt.color("red"))
            compare(two.picks, 1)
            compare(one.picks, 0)
        }

        function test_aColourChosenInTheDialogReachesTheWell() {
            const well = make({ selection: "red" })
            well.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(well.current)
            compare(dialog().selectedColor, Qt.color("red"), "the panel shows the well's colour")
            compare(well.picks, 0, "showing it is no pick")
            dialog().selectedColor = "yellow"
            compare(well.selection, Qt.color("yellow"))
            compare(well.picks, 1)
        }

        function test_openingTwiceDeliversOnce() {
            const well = make({ selection: "red" })
            mouseClick(well)
            mouseClick(well)
            ColorPanel.userPicked("blue")
            compare(well.picks, 1)
        }

        function test_aWellThatGoesAwayReceivesNothingAndThePanelStaysOpen() {
            const one = make({ selection: "red" })
            const two = make({ selection: "green", x: 40 })
            mouseClick(one)
            mouseClick(two)
            tryCompare(dialog(), "visible", true)
            two.visible = false
            verify(!two.current)
            verify(!one.current)
            ColorPanel.userPicked("blue")
            compare(one.picks, 0)
            compare(two.picks, 0)
            verify(dialog().visible)
        }

        function test_opacityIsOfferedOnlyWhereTheWellSupportsIt() {
            const well = make({ selection: "red", supportsOpacity: true })
            mouseClick(well)
            verify(ColorPanel.showsAlpha)
            const plain = make({ selection: "red", x: 40 })
            mouseClick(plain)
            verify(!ColorPanel.showsAlpha)
        }
    }
}
