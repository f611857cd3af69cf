pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// A row of dots, one per step of a flow: the current step's wide and in the accent, those before it in
// the secondary ink, those after it faint. Screen readers read the row as one: "Step 2 of 4".
Row {
    id: row

    property int count: 0
    property int current: 0

    StepDotsStyle {
        id: style
        count: row.count
        current: row.current
    }

    spacing: style.look.spacing

    Accessible.role: Accessible.Indicator
    Accessible.name: style.look.label

    Repeater {
        model: style.look.dots
        delegate: Rectangle {
            id: dot
            required property stepDotLook modelData
            anchors.verticalCenter: parent.verticalCenter
            width: dot.modelData.width
            height: dot.modelData.height
            radius: height / 2
            gradient: Gradient {
                GradientStop { position: 0; color: dot.modelData.fillTop }
                GradientStop { position: 1; color: dot.modelData.fillBottom }
            }
            Accessible.ignored: true

            Behavior on width {
                enabled: style.look.animates
                NumberAnimation { duration: style.look.duration; easing: style.look.easing }
            }
        }
    }
}
