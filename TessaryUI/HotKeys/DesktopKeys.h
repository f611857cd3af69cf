#pragma once

// Mac keys on a Linux desktop: key codes stay the Mac's everywhere in the kit, and only where a key
// meets the desktop is it found by its evdev code or its X modifier bit (KeyCode.def,
// DesktopModifier.def).

#include "TessaryKit/keys/Shortcut.h"

#include <cstdint>
#include <optional>

namespace tessary::ui::DesktopKeys {

/// The evdev code of a Mac key; nothing for a key the table does not hold.
std::optional<std::uint16_t> evdevCode(std::uint16_t macKeyCode);
/// The Mac key at an evdev code; nothing for a key the table does not hold.
std::optional<std::uint16_t> macKeyCode(std::uint16_t evdevCode);

/// The X server's number of a Mac key, evdev + 8; nothing for a key the table does not hold.
std::optional<std::uint8_t> xKeyCode(std::uint16_t macKeyCode);
/// The Mac key of an X key number; nothing for one the table does not hold.
std::optional<std::uint16_t> macKeyCodeOfX(std::uint32_t xKeyCode);

/// The X modifier mask of the modifiers.
std::uint16_t xModifiers(Shortcut::Modifiers modifiers);
/// The modifiers of an X key event's state; Caps Lock, Num Lock, the other bits and the layout group
/// are left out.
Shortcut::Modifiers fromXModifiers(std::uint32_t state);
/// Caps Lock and Num Lock, which hot keys must not depend on.
inline constexpr std::uint16_t xLockMask = 0x2;
inline constexpr std::uint16_t xNumLockMask = 0x10;

} // namespace tessary::ui::DesktopKeys
