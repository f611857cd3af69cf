import QtQuick
import QtTest
import TessaryUI

Item {
    id: page
    width: 640
    height: 700

    property int opens: 0
    property int reopens: 0

    Component {
        id: stepMaker
        PermissionStep {
            width: 560
            permission: "fullDiskAccess"
            productName: "Uninstall"
            title: "Allow Full Disk Access"
            why: "To see every file an app left behind."
            symbol: "lock.fill"
            open: function () { page.opens += 1 }
        }
    }

    Component {
        id: crumbsMaker
        PathCrumbs {}
    }

    TestCase {
        name: "PermissionStep"
        when: windowShown

        function init() {
            page.opens = 0
            page.reopens = 0
        }

        function make(properties) {
            const step = createTemporaryObject(stepMaker, page, properties)
            verify(step)
            return step
        }

        function crumbTexts(crumbs) {
            const texts = []
            for (const crumb of findAll(crumbs, "crumb"))
                texts.push(crumb.children[1].text)
            return texts
        }

        function findAll(item, name) {
            let found = []
            for (let index = 0; index < item.children.length; ++index) {
                const child = item.children[index]
                if (child.objectName === name)
                    found.push(child)
                found = found.concat(findAll(child, name))
            }
            return found
        }

        function visibleChevrons(item) {
            return findAll(item, "chevron").filter(chevron => chevron.visible).length
        }

        function test_returnOpensOnlyWhileWaitingAndAsked() {
            const step = make({ returnOpens: true })
            keyClick(Qt.Key_Return)
            compare(page.opens, 1)
            keyClick(Qt.Key_Enter)
            compare(page.opens, 2)
            step.granted = true
            keyClick(Qt.Key_Return)
            compare(page.opens, 2, "Return does nothing once the switch is on")
            mouseClick(findChild(step, "openButton"))
            compare(page.opens, 3, "the button still opens")
        }

        function test_returnDoesNothingUnlessAsked() {
            make({ returnOpens: false })
            keyClick(Qt.Key_Return)
            compare(page.opens, 0)
        }

        function test_reopenShowsOnlyWhileWaiting() {
            const step = make({ reopen: function () { page.reopens += 1 } })
            const reopen = findChild(step, "reopenButton")
            verify(reopen.visible)
            verify(findChild(step, "openButton").prominent)
            mouseClick(reopen)
            compare(page.reopens, 1)
            compare(page.opens, 0)

            step.granted = true
            tryCompare(reopen, "visible", false)
            verify(!findChild(step, "openButton").prominent, "the open button turns plain")
            tryCompare(findChild(step, "stuck"), "visible", false)

            const without = make({})
            verify(!findChild(without, "reopenButton").visible)
        }

        function test_cardSaysWhereAndWhat() {
            const step = make({})
            compare(findChild(step, "goTo").children[1].text, "Go to System Settings > Privacy & Security > Full Disk Access.")
            compare(findChild(step, "turnOn").children[1].text, "Turn on Uninstall in the list.")
            const stuck = findChild(step, "stuck")
            verify(stuck.visible)
            verify(stuck.children[0].text.endsWith("then click + and choose Uninstall again."))
            const screen = make({ permission: "screenRecording" })
            verify(findChild(screen, "stuck").children[0].text.endsWith("press Open System Settings again."))
            compare(findChild(screen, "crumbs").Accessible.name,
                    "System Settings, Privacy & Security, Screen & System Audio Recording")
            compare(findChild(step, "title").Accessible.role, Accessible.Heading)
            verify(findChild(step, "icon").Accessible.ignored)
        }

        function test_statusSaysWhetherTheSwitchIsOn() {
            const step = make({})
            const status = findChild(step, "status")
            compare(status.Accessible.name, "Waiting for the switch")
            step.granted = true
            compare(status.Accessible.name, "Turned on")
        }

        function test_crumbsReadAsOneElementWithChevronsBetween() {
            const crumbs = createTemporaryObject(crumbsMaker, page,
                                                 { pane: ["System Settings", "Privacy & Security", "Full Disk Access"] })
            compare(crumbs.Accessible.name, "System Settings, Privacy & Security, Full Disk Access")
            compare(crumbTexts(crumbs), ["System Settings", "Privacy & Security", "Full Disk Access"])
            compare(visibleChevrons(crumbs), 2)

            const one = createTemporaryObject(crumbsMaker, page, { pane: ["System Settings"] })
            compare(crumbTexts(one), ["System Settings"])
            compare(visibleChevrons(one), 0)
            compare(one.Accessible.name, "System Settings")
        }

        function test_flipFadesTheReopenButtonOutWithOrWithoutReducedMotion() {
            for (const reduce of [false, true]) {
                const step = make({ reopen: function () {} })
                step.Environment.reduceMotionOverride = reduce
                step.granted = true
                const reopen = findChild(step, "reopenButton")
                verify(reopen.opacity > 0, "the button fades rather than vanishing, reduced " + reduce)
                tryCompare(reopen, "visible", false)
            }
        }
    }
}
