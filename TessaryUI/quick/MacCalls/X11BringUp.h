#pragma once

#include <vector>

namespace tessary::ui::quick {

/// Asks the window manager to activate the topmost window of these processes (a `_NET_ACTIVE_WINDOW`
/// message to the root window for the first of the root's `_NET_CLIENT_LIST_STACKING`, from the top,
/// whose `_NET_WM_PID` is one of them), raised and with the keys; false without an X server, or when
/// none of them has a window the window manager lists. A connection of its own: safe from any thread.
bool bringUpWindowOf(const std::vector<int>& processes);

} // namespace tessary::ui::quick
