#pragma once

#include <string>

namespace apptests {

/// Asks the window to close as a window manager does, with the WM_DELETE_WINDOW message of the X server
/// at `display`; false when the display cannot be reached.
bool askWindowToClose(const std::string& display, unsigned long window);

} // namespace apptests
