import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 300
    height: 100

    SectionLabel {
        id: label
        text: "Skipped items"
    }

    TestCase {
        name: "SectionLabel"
        when: windowShown

        function test_capitalisedHeading() {
            const caption = findChild(label, "caption")
            compare(caption.text, "SKIPPED ITEMS")
            fuzzyCompare(caption.font.letterSpacing, 0.6, 0.01)
            compare(label.Accessible.role, Accessible.Heading)
            compare(label.Accessible.name, "SKIPPED ITEMS")
            verify(label.implicitWidth > 0)
            label.text = "istanbul"
            compare(caption.text, "ISTANBUL")
        }
    }
}
