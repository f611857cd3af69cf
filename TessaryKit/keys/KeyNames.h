#pragma once

// The names of keys and shortcuts: symbols for the screen ("⇧⌘K") and words for VoiceOver
// ("Shift-Command-K"). Keys are the Mac's virtual key codes.

#include "TessaryKit/keys/Shortcut.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessary::KeyNames {

/// A key's name: the special name of a key that has one (arrows, Return, Enter, Tab, Space, Delete,
/// Forward Delete, Escape, Home, End, Page Up, Page Down, F1 to F20); else the character the keyboard
/// layout gives for it, in upper case; else the US layout's character; else "#" and the key code.
std::string keyName(std::optional<std::string_view> character, std::uint16_t keyCode);

/// The modifiers' symbols followed by the key's name: "⇧⌘K".
std::string display(std::optional<std::string_view> character, std::uint16_t keyCode, Shortcut::Modifiers modifiers);
std::string display(std::uint16_t keyCode, Shortcut::Modifiers modifiers);

/// The modifiers' names and the key's spoken name joined by "-": "Shift-Command-Return", "Control-F5".
std::string spoken(std::optional<std::string_view> character, std::uint16_t keyCode, Shortcut::Modifiers modifiers);
std::string spoken(std::uint16_t keyCode, Shortcut::Modifiers modifiers);

/// "F1" to "F20" for a function key; nothing for any other key.
std::optional<std::string> functionKeyName(std::uint16_t keyCode);

/// The modifier keys themselves: Command, Shift, Caps Lock, Option, Control, their right-hand twins
/// and Function (54 to 63).
bool isModifierKey(std::uint16_t keyCode);

} // namespace tessary::KeyNames
