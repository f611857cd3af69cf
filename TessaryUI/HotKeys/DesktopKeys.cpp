/*
 * Translates keys and modifiers between the Mac's codes and those of evdev and X, using two
 * constant tables built from the .def files. Both directions scan the same rows, so one edit to a
 * table changes both. The X key functions go through the evdev lookups and only add or take off
 * the fixed offset.
 */
#include "TessaryUI/HotKeys/DesktopKeys.h"

namespace tessary::ui {

namespace {

struct KeyRow {
    std::uint16_t mac;
    std::uint16_t evdev;
};

// Lookups scan from the top, so if two rows shared a code the earlier one would answer.
constexpr KeyRow keyRows[] = {
#define KEY_CODE(name, macCode, evdevCode, qtKey) {.mac = macCode, .evdev = evdevCode},
#include "TessaryUI/HotKeys/KeyCode.def"
#undef KEY_CODE
};

struct ModifierRow {
    Shortcut::Modifiers member;
    std::uint16_t xMask;
};

constexpr ModifierRow modifierRows[] = {
#define DESKTOP_MODIFIER(member, qtModifier, xMask) {Shortcut::Modifiers::member, xMask},
#include "TessaryUI/HotKeys/DesktopModifier.def"
#undef DESKTOP_MODIFIER
};

// The X server numbers keys from 8, and one byte holds its number.
constexpr std::uint16_t xOffset = 8;
constexpr std::uint32_t xLastKey = 255;

} // namespace

std::optional<std::uint16_t> DesktopKeys::evdevCode(std::uint16_t macKeyCode)
{
    for (const auto& row : keyRows)
        if (row.mac == macKeyCode)
            return row.evdev;
    return std::nullopt;
}

std::optional<std::uint16_t> DesktopKeys::macKeyCode(std::uint16_t evdevCode)
{
    for (const auto& row : keyRows)
        if (row.evdev == evdevCode)
            return row.mac;
    return std::nullopt;
}

std::optional<std::uint8_t> DesktopKeys::xKeyCode(std::uint16_t macKeyCode)
{
    const auto evdev = evdevCode(macKeyCode);
    // Summed in 32 bits before narrowing: evdev 247 gives 255, the last that fits, while 248 gives
    // nothing instead of wrapping to 0.
    if (!evdev || std::uint32_t(*evdev) + xOffset > xLastKey)
        return std::nullopt;
    return static_cast<std::uint8_t>(*evdev + xOffset);
}

std::optional<std::uint16_t> DesktopKeys::macKeyCodeOfX(std::uint32_t xKeyCode)
{
    // The lower bound keeps the subtraction below from going negative: 9 looks up evdev 1, 7 gives
    // nothing.
    if (xKeyCode < xOffset || xKeyCode > xLastKey)
        return std::nullopt;
    return macKeyCode(static_cast<std::uint16_t>(xKeyCode - xOffset));
}

std::uint16_t DesktopKeys::xModifiers(Shortcut::Modifiers modifiers)
{
    std::uint16_t mask = 0;
    for (const auto& row : modifierRows)
        if (modifiers.contains(row.member))
            mask |= row.xMask;
    return mask;
}

Shortcut::Modifiers DesktopKeys::fromXModifiers(std::uint32_t state)
{
    Shortcut::Modifiers modifiers;
    for (const auto& row : modifierRows)
        if ((state & row.xMask) != 0)
            modifiers = modifiers | row.member;
    return modifiers;
}

} // namespace tessary::ui
