/*
 * Converts modifier sets to and from Carbon masks, reads them from event flags, writes shortcuts
 * as symbols or JSON, and decides what a key press means during recording. The Carbon, event and
 * symbol conversions walk one table generated from KeyModifier.def, so a modifier added there
 * reaches them all, while JSON carries the raw bits unchanged. Both recording and isValid accept a
 * shortcut that has a command modifier or a function key.
 */
#include "TessaryKit/keys/Shortcut.h"

#include "TessaryKit/keys/KeyNames.h"
#include "platform/base/Hashing.h"
#include "platform/json/JSON.h"

namespace tessary {

namespace {

using Modifiers = Shortcut::Modifiers;

struct ModifierRow {
    Modifiers member;
    std::uint32_t carbon;
    std::uint64_t event;
    std::string_view symbol;
};

// The row order is also the order in which symbols() writes.
constexpr ModifierRow modifierRows[] = {
#define KEY_MODIFIER(name, raw, carbon, event, symbol) {Modifiers::name, carbon, event, symbol},
#include "TessaryKit/keys/KeyModifier.def"
#undef KEY_MODIFIER
};

constexpr std::uint16_t deleteKey = 51;
constexpr std::uint16_t forwardDeleteKey = 117;
constexpr std::uint16_t escapeKey = 53;
constexpr std::uint16_t noKey = 65535;

// The modifiers that make a shortcut on their own; Shift only changes one.
constexpr Modifiers commandKeys = Modifiers::control | Modifiers::option | Modifiers::command;

} // namespace

Modifiers Modifiers::fromCarbon(std::int64_t mask)
{
    // One shared bit is enough to add a member; mask bits that match no row are dropped.
    Modifiers result;
    for (const auto& row : modifierRows)
        if ((static_cast<std::uint64_t>(mask) & row.carbon) != 0)
            result = result | row.member;
    return result;
}

Modifiers Modifiers::fromEventFlags(std::uint64_t flags)
{
    Modifiers result;
    for (const auto& row : modifierRows)
        if ((flags & row.event) != 0)
            result = result | row.member;
    return result;
}

// Raw bits without a row add nothing to the mask, so they do not survive a round trip through
// Carbon.
std::uint32_t Modifiers::carbonFlags() const
{
    std::uint32_t mask = 0;
    for (const auto& row : modifierRows)
        if (contains(row.member))
            mask |= row.carbon;
    return mask;
}

std::string Modifiers::symbols() const
{
    std::string text;
    for (const auto& row : modifierRows)
        if (contains(row.member))
            text.append(row.symbol);
    return text;
}

std::optional<Shortcut> Shortcut::fromCarbon(std::int64_t keyCode, std::int64_t carbonModifiers)
{
    // Tested before the narrowing cast, which would turn 65536 into 0, the code of the A key.
    if (keyCode < 0 || keyCode >= noKey)
        return std::nullopt;
    return Shortcut{static_cast<std::uint16_t>(keyCode), Modifiers::fromCarbon(carbonModifiers)};
}

Shortcut::Recording Shortcut::recording(std::uint16_t keyCode, Modifiers modifiers, bool allowsPlain)
{
    // Must come first: with Command down, the press of the Command key itself would otherwise pass
    // the modifier test below and be set as a shortcut.
    if (KeyNames::isModifierKey(keyCode))
        return Recording::waiting();
    // Applies without modifiers only: Command-Delete goes on and is set, while Shift-Delete ends
    // as needsModifier unless allowsPlain is true.
    if (modifiers.isEmpty() && (keyCode == deleteKey || keyCode == forwardDeleteKey))
        return Recording::clear();
    if (modifiers.isEmpty() && keyCode == escapeKey)
        return Recording::cancel();
    if (modifiers.intersects(commandKeys) || KeyNames::functionKeyName(keyCode) || allowsPlain)
        return Recording::set({keyCode, modifiers});
    return Recording::needsModifier();
}

// Knows no allowsPlain, so a plain letter that recording accepted through it does not count as
// valid here.
bool Shortcut::isValid(std::uint16_t keyCode, Modifiers modifiers)
{
    return modifiers.intersects(commandKeys) || KeyNames::functionKeyName(keyCode).has_value();
}

void to_json(platform::JSON& json, Modifiers modifiers) { json = modifiers.rawValue(); }

void from_json(const platform::JSON& json, Modifiers& modifiers)
{
    modifiers = Modifiers(platform::json::decode<std::int64_t>(json));
}

void to_json(platform::JSON& json, const Shortcut& shortcut)
{
    json = platform::JSON::object();
    platform::json::put(json, "keyCode", shortcut.keyCode);
    platform::json::put(json, "modifiers", shortcut.modifiers);
}

void from_json(const platform::JSON& json, Shortcut& shortcut)
{
    shortcut.keyCode = platform::json::field<std::uint16_t>(json, "keyCode");
    shortcut.modifiers = platform::json::field<Modifiers>(json, "modifiers");
}

} // namespace tessary

// Mixes the same two fields that equality compares, raw modifier bits included, because unordered
// containers need equal shortcuts to hash alike.
std::size_t std::hash<tessary::Shortcut>::operator()(const tessary::Shortcut& shortcut) const noexcept
{
    std::size_t seed = 0;
    platform::hashCombine(seed, shortcut.keyCode);
    platform::hashCombine(seed, shortcut.modifiers.rawValue());
    return seed;
}
