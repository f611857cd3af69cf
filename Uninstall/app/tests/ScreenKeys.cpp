/*
 * Polls the X server until the focused window bears the wanted title, then sends Control and a
 * letter as XTEST key events over a connection opened for that one call.
 */
#include "ScreenKeys.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>
#include <thread>

namespace screen_keys {

namespace {

std::string focusedTitle(Display* display)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // With None, PointerRoot or the root window, no single window has the focus, so there is no
    // title to read.
    if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(display))
        return {};
    char* name = nullptr;
    if (!XFetchName(display, focus, &name) || !name)
        return {};
    std::string title(name);
    XFree(name);
    return title;
}

void press(Display* display, KeySym symbol, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
}

} // namespace

bool typeControlKeyInto(const std::string& title, char key, std::chrono::milliseconds limit)
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (focusedTitle(display.get()) != title) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const KeySym letter = XStringToKeysym(std::string(1, key).c_str());
    // Control goes down first and comes up last, so the letter is pressed while it is held.
    press(display.get(), XK_Control_L, true);
    press(display.get(), letter, true);
    press(display.get(), letter, false);
    press(display.get(), XK_Control_L, false);
    // Waits until the server has processed all four events.
    XSync(display.get(), False);
    return true;
}

} // namespace screen_keys
