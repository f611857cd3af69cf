/*
 * Opens one X connection on demand, keeps it for the process, and releases pressed keys through
 * it.
 */
#include "Uninstall/app/tests/HeldDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace apptests {

namespace {

// Never closed: the connection goes with the process.
Display* held = nullptr;

} // namespace

void holdDisplay()
{
    if (!held)
        held = XOpenDisplay(nullptr);
}

void releaseKeys()
{
    holdDisplay();
    if (!held)
        return;
    char down[32] = {};
    XQueryKeymap(held, down);
    // Keycodes start at 8 and take one bit each: code 38 is bit 6 of byte 4.
    for (int code = 8; code < 256; ++code)
        if (down[code / 8] & (1 << (code % 8)))
            XTestFakeKeyEvent(held, static_cast<unsigned>(code), False, CurrentTime);
    XSync(held, False);
}

} // namespace apptests
