// Global hot keys on a real X server: run under Xvfb (QT_QPA_PLATFORM=xcb), skipped elsewhere. A second
// client of the server types through XTEST and holds keys of its own, as another program would.
#include "EventLoopWait.h"
#include "OtherXClient.h"
#include "QmlFixture.h"

#include "TessaryUI/HotKeys/DesktopKeys.h"
#include "TessaryUI/HotKeys/HotKeys.h"
#include "TessaryUI/quick/HotKeys/X11HotKeyRegistrar.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using tessary::Shortcut;
using tessary::ui::HotKeys;

namespace {

using Mods = Shortcut::Modifiers;

// The code is in the program's own numbering, not the server's; kKey below is the same key for the
// other client. Command and option reach the server as Control and Alt, which is why
// typeControlAlt can set this binding off.
const Shortcut findKeys{40, Mods::command | Mods::option};
// K, where the server finds it.
const std::uint8_t kKey = *tessary::ui::DesktopKeys::xKeyCode(40);

/// The program's hot keys over the X server, with "find" on Control-Alt-K, put back as they were.
struct LiveFindKey {
    // HotKeys is shared by the whole process, so the registrar and the callback set here last
    // until the destructor replaces them.
    LiveFindKey()
    {
        HotKeys::shared().useRegistrar(tessary::ui::quick::X11HotKeyRegistrar::forApplication());
        HotKeys::shared().onRefused = [this](const std::set<std::string>& names) { refused.push_back(names); };
    }
    ~LiveFindKey()
    {
        // Both callbacks capture this, and the shared object outlives the struct, so they are
        // dropped here. The keys are unbound while the X registrar is still in place, before the
        // refusing one takes over.
        HotKeys::shared().set({}, nullptr);
        HotKeys::shared().onRefused = nullptr;
        HotKeys::shared().useRegistrar(std::make_shared<tessary::ui::RefusingHotKeyRegistrar>());
    }
    void bind()
    {
        HotKeys::shared().set({{"find", findKeys}}, [this](const std::string& name) { fired.push_back(name); });
    }

    std::vector<std::string> fired;
    std::vector<std::set<std::string>> refused;
};

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

} // namespace

TEST(X11HotKeys, AKeyTypedByAnotherClientFiresOnceWithOrWithoutCapsLock)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server";
    OtherXClient keyboard;
    ASSERT_TRUE(keyboard.connected());
    LiveFindKey live;
    live.bind();
    ASSERT_EQ(HotKeys::shared().registeredCount(), 1u);

    keyboard.typeControlAlt(kKey);
    EXPECT_TRUE(waitUntil([&] { return live.fired.size() == 1; }));
    // A second report of the same press would arrive late, so the loop runs on before the list is
    // compared whole.
    runFor(100);
    EXPECT_EQ(live.fired, std::vector<std::string>{"find"});

    keyboard.toggleCapsLock();
    keyboard.typeControlAlt(kKey);
    EXPECT_TRUE(waitUntil([&] { return live.fired.size() == 2; })) << "Caps Lock does not change the keys";
    // The lock is state of the server, not of this test, so it is switched back.
    keyboard.toggleCapsLock();

    // Unbound, the keys go by.
    HotKeys::shared().set({}, nullptr);
    keyboard.typeControlAlt(kKey);
    // Nothing can be waited for when no event should come; the loop gets 200 ms and the count must
    // still be 2.
    runFor(200);
    EXPECT_EQ(live.fired.size(), 2u);
    EXPECT_TRUE(live.refused.empty());
}

TEST(X11HotKeys, KeysAnotherProgramHoldsAreRefused)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server";
    OtherXClient other;
    ASSERT_TRUE(other.connected());
    LiveFindKey live;
    // The other client has to hold the keys before bind, or the program would get them first.
    other.holdControlAlt(kKey, true);
    live.bind();
    // The refusal is reported from within bind: no event loop runs in between.
    EXPECT_EQ(live.refused, (std::vector<std::set<std::string>>{{"find"}}));
    EXPECT_EQ(HotKeys::shared().registeredCount(), 0u);

    // The grabs it got before the refusal were let go: once free, the keys can be had whole.
    other.holdControlAlt(kKey, false);
    // Calling apply tries the bindings already set once more and returns the refused names, here
    // none.
    EXPECT_EQ(HotKeys::shared().apply(), std::set<std::string>{});
    EXPECT_EQ(HotKeys::shared().registeredCount(), 1u);

    // A key no X server has refuses its own binding alone.
    HotKeys::shared().set({{"find", findKeys}, {"nowhere", {65535, Mods::command}}}, nullptr);
    // The first refusal is still in the list, so the last entry is the one to look at.
    EXPECT_EQ(live.refused.back(), std::set<std::string>{"nowhere"});
    EXPECT_EQ(HotKeys::shared().registeredCount(), 1u);
}

TEST(X11HotKeys, AFieldThatRecordsGetsTheKeysInsteadAndTheHotKeyComesBackAfter)
{
    if (!onX())
        GTEST_SKIP() << "needs an X server";
    OtherXClient keyboard;
    ASSERT_TRUE(keyboard.connected());
    LiveFindKey live;
    live.bind();

    QmlFixture fixture;
    std::unique_ptr<QObject> made = fixture.make(R"(
import QtQuick
import TessaryUI
ShortcutField {
    property var told: []
    title: "Find"
    onChange: (shortcut) => told = told.concat([shortcut])
}
)");
    auto* field = qobject_cast<QQuickItem*>(made.get());
    ASSERT_TRUE(field) << fixture.errors.toStdString();
    QQuickWindow window;
    window.resize(200, 80);
    field->setParentItem(window.contentItem());
    window.show();
    window.requestActivate();
    // Keys typed through the server go to the focused window, so the click waits until this one is
    // exposed and has the focus.
    ASSERT_TRUE(waitUntil([&] { return window.isExposed() && QGuiApplication::focusWindow() == &window; }));

    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(field->property("recording").toBool());
    // Recording lets the hot key go at once; a grab still held would take the keys before the
    // field saw them.
    EXPECT_EQ(HotKeys::shared().registeredCount(), 0u);
    keyboard.typeControlAlt(kKey);
    ASSERT_TRUE(waitUntil([&] { return !field->property("recording").toBool(); }));
    const QVariantList told = field->property("told").toList();
    ASSERT_EQ(told.size(), 1);
    const QVariantMap shortcut = told[0].toMap();
    EXPECT_EQ(shortcut.value("keyCode").toInt(), 40);
    EXPECT_EQ(shortcut.value("modifiers").toInt(), (Mods::command | Mods::option).rawValue());
    EXPECT_TRUE(live.fired.empty());

    EXPECT_EQ(HotKeys::shared().registeredCount(), 1u);
    keyboard.typeControlAlt(kKey);
    EXPECT_TRUE(waitUntil([&] { return live.fired.size() == 1; }));
    // The second typing went to the hot key: the field still has its one report.
    EXPECT_EQ(field->property("told").toList().size(), 1);
    // The window is declared after the field's owner and dies first, so the field leaves its
    // content item before that.
    field->setParentItem(nullptr);
}
