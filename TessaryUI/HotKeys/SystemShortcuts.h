#pragma once

// The shortcuts the Mac keeps for itself: its symbolic hot keys (Mission Control, Spotlight, screen
// shots...), as the user's preferences enable them.

#include "TessaryKit/keys/Shortcut.h"
#include "platform/plist/Plist.h"

#include <string>
#include <unordered_set>

namespace tessary::ui::SystemShortcuts {

/// The shortcuts that enabled symbolic hot keys use, read from the user's
/// "~/Library/Preferences/com.apple.symbolichotkeys.plist"; empty when it cannot be read.
std::unordered_set<Shortcut> reserved();

/// The same from the preferences file at `path`.
std::unordered_set<Shortcut> reservedIn(const std::string& path);

/// The symbolic hot keys of a preferences file as the system lists them: one dictionary each, with
/// "kHISymbolicHotKeyEnabled", "kHISymbolicHotKeyCode" and "kHISymbolicHotKeyModifiers" (a Carbon
/// modifier mask) as the file gives them; nothing when the file is not a property list of them.
std::optional<platform::PlistArray> symbolicHotKeys(const std::string& path);

/// The shortcuts of the listed hot keys that are enabled (a Boolean true) and have an integer key code and
/// modifier mask; a key code above 65534 makes none. Empty when the list holds anything but dictionaries.
std::unordered_set<Shortcut> reserved(const platform::PlistArray& hotKeys);

} // namespace tessary::ui::SystemShortcuts
