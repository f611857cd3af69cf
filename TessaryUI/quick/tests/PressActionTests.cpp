// The kit's controls as a screen reader works them: it lists a control's actions and asks for "Press"
// through the accessibility interface, the call the desktop's bridge (AT-SPI's DoAction) makes.
#include "EventLoopWait.h"
#include "QmlFixture.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

/// One control on screen with a screen reader listening; `presses` counts what its own signal reported.
struct PressedControl {
    explicit PressedControl(const QByteArray& control)
    {
        object = fixture.make("import QtQuick\nimport TessaryUI\nItem {\n width: 300; height: 100\n"
                              " property int presses: 0\n " +
                              control + "\n}");
        root = qobject_cast<QQuickItem*>(object.get());
        if (!root)
            return;
        window.resize(300, 100);
        root->setParentItem(window.contentItem());
        window.show();
        waitUntil([&] { return window.isExposed(); });
        // A screen reader comes: the controls take their roles and actions as it starts to listen.
        QAccessible::setActive(true);
    }
    ~PressedControl()
    {
        if (root)
            root->setParentItem(nullptr);
        QAccessible::setActive(false);
    }
    int presses() const { return root->property("presses").toInt(); }
    QQuickItem* control() const { return qobject_cast<QQuickItem*>(QmlFixture::find(root, QStringLiteral("control"))); }

    QmlFixture fixture;
    std::unique_ptr<QObject> object;
    QQuickItem* root = nullptr;
    QQuickWindow window;
};

} // namespace

TEST(PressAction, AScreenReadersPressActsAsAClickOnEveryControlUnlessDisabled)
{
    struct Case {
        const char* name;
        const char* control;
    };
    const Case cases[] = {
        {"plain pill", R"(PillButton { objectName: "control"; text: "Not Now"; onClicked: presses++ })"},
        {"prominent large pill",
         R"(PillButton { objectName: "control"; text: "Continue"; prominent: true; large: true; onClicked: presses++ })"},
        {"glow switch", R"(GlowSwitch { objectName: "control"; width: 200; text: "Switch"; onToggled: presses++ })"},
        {"link", R"(LinkText { objectName: "control"; text: "Download"; onActivated: presses++ })"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressedControl shown(c.control);
        ASSERT_TRUE(shown.root) << shown.fixture.errors.toStdString();
        QQuickItem* control = shown.control();
        ASSERT_TRUE(control);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(element);
        QAccessibleActionInterface* actions = element->actionInterface();
        ASSERT_TRUE(actions);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << actions->actionNames().join(QStringLiteral(", ")).toStdString();
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(shown.presses(), 1);
        control->setEnabled(false);
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(shown.presses(), 1) << "a disabled control takes no press";
    }
}
