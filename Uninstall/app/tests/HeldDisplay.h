#pragma once

namespace apptests {

/// Keeps a connection of this process to the X server of DISPLAY until the process ends, opened on the
/// first call that reaches the server. An X server that is let reset, as the virtual display of a test
/// run is, resets whenever its last client leaves and drops a client still connecting then: a program
/// that starts while the test's short xdotool runs come and go would end at once, its display
/// unreachable. Held, the server has a client all along and never resets.
void holdDisplay();

/// Lets go of every key the display holds down, on the held connection. A key that xdotool sends with
/// `--window` to a window that closes on it, as Control-Q, is pressed and never released: the display
/// goes on repeating it, Control-Q after Control-Q, to whatever window has the keyboard next.
void releaseKeys();

} // namespace apptests
