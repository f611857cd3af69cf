/*
 * Tests the shortcut field in two halves. The first feeds states to a plain function and compares
 * the text, fonts, colours and clear button it returns, along with the field's width. The second
 * drives the recorder with key presses and clicks, using a fake window system and a registrar that
 * counts registered hot keys. Starting a recorder makes it the current one, asks its host to
 * listen and suspends the program's hot keys; a press is then refused, ignored, or ends the
 * recording, and stopping registers the hot keys again.
 */
#include "TessaryUI/ShortcutField/ShortcutField.h"
#include "TessaryUI/ShortcutField/ShortcutRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace tessary::ui {
namespace {

using Mods = Shortcut::Modifiers;

TEST(ShortcutFieldLook, LabelReadsRecordingNotSetOrTheKeysInTheLayout)
{
    const Accent accent;
    const Shortcut keys{40, Mods::command | Mods::option};
    struct Case {
        ShortcutFieldState state;
        const char* text;
        const char* value;
    };
    // The spoken value differs from the visible text just in the refused row, where it keeps the
    // plain prompt. Key code 16 is Y on a US keyboard, so the row reading Z shows that the
    // layout's character wins over the code. Designated initialisers must follow the order of the
    // struct's fields, so reordering ShortcutFieldState breaks these tables.
    const Case cases[] = {
        {{.recording = true}, "Type the keys", "Type the keys"},
        {{.shortcut = keys, .recording = true, .refused = true}, "Add Control, Option or Command", "Type the keys"},
        {{.shortcut = keys, .showsRecording = true}, "Type the keys", "Type the keys"},
        {{}, "Not set", "Not set"},
        {{.shortcut = keys}, "\u2325\u2318K", "\u2325\u2318K"},
        {{.shortcut = keys, .keyCharacter = "k"}, "\u2325\u2318K", "\u2325\u2318K"},
        {{.shortcut = Shortcut{16, Mods::control}, .keyCharacter = "z"}, "\u2303Z", "\u2303Z"},
        {{.shortcut = Shortcut{96, {}}, .clashes = true}, "F5", "F5"},
    };
    for (const auto& [state, text, value] : cases) {
        const ShortcutFieldLook look = shortcutFieldLook(state, accent);
        EXPECT_EQ(look.text, text);
        EXPECT_EQ(look.accessibilityValue, value) << text;
    }

    const ShortcutFieldLook recording = shortcutFieldLook({.recording = true}, accent);
    EXPECT_EQ(recording.font, (FontToken{12, FontWeight::semibold}));
    EXPECT_EQ(recording.textColor, accent.ink);
    const ShortcutFieldLook notSet = shortcutFieldLook({}, accent);
    EXPECT_EQ(notSet.font, Font::controlLabel);
    EXPECT_EQ(notSet.textColor, Ink::tertiary());
    const ShortcutFieldLook set = shortcutFieldLook({.shortcut = keys}, accent);
    EXPECT_EQ(set.font, (FontToken{13, FontWeight::semibold, FontDesign::rounded}));
    EXPECT_EQ(set.tracking, 1.2);
    EXPECT_EQ(set.textColor, Ink::primary());
    // A clash reddens the keys themselves, not just the capsule around them.
    EXPECT_EQ(shortcutFieldLook({.shortcut = keys, .clashes = true}, accent).textColor, Ink::danger());
}

TEST(ShortcutFieldLook, CapsuleLightsUpWhileRecordingAndTurnsRedOnAClash)
{
    const Accent accent;
    const Shortcut keys{40, Mods::command};
    // Both flags are set on purpose: recording takes precedence, so the accent colours show and
    // the clash stays hidden until recording ends.
    const ShortcutFieldLook recording =
        shortcutFieldLook({.shortcut = keys, .clashes = true, .recording = true}, accent);
    EXPECT_EQ(recording.fill, accent.top.opacity(0.16));
    EXPECT_EQ(recording.border, accent.top.opacity(0.9));
    EXPECT_EQ(recording.borderWidth, 1.5);
    const ShortcutFieldLook clashing = shortcutFieldLook({.shortcut = keys, .clashes = true}, accent);
    EXPECT_EQ(clashing.fill, Surface::control());
    EXPECT_EQ(clashing.border, Ink::danger().opacity(0.7));
    EXPECT_EQ(clashing.borderWidth, 1.5);
    // showsRecording changes the label alone; without real recording the capsule keeps its plain
    // fill and thin border.
    const ShortcutFieldLook plain = shortcutFieldLook({.shortcut = keys, .showsRecording = true}, accent);
    EXPECT_EQ(plain.fill, Surface::control());
    EXPECT_EQ(plain.border, Surface::controlStroke());
    EXPECT_EQ(plain.borderWidth, 1);
}

TEST(ShortcutFieldLook, ClearButtonOnlyWithAShortcutNotRecordingAndHovered)
{
    const Accent accent;
    const Shortcut keys{40, Mods::command};
    struct Case {
        ShortcutFieldState state;
        bool shows;
        bool offers;
    };
    // Offering the clear button needs a shortcut and no recording, while showing it also needs the
    // pointer over the field. The last row confirms that showsRecording does not count as
    // recording here.
    const Case cases[] = {
        {{.shortcut = keys, .hover = true}, true, true},
        {{.shortcut = keys}, false, true},
        {{.shortcut = keys, .recording = true, .hover = true}, false, false},
        {{.hover = true}, false, false},
        {{.shortcut = keys, .hover = true, .showsRecording = true}, true, true},
    };
    for (const auto& [state, shows, offers] : cases) {
        const ShortcutFieldLook look = shortcutFieldLook(state, accent);
        EXPECT_EQ(look.showsClear, shows) << look.text << " hover " << state.hover;
        EXPECT_EQ(look.offersClear, offers) << look.text;
    }
    EXPECT_EQ(ShortcutField::clearLabel(), "Clear shortcut");
    EXPECT_EQ(ShortcutField::help(), "Click, then press the keys. Escape cancels, Delete clears.");
}

TEST(ShortcutFieldLook, AFocusRingShowsWhereTheKeysGoUnlessTheFieldRecords)
{
    const Accent accent;
    const Shortcut keys{40, Mods::command};
    struct Case {
        ShortcutFieldState state;
        bool ring;
    };
    const Case cases[] = {
        {{.focused = true}, true},
        {{.shortcut = keys, .clashes = true, .focused = true}, true},
        {{.showsRecording = true, .focused = true}, true},
        {{.recording = true, .focused = true}, false},
        {{.shortcut = keys}, false},
    };
    for (const auto& [state, ring] : cases) {
        const ShortcutFieldLook look = shortcutFieldLook(state, accent);
        EXPECT_EQ(look.focusRing, ring ? std::optional(accent.top.opacity(0.55)) : std::nullopt) << look.text;
        // The look is computed again from the same state without focus, so equal borders prove
        // that focus adds a ring and leaves the border alone.
        EXPECT_EQ(look.border,
                  shortcutFieldLook(
                      {.shortcut = state.shortcut, .clashes = state.clashes, .recording = state.recording}, accent)
                      .border)
            << "the focus leaves the capsule's own edge as it is: " << look.text;
    }
}

// Every text shown while recording is read whole: the field widens for the longest at the smallest size
// its label shrinks to, here 10 points a letter at full size.
TEST(ShortcutFieldLook, IsAsWideAsTheLongestTextItShowsWhileRecordingNeeds)
{
    // Stands in for text measurement: a fixed width per byte, which equals a letter because the
    // prompts are ASCII. It also checks the font on each call, so measuring with a lighter weight
    // than the one drawn fails.
    const auto lettersOf = [](double each) {
        return [each](const std::string& text, const FontToken& font) {
            EXPECT_EQ(font, Font::controlLabel.weighted(FontWeight::semibold)) << text;
            return each * double(text.size());
        };
    };
    // "Add Control, Option or Command": 30 letters, 300 points, 240 at 0.8, 260 with the padding.
    EXPECT_EQ(ShortcutField::width(lettersOf(10)), 260);
    // 30 * 4.51 * 0.8 + 20 is 128.24, which must become 129; the value is chosen just above the
    // minimum so that the minimum cannot hide the rounding.
    EXPECT_EQ(ShortcutField::width(lettersOf(4.51)), std::ceil(30 * 4.51 * 0.8 + 20)) << "rounded up";
    // The text would need just 30 * 0.8 + 20 = 44 points.
    EXPECT_EQ(ShortcutField::width(lettersOf(1)), 128) << "never below 128";
}

/// A window system that records what a field asks of it.
struct FieldHost : ShortcutRecorder::Host {
    // The flag is set even when listening is reported as failed, so a test can tell whether
    // stopListening was called afterwards.
    bool listen() override
    {
        listening = true;
        return canListen;
    }
    void stopListening() override { listening = false; }
    void beep() override { ++beeps; }
    void stateChanged() override { ++changes; }

    bool canListen = true;
    bool listening = false;
    int beeps = 0;
    int changes = 0;
};

/// A registrar that keeps the number of keys registered now.
struct CountingRegistrar : HotKeyRegistrar {
    void install(std::function<void(HotKeyID)>) override {}
    // Arguments are ignored and handles simply count up from 1, so each is distinct. Since remove
    // does not check its handle, removing twice would show up as a count that is too low.
    std::optional<HotKeyHandle> add(std::uint16_t, std::uint32_t, HotKeyID) override
    {
        ++registered;
        return ++last;
    }
    void remove(HotKeyHandle) override { --registered; }
    int registered = 0;
    HotKeyHandle last = 0;
};

/// One field of a window with its owner, and the program's hot keys.
struct FieldUnderTest {
    // The callback captures this, so a FieldUnderTest must stay where it was built; a copy or move
    // would leave the recorder reporting to the old object.
    explicit FieldUnderTest(HotKeys& hotKeys, bool allowAny = false)
        : allowAny(allowAny),
          recorder(host, hotKeys, [this](const std::optional<Shortcut>& value) { told.push_back(value); })
    {
    }

    void press(std::uint16_t keyCode, Mods modifiers = {}) { recorder.press(keyCode, modifiers, allowAny); }

    bool allowAny;
    FieldHost host;
    std::vector<std::optional<Shortcut>> told;
    // Declared last so that it is built after the host and list it refers to, and destroyed before
    // them. A recorder can be destroyed while still recording, and its host must exist then.
    ShortcutRecorder recorder;
};

// Sets up exactly one hot key, so the registrar's count reads 1 in normal use and 0 while a field
// has the hot keys suspended. The registrar comes before hotKeys because hotKeys is built from it.
struct HotKeysUnderTest {
    std::shared_ptr<CountingRegistrar> system = std::make_shared<CountingRegistrar>();
    HotKeys hotKeys{system};
    HotKeysUnderTest() { hotKeys.set({{"find", {40, Mods::command | Mods::option}}}, nullptr); }
};

TEST(ShortcutRecorder, KeysNeedingAModifierBeepAndKeepListeningWhileAShortcutIsToldAndStops)
{
    // The hot keys are declared before the fields here and in the tests below, so a field that is
    // still recording at the end can give them back before they are destroyed.
    HotKeysUnderTest keys;
    FieldUnderTest field(keys.hotKeys);
    field.recorder.start();
    EXPECT_TRUE(field.recorder.recording());
    EXPECT_TRUE(field.host.listening);
    EXPECT_EQ(keys.system->registered, 0) << "no hot key fires while a field listens";
    EXPECT_EQ(ShortcutRecorder::current(), &field.recorder);

    // Shift does not count as the needed modifier, so this press is refused with a beep and
    // recording goes on.
    field.press(0, Mods::shift);
    EXPECT_EQ(field.host.beeps, 1);
    EXPECT_TRUE(field.recorder.refused());
    EXPECT_TRUE(field.recorder.recording());
    // None of these three is a finished choice: the Control key by itself, a code that matches no
    // key, and a press without a code. They neither end the recording nor clear the refusal.
    field.press(59);
    field.press(1234);
    field.recorder.press(std::nullopt, Mods::command, false);
    EXPECT_TRUE(field.recorder.refused()) << "a refusal stays through waiting presses";
    EXPECT_TRUE(field.told.empty());

    field.press(0, Mods::command);
    EXPECT_EQ(field.told, (std::vector<std::optional<Shortcut>>{Shortcut{0, Mods::command}}));
    EXPECT_FALSE(field.recorder.recording());
    EXPECT_FALSE(field.host.listening);
    EXPECT_EQ(keys.system->registered, 1);
    EXPECT_EQ(ShortcutRecorder::current(), nullptr);
    field.press(1, Mods::command);
    EXPECT_EQ(field.told.size(), 1u) << "a field that stopped takes no keys";

    field.recorder.start();
    EXPECT_FALSE(field.recorder.refused()) << "a new start forgets the refusal";
}

TEST(ShortcutRecorder, EachKeyEndsRecordingAsItsMeaningSays)
{
    struct Case {
        std::uint16_t keyCode;
        Mods modifiers;
        bool allowAny;
        bool recording;
        std::vector<std::optional<Shortcut>> told;
        int beeps;
    };
    // An empty list means the owner heard nothing, while a single nullopt means it was told to
    // clear the shortcut. So plain Escape (53) stops silently, and both delete keys (51 and 117)
    // stop and clear. F5 (96) needs no modifier, Shift with Escape is taken just when any key is
    // allowed, and the Command key alone (55) keeps waiting.
    const Case cases[] = {
        {96, {}, false, false, {Shortcut{96, {}}}, 0},
        {53, Mods::shift, false, true, {}, 1},
        {53, Mods::shift, true, false, {Shortcut{53, Mods::shift}}, 0},
        {53, {}, false, false, {}, 0},
        {51, {}, false, false, {std::nullopt}, 0},
        {117, {}, false, false, {std::nullopt}, 0},
        {55, Mods::command, false, true, {}, 0},
        {0, {}, true, false, {Shortcut{0, {}}}, 0},
    };
    for (const auto& [keyCode, modifiers, allowAny, recording, told, beeps] : cases) {
        // Hot keys and field are made anew for each row, because some rows end still recording and
        // would otherwise disturb the next.
        HotKeysUnderTest keys;
        FieldUnderTest field(keys.hotKeys, allowAny);
        field.recorder.start();
        field.press(keyCode, modifiers);
        EXPECT_EQ(field.recorder.recording(), recording) << keyCode;
        EXPECT_EQ(field.told, told) << keyCode;
        EXPECT_EQ(field.host.beeps, beeps) << keyCode;
        // The hot key is back exactly when recording has ended, whichever way it ended.
        EXPECT_EQ(keys.system->registered, recording ? 0 : 1) << keyCode;
    }
}

TEST(ShortcutRecorder, ASecondFieldTakesOverAndTheHotKeysStayHeldUntilItStops)
{
    HotKeysUnderTest keys;
    FieldUnderTest first(keys.hotKeys);
    FieldUnderTest second(keys.hotKeys);
    first.recorder.start();
    second.recorder.start();
    // Starting the second field stops the first, yet the hot keys must not come back in between,
    // or the count below would be 1 while a field listens.
    EXPECT_FALSE(first.recorder.recording());
    EXPECT_FALSE(first.host.listening);
    EXPECT_TRUE(second.recorder.recording());
    EXPECT_EQ(keys.system->registered, 0);
    EXPECT_EQ(ShortcutRecorder::current(), &second.recorder);

    // Clicks: on the field itself it passes on to the field's own toggle; anywhere else it stops.
    second.recorder.click(true, true);
    EXPECT_TRUE(second.recorder.recording());
    second.recorder.click(true, false);
    EXPECT_FALSE(second.recorder.recording());
    EXPECT_EQ(keys.system->registered, 1);
    second.recorder.start();
    // The second flag matters just when the first is set: with (false, true) the recording stops
    // as well.
    second.recorder.click(false, true);
    EXPECT_FALSE(second.recorder.recording());

    // Going to the background stops and brings the hot keys back.
    second.recorder.toggle();
    EXPECT_EQ(keys.system->registered, 0);
    second.recorder.resigned();
    EXPECT_FALSE(second.recorder.recording());
    EXPECT_EQ(keys.system->registered, 1);
    // Being taken over, clicking elsewhere and going to the background all cancel, so neither
    // owner is told of a change.
    EXPECT_TRUE(first.told.empty());
    EXPECT_TRUE(second.told.empty());
}

TEST(ShortcutRecorder, AFieldThatGoesWhileRecordingLeavesNoneBehind)
{
    HotKeysUnderTest keys;
    FieldUnderTest other(keys.hotKeys);
    {
        // The inner scope destroys the recorder in mid-recording. Its destructor has to reset the
        // current recorder, which would otherwise dangle, and bring the hot key back.
        FieldUnderTest gone(keys.hotKeys);
        gone.recorder.start();
        EXPECT_EQ(keys.system->registered, 0);
    }
    EXPECT_EQ(ShortcutRecorder::current(), nullptr);
    EXPECT_EQ(keys.system->registered, 1);
    other.recorder.start();
    EXPECT_EQ(ShortcutRecorder::current(), &other.recorder);

    // An owner that lets the field go when it hears the new keys.
    auto owned = std::make_unique<FieldHost>();
    // Declared empty first because the callback below captures it by reference and resets it.
    std::unique_ptr<ShortcutRecorder> field;
    field = std::make_unique<ShortcutRecorder>(*owned, keys.hotKeys,
                                               [&](const std::optional<Shortcut>&) { field.reset(); });
    field->start();
    // The callback destroys the recorder while press is still running. Recording therefore has to
    // be stopped before the owner is told, and press may touch no member afterwards; the checks
    // below find all the cleanup done.
    field->press(40, Mods::command, false);
    EXPECT_FALSE(field);
    EXPECT_EQ(ShortcutRecorder::current(), nullptr);
    EXPECT_EQ(keys.system->registered, 1);
    EXPECT_FALSE(owned->listening);
}

TEST(ShortcutRecorder, WithoutItsKeyPressesAFieldStillRecordsAndTheClearButtonOnlyClears)
{
    HotKeysUnderTest keys;
    FieldUnderTest field(keys.hotKeys);
    field.host.canListen = false;
    field.recorder.start();
    EXPECT_TRUE(field.recorder.recording());
    // Clearing by the button tells the owner nullopt but leaves recording on, unlike the Delete
    // key, which does both.
    field.recorder.clear();
    EXPECT_EQ(field.told, (std::vector<std::optional<Shortcut>>{std::nullopt}));
    EXPECT_TRUE(field.recorder.recording());
    field.recorder.toggle();
    EXPECT_FALSE(field.recorder.recording());
    // The host refused to listen, but stopping still calls stopListening, so a partly started
    // listener is not left behind.
    EXPECT_FALSE(field.host.listening) << "what listening started is ended all the same";
    EXPECT_EQ(keys.system->registered, 1);
}

} // namespace
} // namespace tessary::ui
