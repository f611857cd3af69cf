// The Mac's keys on this desktop: the one table of key codes, Qt's key presses read as Mac keys, and
// key names as keyboard layouts print them.
#include "TessaryUI/HotKeys/DesktopKeys.h"
#include "TessaryUI/quick/HotKeys/DesktopKeyEvents.h"
#include "TessaryUI/quick/HotKeys/KeyboardLayout.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <set>

using tessary::Shortcut;
using tessary::ui::DesktopKeys::evdevCode;
using tessary::ui::DesktopKeys::macKeyCode;
using tessary::ui::quick::KeyboardLayout;
namespace DesktopKeyEvents = tessary::ui::quick::DesktopKeyEvents;

namespace {

// The name only labels failures; the three codes are what the lookups are checked against.
struct KeyCodeRow {
    const char* name;
    std::uint16_t mac;
    std::uint16_t evdev;
    int qtKey;
};

// The table's own rows are expanded here, so a key added to KeyCode.def is tested without a change
// in this array. Its last argument is written after Qt::, so it has to be the bare name of a Qt
// key.
constexpr KeyCodeRow keyCodeRows[] = {
#define KEY_CODE(name, macCode, evdevCode, qtKeyName) {#name, macCode, evdevCode, Qt::qtKeyName},
#include "TessaryUI/HotKeys/KeyCode.def"
#undef KEY_CODE
};

} // namespace

TEST(DesktopKeys, EveryRowIsOneKeyFoundAgainByEachOfItsCodes)
{
    std::set<std::uint16_t> macs, evdevs;
    std::set<int> qtKeys;
    for (const auto& [name, mac, evdev, qtKey] : keyCodeRows) {
        EXPECT_TRUE(macs.insert(mac).second) << name << " repeats a Mac key code";
        EXPECT_TRUE(evdevs.insert(evdev).second) << name << " repeats an evdev code";
        EXPECT_EQ(evdevCode(mac), evdev) << name;
        EXPECT_EQ(macKeyCode(evdev), mac) << name;
        // X numbers a key 8 above its evdev code. With the Qt key unknown, only the scan code can
        // lead to the answer.
        EXPECT_EQ(DesktopKeyEvents::macKeyCode(Qt::Key_unknown, evdev + 8u, true), mac) << name;
        // Rows without a Qt key share Key_unknown, which would count as a repeat and names no
        // single key, so only their codes are checked.
        if (qtKey == Qt::Key_unknown)
            continue;
        EXPECT_TRUE(qtKeys.insert(qtKey).second) << name << " repeats a Qt key";
        EXPECT_EQ(DesktopKeyEvents::macKeyCode(qtKey, 0, false), mac) << name;
    }
    EXPECT_GE(macs.size(), 110u) << "every key of a Mac keyboard but Function";
}

TEST(DesktopKeys, APressIsReadByItsScanCodeFromXElseByItsQtKey)
{
    struct Case {
        int qtKey;
        std::uint32_t scanCode;
        bool fromX;
        std::optional<std::uint16_t> mac;
    };
    // Scan code 45 less 8 is evdev 37, the K key, which is 40 on the Mac; 29 less 8 is 21, the US
    // Y. Codes that name no key, such as 0 and 300, fall back on the Qt key. A scan code of 7 lies
    // below the offset and must not wrap round into some key.
    const Case cases[] = {
        {Qt::Key_K, 45, true, 40},
        {Qt::Key_K, 0, true, 40},
        {Qt::Key_K, 45, false, 40},
        // A German keyboard's Z is the Mac's Y key, where the US layout has Y: the scan code tells.
        {Qt::Key_Z, 29, true, 16},
        {Qt::Key_Z, 29, false, 6},
        {Qt::Key_Backtab, 0, false, 48},
        {Qt::Key_K, 300, true, 40},
        {Qt::Key_Launch0, 0, false, std::nullopt},
        {Qt::Key_unknown, 0, true, std::nullopt},
        {Qt::Key_unknown, 7, true, std::nullopt},
    };
    for (const auto& [qtKey, scanCode, fromX, mac] : cases)
        EXPECT_EQ(DesktopKeyEvents::macKeyCode(qtKey, scanCode, fromX), mac) << qtKey << " scan " << scanCode;

    using Mods = Shortcut::Modifiers;
    // Qt's Control stands for Command and its Meta for Control; the keypad flag is dropped because
    // it tells where a key sits, not what is held.
    EXPECT_EQ(DesktopKeyEvents::modifiers(Qt::ControlModifier | Qt::AltModifier), Mods::command | Mods::option);
    EXPECT_EQ(DesktopKeyEvents::modifiers(Qt::MetaModifier | Qt::ShiftModifier | Qt::KeypadModifier),
              Mods::control | Mods::shift);
    EXPECT_EQ(tessary::ui::DesktopKeys::xModifiers(Mods::command | Mods::control), 0x4 | 0x40);
    EXPECT_EQ(tessary::ui::DesktopKeys::fromXModifiers(0x4 | 0x8 | 0x2 | 0x10 | 0x2000), Mods::command | Mods::option)
        << "locks and the layout group are no modifiers";
}

TEST(KeyboardLayout, NamesAKeyAsItsLayoutPrintsItAndADeadKeyNotAtAll)
{
    using Mods = Shortcut::Modifiers;
    const auto us = KeyboardLayout::Keymap::named("us");
    const auto de = KeyboardLayout::Keymap::named("de");
    const auto fr = KeyboardLayout::Keymap::named("fr");
    // The cases below dereference all three keymaps, so a missing one has to end the test here.
    ASSERT_TRUE(us && de && fr) << "the XKB data of xkb-data";
    struct Case {
        const KeyboardLayout::Keymap* layout;
        const char* layoutName;
        std::uint16_t keyCode;
        std::optional<std::string> name;
        std::string display;
    };
    // The name and the display differ on purpose: the German key 24 has no name but still displays
    // the "=" of the US layout. A key with no text at all is displayed as # and its code, up to
    // 65535, the largest a 16-bit code can hold.
    const Case cases[] = {
        {&*us, "us", 16, "y", "Y"},
        {&*us, "us", 41, ";", ";"},
        {&*de, "de", 16, "z", "Z"},
        {&*de, "de", 41, "ö", "Ö"},
        {&*de, "de", 24, std::nullopt, "="},
        {&*fr, "fr", 41, "m", "M"},
        {&*us, "us", 49, std::nullopt, "Space"},
        {&*us, "us", 114, std::nullopt, "#114"},
        {&*us, "us", 65535, std::nullopt, "#65535"},
    };
    for (const auto& [layout, layoutName, keyCode, name, display] : cases) {
        EXPECT_EQ(layout->name(keyCode), name) << layoutName << " " << keyCode;
        EXPECT_EQ(layout->display(keyCode, {}), display) << layoutName << " " << keyCode;
    }
    EXPECT_EQ(de->display(16, Mods::shift | Mods::command), "\u21E7\u2318Z");
    EXPECT_FALSE(KeyboardLayout::Keymap::named("no-such-layout"));
}
