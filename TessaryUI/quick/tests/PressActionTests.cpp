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
/// A `prepare()` of the text runs once the window shows, for a control that lies in a menu to open.
struct PressedControl {
    explicit PressedControl(const QByteArray& control)
    {
        object = fixture.make("import QtQuick\nimport TessaryUI\nItem {\n width: 400; height: 300\n"
                              " property int presses: 0\n " +
                              control + "\n}");
        root = qobject_cast<QQuickItem*>(object.get());
        if (!root)
            return;
        window.resize(400, 300);
        root->setParentItem(window.contentItem());
        window.show();
        waitUntil([&] { return window.isExposed(); });
        // A screen reader comes: the controls take their roles and actions as it starts to listen.
        QAccessible::setActive(true);
        if (root->metaObject()->indexOfMethod("prepare()") >= 0)
            QMetaObject::invokeMethod(root, "prepare");
    }
    ~PressedControl()
    {
        if (root)
            root->setParentItem(nullptr);
        QAccessible::setActive(false);
    }
    int presses() const { return root->property("presses").toInt(); }
    /// The item of the window named `objectName` (and read as `spoken`, when given), menus included.
    QQuickItem* control(const QString& objectName, const QString& spoken) const
    {
        return find(window.contentItem(), objectName, spoken);
    }

    static QQuickItem* find(QQuickItem* item, const QString& objectName, const QString& spoken)
    {
        if (item->objectName() == objectName && (spoken.isEmpty() || nameOf(item) == spoken))
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find(child, objectName, spoken))
                return found;
        return nullptr;
    }
    /// The name a screen reader reads. A button of Qt's templates names itself by its text once the
    /// desktop's bridge turns accessibility on, which no platform does offscreen: its text stands in.
    static QString nameOf(QQuickItem* item)
    {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
        const QString name = element ? element->text(QAccessible::Name) : QString();
        return name.isEmpty() && item->inherits("QQuickAbstractButton") ? item->property("text").toString() : name;
    }

    QmlFixture fixture;
    std::unique_ptr<QObject> object;
    QQuickItem* root = nullptr;
    QQuickWindow window;
};

/// Asks `control` for `action` as a screen reader does; whether it offers it.
bool ask(QQuickItem* control, const QString& action)
{
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
    QAccessibleActionInterface* actions = element ? element->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

} // namespace

// Each control is pressed disabled, then hidden, then as it is: only the last press acts, once, as a
// click on it does; a box or a switch takes the screen reader's Toggle the same way. Each is a control a
// screen reader names and knows the kind of.
TEST(PressAction, AScreenReadersPressActsAsAClickOnEveryControlUnlessDisabledOrHidden)
{
    struct Case {
        const char* name;
        const char* qml;
        const char* control = "control";
        const char* spoken = "";
        bool toggles = false;
    };
    const Case cases[] = {
        {"plain pill", R"(PillButton { objectName: "control"; text: "Not Now"; onClicked: presses++ })"},
        {"prominent large pill",
         R"(PillButton { objectName: "control"; text: "Continue"; prominent: true; large: true; onClicked: presses++ })"},
        {"danger button", R"(DangerButton { objectName: "control"; text: "Move to Trash"; onClicked: presses++ })"},
        {"action bar's button",
         R"(ActionBar { width: 400; line: "Foo is ticked"; action: "Uninstall"; run: () => presses++ })",
         "actionButton"},
        {"action bar's note",
         R"(ActionBar { width: 400; line: "Foo"; action: "Uninstall"; note: ({ text: "3 items", hint: "Shows them", run: () => presses++ }) })",
         "noteLink"},
        {"sidebar tile",
         R"(AreaSidebar { height: 300; selection: "apps"; onSelectionChanged: presses++
                areas: [{ id: "apps", title: "Apps", symbol: "square.grid.2x2" }, { id: "log", title: "Log", symbol: "clock.arrow.circlepath" }] })",
         "tile1"},
        {"menu chip",
         R"(MenuChip { id: chip; objectName: "control"; title: "Sort by"; options: ["Name", "Size"]; selection: "Name" }
             Connections { target: chip.menu; function onAboutToShow() { presses++ } })"},
        {"menu chip's line",
         R"(MenuChip { id: chip; title: "Sort by"; options: ["Name", "Size"]; selection: "Name"; onSelectionChanged: presses++ }
             function prepare() { chip.menu.open() })",
         "choice", "Size"},
        {"row icon button",
         R"(RowIconButton { objectName: "control"; symbol: "xmark"; label: "Remove"; onClicked: presses++ })"},
        {"notice card's folder", R"(NoticeCard { title: "Moved"; folder: ({ name: "Foo", open: () => presses++ }) })",
         "folder"},
        {"glass field's clear",
         R"(GlassField { prompt: "Search"; text: "abc"; onTextChanged: if (text === "") presses++ })",
         "glassFieldClear"},
        {"shortcut field's clear",
         R"(ShortcutFieldFace { shortcut: ({ keyCode: 0, modifiers: 1 }); hover: true; onClearClicked: presses++ })",
         "clear"},
        {"shortcut field",
         R"(ShortcutField { objectName: "control"; title: "Hot key"; onRecordingChanged: presses++ })"},
        {"menu bar's line",
         R"(MenuBarView { id: bar; width: 400; model: MainMenuModel { applicationName: "Uninstall"; onSettingsRequested: presses++ } }
             function prepare() { bar.menuAt(0).open() })",
         "menuItem Settings\u2026"},
        {"menu bar's title",
         R"(MenuBarView { id: bar; width: 400; model: MainMenuModel { applicationName: "Uninstall" } }
             function prepare() { bar.menuAt(1).aboutToShow.connect(() => presses++) })",
         "menuTitle Edit"},
        {"glow switch", R"(GlowSwitch { objectName: "control"; width: 200; text: "Switch"; onToggled: presses++ })",
         "control", "", true},
        {"link", R"(LinkText { objectName: "control"; text: "Download"; onActivated: presses++ })"},
        {"tick box", R"(TickBox { objectName: "control"; label: "Foo"; onToggle: presses++ })", "control", "", true},
        {"tick toggle", R"(TickToggle { objectName: "control"; text: "Show hidden apps"; onToggled: presses++ })",
         "control", "", true},
        {"colour well",
         R"(GlassColorWell { objectName: "control"; title: "Tint"; onCurrentChanged: if (current) presses++ })"},
        {"chip picker's chip",
         R"(ChipPicker { title: "View"; options: ["List", "Grid"]; selection: "List"; onPicked: presses++ })", "chip1"},
    };
    // A case that cannot start fails alone, and the rest still run.
    const auto check = [](const Case& c) {
        PressedControl shown(c.qml);
        ASSERT_TRUE(shown.root) << shown.fixture.errors.toStdString();
        QQuickItem* control = shown.control(QString::fromUtf8(c.control), QString::fromUtf8(c.spoken));
        ASSERT_TRUE(control);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(element);
        EXPECT_NE(element->role(), QAccessible::NoRole);
        EXPECT_NE(element->role(), QAccessible::Client) << "a control read as a plain item";
        EXPECT_FALSE(PressedControl::nameOf(control).isEmpty());

        QStringList actions = {QAccessibleActionInterface::pressAction()};
        if (c.toggles)
            actions << QAccessibleActionInterface::toggleAction();
        int acted = 0;
        for (const QString& action : actions) {
            SCOPED_TRACE(action.toStdString());
            control->setEnabled(false);
            EXPECT_TRUE(ask(control, action)) << "not offered";
            EXPECT_EQ(shown.presses(), acted) << "a disabled control takes none";
            control->setEnabled(true);
            control->setVisible(false);
            ask(control, action);
            EXPECT_EQ(shown.presses(), acted) << "a hidden control takes none";
            control->setVisible(true);
            EXPECT_TRUE(ask(control, action));
            EXPECT_EQ(shown.presses(), ++acted);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}
