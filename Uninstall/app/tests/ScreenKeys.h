#pragma once

#include <chrono>
#include <string>

/// A person's keyboard on the X display $DISPLAY names, typing through XTEST into whatever window has
/// the keyboard focus. Its X headers stay in its source, their macros (None, Bool, KeyPress...) away
/// from Qt's.
namespace screen_keys {

/// Waits until a window titled `title` has the keyboard focus, then presses Control and `key` (a
/// lower-case letter) and lets go of both. False when the display cannot be opened or no such window
/// took the focus within `limit`.
bool typeControlKeyInto(const std::string& title, char key, std::chrono::milliseconds limit);

} // namespace screen_keys
