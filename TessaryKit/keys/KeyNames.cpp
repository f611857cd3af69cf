/*
 * Turns a virtual key code and its modifiers into text for the screen or for speech. A key's name
 * comes from the first source that has one: the special table, the function-key list, the
 * character the caller passes, the US table, and last the bare number. Both display and spoken
 * build on that name and put the modifiers in front of it, as symbols or as words.
 */
#include "TessaryKit/keys/KeyNames.h"

#include "TessaryKit/text/Copy.h"
#include "platform/text/Unicode.h"

#include <array>
#include <iterator>
#include <span>

namespace tessary {

namespace {

// F1 to F20, in order.
constexpr std::array<std::uint16_t, 20> functionKeys = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                                        103, 111, 105, 107, 113, 106, 64, 79,  80,  90};

struct KeyName {
    std::uint16_t code;
    std::string_view name;
};

// Keys named by a symbol or a word rather than by a character; the function keys follow from their list.
constexpr KeyName specialNames[] = {
    {.code = 123, .name = "\u2190"}, {.code = 124, .name = "\u2192"}, {.code = 125, .name = "\u2193"},
    {.code = 126, .name = "\u2191"}, {.code = 36, .name = "\u21A9"},  {.code = 76, .name = "\u2324"},
    {.code = 48, .name = "\u21E5"},  {.code = 49, .name = "Space"},   {.code = 51, .name = "\u232B"},
    {.code = 117, .name = "\u2326"}, {.code = 53, .name = "\u238B"},  {.code = 115, .name = "\u2196"},
    {.code = 119, .name = "\u2198"}, {.code = 116, .name = "\u21DE"}, {.code = 121, .name = "\u21DF"},
};

// The US layout's characters of the ANSI keys, for when no layout gives one.
constexpr KeyName fallbackNames[] = {
    {0, "A"},   {11, "B"}, {8, "C"},  {2, "D"},  {14, "E"}, {3, "F"},  {5, "G"},  {4, "H"},  {34, "I"}, {38, "J"},
    {40, "K"},  {37, "L"}, {46, "M"}, {45, "N"}, {31, "O"}, {35, "P"}, {12, "Q"}, {15, "R"}, {1, "S"},  {17, "T"},
    {32, "U"},  {9, "V"},  {13, "W"}, {7, "X"},  {16, "Y"}, {6, "Z"},  {29, "0"}, {18, "1"}, {19, "2"}, {20, "3"},
    {21, "4"},  {23, "5"}, {22, "6"}, {26, "7"}, {28, "8"}, {25, "9"}, {27, "-"}, {24, "="}, {33, "["}, {30, "]"},
    {42, "\\"}, {41, ";"}, {39, "'"}, {43, ","}, {47, "."}, {44, "/"}, {50, "`"},
};
// Catches a row lost or doubled in an edit: 26 letters, 10 digits and 11 punctuation keys.
static_assert(std::size(fallbackNames) == 47);

// Returns the first match of a linear scan, so a code listed twice would take its earlier name.
// The view points into a string literal and stays valid for the whole run.
std::optional<std::string_view> nameIn(std::span<const KeyName> table, std::uint16_t code)
{
    for (const auto& key : table)
        if (key.code == code)
            return key.name;
    return std::nullopt;
}

// Holds a pointer to the text, not the text itself, so the word is fetched when spoken runs.
struct ModifierWord {
    Shortcut::Modifiers member;
    const Copy::KitText<>* word;
};

// In the order the symbols are written; each modifier's kit text bears its name.
constexpr ModifierWord modifierWords[] = {
#define KEY_MODIFIER(name, raw, carbon, event, symbol) {Shortcut::Modifiers::name, &Copy::Keys::name},
#include "TessaryKit/keys/KeyModifier.def"
#undef KEY_MODIFIER
};

} // namespace

std::optional<std::string> KeyNames::functionKeyName(std::uint16_t keyCode)
{
    // The position gives the number: code 96 sits at index 4, so it is "F5".
    for (std::size_t i = 0; i < functionKeys.size(); ++i)
        if (functionKeys[i] == keyCode)
            return "F" + std::to_string(i + 1);
    return std::nullopt;
}

// The range must not grow upwards: 64, the next code, is F17.
bool KeyNames::isModifierKey(std::uint16_t keyCode) { return keyCode >= 54 && keyCode <= 63; }

std::string KeyNames::keyName(std::optional<std::string_view> character, std::uint16_t keyCode)
{
    // Special names come before the character, or Return and Space would appear as the raw
    // characters they type.
    if (const auto special = nameIn(specialNames, keyCode))
        return std::string(*special);
    if (auto function = functionKeyName(keyCode))
        return *function;
    if (character)
        return platform::unicode::uppercased(*character);
    // Without a character, code 40 gives "K", while code 200 is in no table and ends as "#200".
    if (const auto fallback = nameIn(fallbackNames, keyCode))
        return std::string(*fallback);
    return "#" + std::to_string(keyCode);
}

std::string KeyNames::display(std::optional<std::string_view> character, std::uint16_t keyCode,
                              Shortcut::Modifiers modifiers)
{
    return modifiers.symbols() + keyName(character, keyCode);
}

std::string KeyNames::display(std::uint16_t keyCode, Shortcut::Modifiers modifiers)
{
    // Passing no character skips the layout step, so a letter key gets its US name whatever the
    // layout.
    return display(std::nullopt, keyCode, modifiers);
}

std::string KeyNames::spoken(std::optional<std::string_view> character, std::uint16_t keyCode,
                             Shortcut::Modifiers modifiers)
{
    std::string text;
    // Each word brings its own "-", so the key's name can follow directly, and without modifiers
    // it stands alone.
    for (const auto& modifier : modifierWords)
        if (modifiers.contains(modifier.member))
            text.append((*modifier.word)()).append("-");
    return text.append(Copy::keyName(keyCode).value_or(keyName(character, keyCode)));
}

std::string KeyNames::spoken(std::uint16_t keyCode, Shortcut::Modifiers modifiers)
{
    return spoken(std::nullopt, keyCode, modifiers);
}

} // namespace tessary
