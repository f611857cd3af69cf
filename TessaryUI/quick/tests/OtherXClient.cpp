#include "OtherXClient.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

struct OtherXClient::Connection {
    Display* display = nullptr;
    Window cover = 0;
};

OtherXClient::OtherXClient() : connection_(std::make_unique<Connection>())
{
    connection_->display = XOpenDisplay(nullptr);
}

OtherXClient::~OtherXClient()
{
    if (connection_->display && connection_->cover)
        XDestroyWindow(connection_->display, connection_->cover);
    if (connection_->display)
        XCloseDisplay(connection_->display);
}

bool OtherXClient::connected() const { return connection_->display != nullptr; }

void OtherXClient::typeControlAlt(std::uint8_t key)
{
    Display* display = connection_->display;
    const unsigned control = XKeysymToKeycode(display, XK_Control_L);
    const unsigned alt = XKeysymToKeycode(display, XK_Alt_L);
    for (const unsigned down : {control, alt, unsigned(key)})
        XTestFakeKeyEvent(display, down, True, CurrentTime);
    for (const unsigned up : {unsigned(key), alt, control})
        XTestFakeKeyEvent(display, up, False, CurrentTime);
    XSync(display, False);
}

void OtherXClient::toggleCapsLock()
{
    Display* display = connection_->display;
    const unsigned caps = XKeysymToKeycode(display, XK_Caps_Lock);
    XTestFakeKeyEvent(display, caps, True, CurrentTime);
    XTestFakeKeyEvent(display, caps, False, CurrentTime);
    XSync(display, False);
}

void OtherXClient::holdControlAlt(std::uint8_t key, bool hold)
{
    Display* display = connection_->display;
    const Window root = DefaultRootWindow(display);
    if (hold)
        XGrabKey(display, key, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
    else
        XUngrabKey(display, key, ControlMask | Mod1Mask, root);
    XSync(display, False);
}

void OtherXClient::coverScreen(bool cover)
{
    Display* display = connection_->display;
    if (cover && !connection_->cover) {
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        // Placed where it is asked, whatever window manager runs.
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display, screen);
        connection_->cover =
            XCreateWindow(display, RootWindow(display, screen), 0, 0, unsigned(DisplayWidth(display, screen)),
                          unsigned(DisplayHeight(display, screen)), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display, connection_->cover);
    } else if (!cover && connection_->cover) {
        XDestroyWindow(display, connection_->cover);
        connection_->cover = 0;
    }
    XSync(display, False);
}
