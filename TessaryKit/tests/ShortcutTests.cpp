/*
 * Checks how a key press becomes a shortcut, how a shortcut is converted, stored and shown, and
 * how clashes are found. Key codes and modifiers enter through Shortcut::recording, the Carbon and
 * event flag converters or JSON, and KeyNames turns them into symbols or words. ShortcutConflicts
 * compares a map of shortcuts with each other and with a reserved set. The tests share only the
 * constants below, so each can run alone.
 */
#include "TessaryKit/keys/KeyNames.h"
#include "TessaryKit/keys/Shortcut.h"
#include "TessaryKit/keys/ShortcutConflicts.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

using tessary::Shortcut;
using Modifiers = Shortcut::Modifiers;
using Recording = Shortcut::Recording;
namespace KeyNames = tessary::KeyNames;

namespace {

constexpr Modifiers control = Modifiers::control;
constexpr Modifiers option = Modifiers::option;
constexpr Modifiers shift = Modifiers::shift;
constexpr Modifiers command = Modifiers::command;
constexpr Modifiers none{};

constexpr std::uint16_t keyK = 40;
constexpr std::uint16_t keyF5 = 96;
constexpr std::uint16_t keyReturn = 36;

} // namespace

TEST(Shortcut, RecordsAKeyPressAsADecision)
{
    struct Case {
        std::uint16_t key;
        Modifiers modifiers;
        bool allowsPlain;
        Recording expected;
    };
    // Keys 53, 51 and 117 act as commands when pressed alone: 53 cancels, 51 and 117 clear, while
    // 51 with command is recorded. Shift is not enough by itself, so 53 or K with shift needs
    // another modifier unless plain keys are allowed. Keys 56 and 63 are modifiers themselves and
    // leave the recording waiting, even with others held.
    const Case cases[] = {
        {53, none, false, Recording::cancel()},
        {53, shift, false, Recording::needsModifier()},
        {53, shift, true, Recording::set({53, shift})},
        {51, none, false, Recording::clear()},
        {117, none, false, Recording::clear()},
        {51, command, false, Recording::set({51, command})},
        {56, none, false, Recording::waiting()},
        {56, command, false, Recording::waiting()},
        {63, control | option, true, Recording::waiting()},
        {keyF5, none, false, Recording::set({keyF5, none})},
        {keyF5, shift, false, Recording::set({keyF5, shift})},
        {keyK, none, false, Recording::needsModifier()},
        {keyK, shift, false, Recording::needsModifier()},
        {keyK, none, true, Recording::set({keyK, none})},
        {keyK, option, false, Recording::set({keyK, option})},
        {keyK, shift | control, false, Recording::set({keyK, shift | control})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shortcut::recording(c.key, c.modifiers, c.allowsPlain), c.expected)
            << "key " << c.key << " modifiers " << c.modifiers.rawValue() << " plain " << c.allowsPlain;

    EXPECT_TRUE(Shortcut::isValid(keyK, command));
    EXPECT_TRUE(Shortcut::isValid(keyF5, none));
    EXPECT_FALSE(Shortcut::isValid(keyK, shift));
    // Bit 16 belongs to no modifier, so a raw value that is merely non-zero does not make K valid.
    EXPECT_FALSE(Shortcut::isValid(keyK, Modifiers(16)));
}

TEST(Shortcut, ConvertsModifiersBetweenTheMacsFormats)
{
    EXPECT_EQ(Modifiers::fromCarbon(0x1100), control | command);
    EXPECT_EQ((control | option | shift | command).carbonFlags(), 0x1B00u);
    // The extra bits 0x400 and 0x1 are dropped, so only the four modifiers remain.
    EXPECT_EQ(Modifiers::fromCarbon(0x1B00 | 0x400 | 0x1), control | option | shift | command);
    // Caps Lock (0x10000), Function (0x800000) and the numeric pad (0x200000) are no modifiers of a shortcut.
    EXPECT_EQ(Modifiers::fromEventFlags(0x100000 | 0x20000 | 0x10000 | 0x800000 | 0x200000), command | shift);
    EXPECT_EQ(Modifiers::fromEventFlags(0x40000 | 0x80000), control | option);
    // Symbols come in a fixed order, control, option, shift, command, however the set was put
    // together.
    EXPECT_EQ((command | shift | control | option).symbols(), "\u2303\u2325\u21E7\u2318");
    EXPECT_EQ(none.symbols(), "");

    // A key code of 65535 or -1 gives no shortcut here, while 65534 is still taken. The limit is
    // this converter's own: 65535 does decode from JSON.
    EXPECT_EQ(Shortcut::fromCarbon(65535, 0x100), std::nullopt);
    EXPECT_EQ(Shortcut::fromCarbon(-1, 0x100), std::nullopt);
    EXPECT_EQ(Shortcut::fromCarbon(65534, 0x1100), (Shortcut{65534, control | command}));
}

TEST(Shortcut, IsStoredAsItsKeyCodeAndRawModifiers)
{
    const Shortcut controlCommandK{keyK, control | command};
    // The 9 is the two bits 8 + 1 of control and command. The text is compared whole, so field
    // names and their order belong to the stored format; decoding takes either order.
    EXPECT_EQ(platform::encodeJSON(controlCommandK), R"({"keyCode":40,"modifiers":9})");
    EXPECT_EQ(platform::decodeJSON<Shortcut>(R"({"modifiers":9,"keyCode":40})"), controlCommandK);
    // Equal shortcuts must hash alike, or the unordered_set of reserved shortcuts would miss them.
    EXPECT_EQ(std::hash<Shortcut>{}(controlCommandK), std::hash<Shortcut>{}(Shortcut{keyK, control | command}));

    // Bits no modifier has are kept as they were stored, and shown as nothing.
    const auto unknown = platform::decodeJSON<Shortcut>(R"({"keyCode":40,"modifiers":16})");
    EXPECT_EQ(unknown.modifiers.rawValue(), 16);
    EXPECT_EQ(unknown.modifiers.symbols(), "");
    // Equality compares the raw bits, so an unknown bit counts although it has no symbol.
    EXPECT_NE(unknown, (Shortcut{keyK, none}));
    EXPECT_EQ(platform::encodeJSON(unknown), R"({"keyCode":40,"modifiers":16})");
}

TEST(Shortcut, RefusesStoredShortcutsItCannotHold)
{
    using Kind = platform::DecodingError::Kind;
    // Numbers outside 16 bits or with a fraction are corrupted data, while a string or an array is
    // a type mismatch. Field names are case-sensitive, so KeyCode leaves keyCode missing, and a
    // null value is told apart from a missing field.
    const std::pair<const char*, Kind> cases[] = {
        {R"({"keyCode":65536,"modifiers":0})", Kind::dataCorrupted},
        {R"({"keyCode":-1,"modifiers":0})", Kind::dataCorrupted},
        {R"({"keyCode":40.5,"modifiers":0})", Kind::dataCorrupted},
        {R"({"keyCode":"40","modifiers":0})", Kind::typeMismatch},
        {R"({"keyCode":40,"modifiers":"9"})", Kind::typeMismatch},
        {R"({"keyCode":40})", Kind::keyNotFound},
        {R"({"KeyCode":40,"modifiers":9})", Kind::keyNotFound},
        {R"({"keyCode":null,"modifiers":9})", Kind::valueNotFound},
        {R"([40,9])", Kind::typeMismatch},
    };
    for (const auto& [text, kind] : cases) {
        try {
            platform::decodeJSON<Shortcut>(text);
            ADD_FAILURE() << text << " was decoded";
        } catch (const platform::DecodingError& error) {
            EXPECT_EQ(error.kind(), kind) << text;
        }
    }
    EXPECT_EQ(platform::decodeJSON<Shortcut>(R"({"keyCode":65535,"modifiers":0})").keyCode, 65535);
}

TEST(KeyNames, ShowsShortcutsAsSymbols)
{
    struct Case {
        std::optional<std::string_view> character;
        std::uint16_t key;
        Modifiers modifiers;
        const char* expected;
    };
    const Case cases[] = {
        {"k", keyK, shift | command, "\u21E7\u2318K"},
        {std::nullopt, keyK, shift | command, "\u21E7\u2318K"},
        {std::nullopt, 110, none, "#110"},
        {" ", 49, none, "Space"},
        {"x", keyF5, control, "\u2303F5"},
        {std::nullopt, 90, none, "F20"},
        {"\u00E9", 19, option, "\u2325\u00C9"},
        {"", keyK, command, "\u2318"},
        {std::nullopt, 42, none, "\\"},
        {std::nullopt, keyReturn, command, "\u2318\u21A9"},
        {std::nullopt, 53, none, "\u238B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyNames::display(c.character, c.key, c.modifiers), c.expected) << "key " << c.key;
    EXPECT_EQ(KeyNames::display(110, none), "#110");

    EXPECT_EQ(KeyNames::functionKeyName(122), "F1");
    EXPECT_EQ(KeyNames::functionKeyName(64), "F17");
    EXPECT_EQ(KeyNames::functionKeyName(keyK), std::nullopt);
    // 54 and 63 are modifier keys and their neighbours 53 and 64 are not, which pins both ends of
    // the range.
    EXPECT_TRUE(KeyNames::isModifierKey(54));
    EXPECT_TRUE(KeyNames::isModifierKey(63));
    EXPECT_FALSE(KeyNames::isModifierKey(53));
    EXPECT_FALSE(KeyNames::isModifierKey(64));
}

TEST(KeyNames, SpeaksShortcutsInWords)
{
    EXPECT_EQ(KeyNames::spoken(keyReturn, shift | command), "Shift-Command-Return");
    EXPECT_EQ(KeyNames::spoken(keyF5, control), "Control-F5");
    EXPECT_EQ(KeyNames::spoken("k", keyK, command | option | control | shift), "Control-Option-Shift-Command-K");
    EXPECT_EQ(KeyNames::spoken(123, option), "Option-Left Arrow");
    EXPECT_EQ(KeyNames::spoken(" ", 49, none), "Space");
    // An unknown modifier bit is left unspoken, and a key without a name is spoken by its number.
    EXPECT_EQ(KeyNames::spoken(110, Modifiers(16)), "#110");
}

TEST(ShortcutConflicts, TellsClashesWithOthersBeforeTheSystems)
{
    using Conflict = tessary::ShortcutConflict<std::string>;
    const Shortcut commandK{keyK, command};
    const Shortcut reservedOnly{49, command};
    const Shortcut free{keyK, control | option};
    const std::map<std::string, Shortcut> bindings{
        {"a", commandK},
        {"b", commandK},
        {"spotlight", reservedOnly},
        {"mine", free},
    };
    const std::unordered_set<Shortcut> reserved{reservedOnly, commandK};
    const auto conflicts = tessary::ShortcutConflicts::find(bindings, reserved);
    // A clash between bindings wins over one with the system, so a and b name each other although
    // commandK is reserved too. A binding without a clash, such as mine, gets no entry.
    const std::map<std::string, Conflict> expected{
        {"a", Conflict::sameAs({"b"})},
        {"b", Conflict::sameAs({"a"})},
        {"spotlight", Conflict::system()},
    };
    EXPECT_EQ(conflicts, expected);

    // The entries are written out of order, but names lists the other bindings in ascending order
    // and leaves out the binding itself: 2 gets {1, 3}. Key 4 clashes with nothing, which leaves
    // three entries.
    const std::map<int, Shortcut> three{{3, commandK}, {1, commandK}, {2, commandK}, {4, free}};
    const auto numbered = tessary::ShortcutConflicts::find(three, {});
    ASSERT_EQ(numbered.size(), 3u);
    EXPECT_EQ(numbered.at(1).names, (std::vector{2, 3}));
    EXPECT_EQ(numbered.at(2).names, (std::vector{1, 3}));
    EXPECT_EQ(numbered.at(3).names, (std::vector{1, 2}));
    EXPECT_EQ(numbered.at(3).kind, tessary::ShortcutConflict<int>::Kind::sameAs);
}
