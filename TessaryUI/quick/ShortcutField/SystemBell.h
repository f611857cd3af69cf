#pragma once

#include <functional>

/// The beep of a refused key: the X server's bell.
namespace tessary::ui::quick::SystemBell {

/// Hears every ring before it sounds, so that a host or a test can tell there was one.
std::function<void()>& listener();

/// Rings the bell of the application's X server; without one, only the listener hears it.
void ring();

} // namespace tessary::ui::quick::SystemBell
