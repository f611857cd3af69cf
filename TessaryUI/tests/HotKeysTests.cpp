/*
 * Pins how HotKeys numbers, registers and dispatches global shortcuts, and how SystemShortcuts
 * reads the ones the system keeps for itself. HotKeyRecorder stands in for the system: the
 * registry adds and removes keys on it, and a test plays a key press by calling the callback the
 * registry installed. A press travels back as a number, which the registry turns into the
 * binding's name for the handler. RegistryUnderTest gathers the fired names and the refusals. The
 * system's shortcuts are read once from a listing in memory and once from a preferences file under
 * a temporary home folder.
 */
#include "TessaryUI/HotKeys/HotKeys.h"
#include "TessaryUI/HotKeys/SystemShortcuts.h"

#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace tessary::ui {
namespace {

using Mods = Shortcut::Modifiers;

/// Keeps what the registry registers, refusing the keys it is told to.
class HotKeyRecorder : public HotKeyRegistrar {
public:
    // Keeps the registry's callback so a test can send presses through it. The count shows that
    // later passes do not install again.
    void install(std::function<void(HotKeyID)> pressed) override
    {
        ++installs;
        press = std::move(pressed);
    }
    std::optional<HotKeyHandle> add(std::uint16_t keyCode, std::uint32_t carbon, HotKeyID id) override
    {
        // Refusal goes by key and modifiers, not by the id, and uses up no handle, so a refused
        // key leaves no trace in live.
        if (refusedKeys.contains({keyCode, carbon}))
            return std::nullopt;
        // Handles only count up and live is ordered by handle, so walking it gives the ids in the
        // order they were registered.
        const HotKeyHandle handle = ++lastHandle;
        live.emplace(handle, id);
        return handle;
    }
    void remove(HotKeyHandle handle) override { live.erase(handle); }

    /// The numbers registered now, in order.
    std::vector<std::uint32_t> numbers() const
    {
        std::vector<std::uint32_t> found;
        for (const auto& [handle, id] : live) {
            // Checked on each reading, so a test that asks for the numbers also proves the
            // signature.
            EXPECT_EQ(id.signature, HotKeys::signature);
            found.push_back(id.number);
        }
        return found;
    }

    std::set<std::pair<std::uint16_t, std::uint32_t>> refusedKeys;
    std::map<HotKeyHandle, HotKeyID> live;
    std::function<void(HotKeyID)> press;
    HotKeyHandle lastHandle = 0;
    int installs = 0;
};

// The recorder is declared before hotKeys, which is built from it. Sharing it lets a test look at
// it even after the registry has moved on to another registrar.
struct RegistryUnderTest {
    std::shared_ptr<HotKeyRecorder> system = std::make_shared<HotKeyRecorder>();
    HotKeys hotKeys{system};
    std::vector<std::string> fired;
    std::vector<std::set<std::string>> refusals;

    // This callback and the one in bind() capture this, so the object has to stay where it was
    // built.
    RegistryUnderTest()
    {
        hotKeys.onRefused = [this](const std::set<std::string>& names) { refusals.push_back(names); };
    }
    // Replaces the whole set of bindings: a name left out of the map is no longer bound.
    void bind(std::map<std::string, Shortcut> bindings)
    {
        hotKeys.set(std::move(bindings), [this](const std::string& name) { fired.push_back(name); });
    }
};

const Shortcut findKeys{40, Mods::command | Mods::option};
const Shortcut showKeys{1, Mods::control};

TEST(HotKeys, NumbersFollowNameOrderAndARefusedBindingKeepsItsNumber)
{
    RegistryUnderTest registry;
    // Refuses the keys of "a". The map sorts the names, so "a" is number 1 and "b" number 2
    // whatever order they are written in, and the refusal does not move "b" up to 1.
    registry.system->refusedKeys.insert({findKeys.keyCode, findKeys.modifiers.carbonFlags()});
    registry.bind({{"b", showKeys}, {"a", findKeys}});

    EXPECT_EQ(registry.system->numbers(), std::vector<std::uint32_t>{2});
    EXPECT_EQ(registry.hotKeys.registeredCount(), 1u);
    EXPECT_EQ(registry.refusals, (std::vector<std::set<std::string>>{{"a"}}));
    EXPECT_EQ(registry.system->installs, 1);

    registry.system->press({HotKeys::signature, 2});
    // Number 1 belongs to the refused "a", so this press reaches no handler and only "b" has
    // fired.
    registry.system->press({HotKeys::signature, 1});
    EXPECT_EQ(registry.fired, std::vector<std::string>{"b"});

    // Every pass unregisters the last one's keys first, and installs nothing again.
    registry.system->refusedKeys.clear();
    EXPECT_EQ(registry.hotKeys.apply(), std::set<std::string>{});
    // With the refusal lifted, the same bindings register again and "a" takes up the number 1 that
    // was kept for it.
    EXPECT_EQ(registry.system->numbers(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(registry.refusals.size(), 1u) << "a pass that refuses nothing says nothing";
    EXPECT_EQ(registry.system->installs, 1);
}

TEST(HotKeys, NothingIsRegisteredWhileHeldAndTheLastReleaseRegistersEverything)
{
    RegistryUnderTest registry;
    registry.hotKeys.hold("recording", true);
    // Binding while held only stores the bindings: no key goes live and not even the press
    // callback is installed.
    registry.bind({{"a", findKeys}, {"b", showKeys}});
    EXPECT_TRUE(registry.system->live.empty());
    EXPECT_EQ(registry.system->installs, 0);

    registry.hotKeys.hold("menu", true);
    // Holds are kept by reason, so ending this one leaves the menu's in force. Only the last
    // release registers what was bound in the meantime.
    registry.hotKeys.hold("recording", false);
    EXPECT_TRUE(registry.hotKeys.isHeld());
    EXPECT_TRUE(registry.system->live.empty());
    registry.hotKeys.hold("menu", false);
    EXPECT_FALSE(registry.hotKeys.isHeld());
    EXPECT_EQ(registry.system->numbers(), (std::vector<std::uint32_t>{1, 2}));

    // A reason held twice is one reason: one release ends it.
    registry.hotKeys.hold("x", true);
    registry.hotKeys.hold("x", true);
    // A hold also takes down keys that were already registered; it does not merely stop new ones.
    EXPECT_EQ(registry.hotKeys.registeredCount(), 0u);
    registry.hotKeys.hold("x", false);
    EXPECT_FALSE(registry.hotKeys.isHeld());
    EXPECT_EQ(registry.hotKeys.registeredCount(), 2u);
}

TEST(HotKeys, APressOfANumberNoLongerBoundReachesNoHandler)
{
    RegistryUnderTest registry;
    registry.bind({{"a", findKeys}, {"b", showKeys}});
    registry.bind({{"a", findKeys}});
    // "b" had number 2 until the second bind, so this is a press that arrives too late and has to
    // be ignored.
    registry.system->press({HotKeys::signature, 2});
    EXPECT_TRUE(registry.fired.empty());
    registry.system->press({HotKeys::signature, 1});
    EXPECT_EQ(registry.fired, std::vector<std::string>{"a"});

    // A handler that binds again while it runs renumbers under itself without harm.
    registry.hotKeys.set({{"z", showKeys}}, [&](const std::string& name) {
        registry.fired.push_back(name);
        // Replaces the very handler that is running, so the registry has to keep that handler
        // alive until the call returns.
        registry.bind({});
    });
    registry.system->press({HotKeys::signature, 1});
    EXPECT_EQ(registry.fired, (std::vector<std::string>{"a", "z"}));
    EXPECT_EQ(registry.hotKeys.registeredCount(), 0u);
}

TEST(HotKeys, ANewRegistrarTakesOverTheBindingsAndTheOldOneKeepsNothing)
{
    RegistryUnderTest registry;
    registry.bind({{"a", findKeys}});
    auto next = std::make_shared<HotKeyRecorder>();
    // Takes the keys and the callback away from the old registrar and registers the stored
    // bindings with the new one, under the same numbers and with the same handler.
    registry.hotKeys.useRegistrar(next);
    EXPECT_TRUE(registry.system->live.empty());
    EXPECT_FALSE(registry.system->press) << "the old registrar has nowhere to send presses";
    EXPECT_EQ(next->numbers(), std::vector<std::uint32_t>{1});
    next->press({HotKeys::signature, 1});
    EXPECT_EQ(registry.fired, std::vector<std::string>{"a"});
}

TEST(HotKeys, AllowedOnlyWithoutTheSwitchAndOutsideTheTestHost)
{
    struct Case {
        std::vector<std::string> arguments;
        bool allowsSwitches;
        bool testHost;
        bool allowed;
    };
    // Where switches are allowed, either the argument or the test host turns the hot keys off.
    // Where they are not, neither does, as the third and fourth cases show. The argument has to
    // match as a whole, so "--no-hotkeys=1" does not count.
    const Case cases[] = {
        {{"app", "--no-hotkeys"}, true, false, false},
        {{"app"}, true, false, true},
        {{"app", "--no-hotkeys"}, false, true, true},
        {{"app"}, false, true, true},
        {{"app"}, true, true, false},
        {{"app", "--no-hotkeys=1"}, true, false, true},
    };
    for (const auto& [arguments, allowsSwitches, testHost, allowed] : cases)
        EXPECT_EQ(HotKeys::allowed(arguments, allowsSwitches, testHost), allowed)
            << arguments.back() << " switches " << allowsSwitches << " test host " << testHost;
}

// Takes raw property list values, so a case can put the wrong type in any field.
platform::PlistValue symbolic(platform::PlistValue enabled, platform::PlistValue code, platform::PlistValue carbon)
{
    return platform::PlistDictionary{{"kHISymbolicHotKeyEnabled", std::move(enabled)},
                                     {"kHISymbolicHotKeyCode", std::move(code)},
                                     {"kHISymbolicHotKeyModifiers", std::move(carbon)}};
}

TEST(SystemShortcuts, KeepsEnabledHotKeysWithIntegerKeysAndModifiers)
{
    // Only the first two are kept. 0x100 reads as Command and 0x1000 | 0x800 as Control and
    // Option, while the extra 0x10000 bit is dropped. Key code 65535 is left out although it is an
    // integer. Types are not converted: the text "true", the number 1 as a flag, the text "44" and
    // the real 256.0 each cost their entry, as does a missing modifiers field.
    const platform::PlistArray listing = {
        symbolic(true, 40, 0x100),
        symbolic(true, 49, 0x1000 | 0x800 | 0x10000),
        symbolic(true, 65535, 0x100),
        symbolic("true", 41, 0x100),
        symbolic(false, 42, 0x100),
        symbolic(1, 43, 0x100),
        symbolic(true, "44", 0x100),
        symbolic(true, 45, 256.0),
        platform::PlistDictionary{{"kHISymbolicHotKeyEnabled", true}, {"kHISymbolicHotKeyCode", 46}},
    };
    EXPECT_EQ(SystemShortcuts::reserved(listing),
              (std::unordered_set<Shortcut>{{40, Mods::command}, {49, Mods::control | Mods::option}}));

    platform::PlistArray withAStranger = listing;
    withAStranger.emplace_back("not a hot key");
    // A dictionary with a bad field costs only itself, but an element that is no dictionary
    // empties the whole result.
    EXPECT_TRUE(SystemShortcuts::reserved(withAStranger).empty());
}

// In the parameters the second number is the key code and the third the modifier flags: 262144 is
// Control, 1048576 is Command, and 1179648 = 1048576 + 131072 is Shift with Command. Entry 64
// counts although its first number is 65535, because only the key code is tested for that. Entry
// 32 is disabled, 98 has 65535 as its key code and 15 has no value, so those three yield nothing.
constexpr const char* symbolicHotKeysFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>AppleSymbolicHotKeys</key>
  <dict>
    <key>60</key>
    <dict><key>enabled</key><true/><key>value</key>
      <dict><key>parameters</key><array><integer>32</integer><integer>49</integer><integer>262144</integer></array>
        <key>type</key><string>standard</string></dict></dict>
    <key>64</key>
    <dict><key>enabled</key><true/><key>value</key>
      <dict><key>parameters</key><array><integer>65535</integer><integer>49</integer><integer>1048576</integer></array>
        <key>type</key><string>standard</string></dict></dict>
    <key>28</key>
    <dict><key>enabled</key><true/><key>value</key>
      <dict><key>parameters</key><array><integer>51</integer><integer>20</integer><integer>1179648</integer></array>
        <key>type</key><string>standard</string></dict></dict>
    <key>32</key>
    <dict><key>enabled</key><false/><key>value</key>
      <dict><key>parameters</key><array><integer>65535</integer><integer>126</integer><integer>8650752</integer></array>
        <key>type</key><string>standard</string></dict></dict>
    <key>98</key>
    <dict><key>enabled</key><true/><key>value</key>
      <dict><key>parameters</key><array><integer>65535</integer><integer>65535</integer><integer>0</integer></array>
        <key>type</key><string>standard</string></dict></dict>
    <key>15</key>
    <dict><key>enabled</key><true/></dict>
  </dict>
</dict>
</plist>
)";

TEST(SystemShortcuts, ReadsTheUsersSymbolicHotKeysAndNothingFromAMissingOrBrokenFile)
{
    testsupport::TempFolder home;
    // Points the lookup at the temporary folder instead of the real home. The first check runs
    // before the file is written and so covers the missing one.
    const testsupport::ScopedEnvironment environment{{"HOME", home.string()}};
    EXPECT_TRUE(SystemShortcuts::reserved().empty());

    const auto file = home.write("Library/Preferences/com.apple.symbolichotkeys.plist", symbolicHotKeysFile);
    // Control-Space, Command-Space and Shift-Command-3: the file's event flags become the same modifiers.
    EXPECT_EQ(
        SystemShortcuts::reserved(),
        (std::unordered_set<Shortcut>{{49, Mods::control}, {49, Mods::command}, {20, Mods::shift | Mods::command}}));

    // The forms fail at different depths, from text that is no property list, through a root that
    // is an array, to a proper root whose entry holds an array instead of a dictionary.
    for (const char* broken : {"", "<plist><dict><key>AppleSymbolicHotKeys</key><array/></dict></plist>",
                               "<plist><array/></plist>", "not a property list"}) {
        home.write("Library/Preferences/com.apple.symbolichotkeys.plist", broken);
        EXPECT_TRUE(SystemShortcuts::reservedIn(file.string()).empty()) << broken;
    }
}

} // namespace
} // namespace tessary::ui
