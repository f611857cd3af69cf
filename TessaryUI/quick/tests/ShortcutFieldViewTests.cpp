// The shortcut field in a window of this program, with the program's hot keys held by a registrar that
// counts them and the bell heard through its listener.
#include "EventLoopWait.h"
#include "QmlFixture.h"

#include "TessaryUI/HotKeys/HotKeys.h"
#include "TessaryUI/ShortcutField/ShortcutRecorder.h"
#include "TessaryUI/quick/ShortcutField/SystemBell.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using tessary::Shortcut;
using tessary::ui::HotKeyHandle;
using tessary::ui::HotKeyID;
using tessary::ui::HotKeyRegistrar;
using tessary::ui::HotKeys;
using tessary::ui::ShortcutRecorder;
namespace SystemBell = tessary::ui::quick::SystemBell;

namespace {

/// Counts the hot keys the program has registered now.
struct HeldKeysCounter : HotKeyRegistrar {
    // The callback is dropped, so no key press comes back through this registrar; only the number
    // of registrations is observed.
    void install(std::function<void(HotKeyID)>) override {}
    std::optional<HotKeyHandle> add(std::uint16_t, std::uint32_t, HotKeyID) override
    {
        // `registered` is the number held now, while `last` only grows: after one add and one
        // remove the next handle is 2, not 1 again.
        ++registered;
        return ++last;
    }
    void remove(HotKeyHandle) override { --registered; }
    int registered = 0;
    HotKeyHandle last = 0;
};

/// The program's hot keys with one binding over a counter, and the bell's rings, put back afterwards.
struct FieldWorld {
    FieldWorld()
    {
        // The counter goes in before the binding, so that registering `show` is counted and a test
        // starts from one held hot key.
        HotKeys::shared().useRegistrar(system);
        HotKeys::shared().set({{"show", {1, Shortcut::Modifiers::command}}}, nullptr);
        SystemBell::listener() = [this] { ++rings; };
    }
    ~FieldWorld()
    {
        // The listener captures `this`, so it must be cleared before the object goes. The bindings
        // are emptied while the counter is still the registrar, and only then is the registrar
        // replaced, so the next test does not inherit this binding.
        SystemBell::listener() = nullptr;
        HotKeys::shared().set({}, nullptr);
        HotKeys::shared().useRegistrar(std::make_shared<tessary::ui::RefusingHotKeyRegistrar>());
    }
    std::shared_ptr<HeldKeysCounter> system = std::make_shared<HeldKeysCounter>();
    int rings = 0;
};

/// A window holding two fields, shown and in front.
struct TwoFields {
    TwoFields()
    {
        object = fixture.make(R"(
import QtQuick
import TessaryUI
Item {
    width: 300; height: 120
    ShortcutField { objectName: "first"; x: 10; y: 10; title: "First" }
    ShortcutField { objectName: "second"; x: 10; y: 60; title: "Second" }
}
)");
        root = qobject_cast<QQuickItem*>(object.get());
        // When the QML fails to build, `shown` stays false, and the test's first assertion stops
        // it and prints the fixture's errors.
        if (!root)
            return;
        window.resize(300, 120);
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        shown = waitUntil([&] { return window.isExposed() && QGuiApplication::focusWindow() == &window; });
    }
    ~TwoFields()
    {
        // Members are destroyed in reverse order, so the window goes before `object`. Detaching
        // the item first takes it out of the window's scene while both still exist.
        if (root)
            root->setParentItem(nullptr);
    }
    QQuickItem* field(const char* name) const { return qobject_cast<QQuickItem*>(QmlFixture::find(root, name)); }
    bool recording(const char* name) const { return field(name)->property("recording").toBool(); }
    void click(const char* name)
    {
        QQuickItem* item = field(name);
        // The point is inside the field and is mapped to the window: for `first`, placed at (10,
        // 10), the click lands at (40, 23); for `second` it lands at (40, 73).
        QTest::mouseClick(&window, Qt::LeftButton, {}, item->mapToScene(QPointF(30, 13)).toPoint());
    }

    QmlFixture fixture;
    std::unique_ptr<QObject> object;
    QQuickItem* root = nullptr;
    QQuickWindow window;
    bool shown = false;
};

} // namespace

TEST(ShortcutFieldView, HotKeysStayUnregisteredWhileAnyFieldRecordsAndARefusalRingsTheBell)
{
    FieldWorld world;
    TwoFields page;
    ASSERT_TRUE(page.shown) << page.fixture.errors.toStdString();
    ASSERT_EQ(world.system->registered, 1);

    page.click("first");
    ASSERT_TRUE(page.recording("first"));
    EXPECT_EQ(world.system->registered, 0);
    // Shift with a letter is refused as a shortcut: the bell rings once and the field goes on
    // recording.
    QTest::keyClick(&page.window, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(world.rings, 1);
    EXPECT_TRUE(page.recording("first"));

    page.click("second");
    EXPECT_FALSE(page.recording("first"));
    EXPECT_TRUE(page.recording("second"));
    EXPECT_EQ(world.system->registered, 0) << "held from the first field's start to the second's stop";
    // Escape ends the recording without a ring, and the one binding is registered again.
    QTest::keyClick(&page.window, Qt::Key_Escape);
    EXPECT_FALSE(page.recording("second"));
    EXPECT_EQ(world.system->registered, 1);
    EXPECT_EQ(world.rings, 1);
}

TEST(ShortcutFieldView, AnotherWindowComingToTheFrontStopsRecordingAndBringsTheHotKeysBack)
{
    FieldWorld world;
    TwoFields page;
    ASSERT_TRUE(page.shown) << page.fixture.errors.toStdString();
    page.click("first");
    ASSERT_TRUE(page.recording("first"));

    QQuickWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &other; }));
    EXPECT_FALSE(page.recording("first"));
    EXPECT_EQ(world.system->registered, 1);
    EXPECT_EQ(ShortcutRecorder::current(), nullptr);
}

TEST(ShortcutFieldView, AFieldDestroyedWhileRecordingLeavesTheNextOneToStartSafely)
{
    FieldWorld world;
    TwoFields page;
    ASSERT_TRUE(page.shown) << page.fixture.errors.toStdString();
    page.click("first");
    ASSERT_TRUE(page.recording("first"));
    // The field is deleted outright in the middle of recording. The checks follow with no turn of
    // the event loop, so its destruction itself must clear the current recorder and bring the hot
    // key back.
    delete page.field("first");
    EXPECT_EQ(ShortcutRecorder::current(), nullptr);
    EXPECT_EQ(world.system->registered, 1);

    page.click("second");
    EXPECT_TRUE(page.recording("second"));
    // Unlike Shift-A, this combination is accepted, which ends the recording.
    QTest::keyClick(&page.window, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(page.recording("second"));
    EXPECT_EQ(world.system->registered, 1);
}
