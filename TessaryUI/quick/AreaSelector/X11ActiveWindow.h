#pragma once

#include "TessaryUI/AreaSelector/AreaSelector.h"

#include <cstdint>
#include <optional>

namespace tessary::ui::quick::X11ActiveWindow {

/// The window the window manager has active (the root window's `_NET_ACTIVE_WINDOW`, EWMH), its program
/// told by the process id its window carries (`_NET_WM_PID`); nothing without an X server, without a
/// window manager that names it, or while no window is active.
std::optional<FrontProgram> front();

/// Asks the window manager to activate the window, raised and with the keys (a `_NET_ACTIVE_WINDOW`
/// message to the root window); without an X server, nothing.
void activate(std::uint64_t window);

/// Gives the keys to a window of this program that no window manager manages (one that bypasses it),
/// whatever window had them and however long ago this program last heard from the X server; without an
/// X server, nothing.
void takeKeys(std::uint64_t window);

/// Whether the screen shows what lies below a window's see-through parts: false on an X server without
/// a compositing manager (none owns the selection _NET_WM_CM_S<screen>), which draws them black; true
/// elsewhere.
bool screenBlends();

} // namespace tessary::ui::quick::X11ActiveWindow
