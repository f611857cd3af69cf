/*
 * Plays a second program on the X server, over a connection of its own, for tests that need
 * another client beside their windows. It fakes keys and pointer input through XTest, covers the
 * screen, shows an ordinary window, and reads what the window manager and other clients publish or
 * ask for. The state lives in Connection, and the methods pass its display to Xlib unchecked, so
 * connected() must be true before they are called. Methods that change something on the server end
 * with XSync, so the server has handled the requests when they return.
 */
#include "OtherXClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <string>

// A window id of 0 stands for none. The two lists only grow: hear() appends to them, and nothing
// here empties them.
struct OtherXClient::Connection {
    Display* display = nullptr;
    Window cover = 0;
    Window shown = 0;
    std::vector<std::uint32_t> activations;
    std::vector<MoveResize> moveResizes;
};

OtherXClient::OtherXClient() : connection_(std::make_unique<Connection>())
{
    // A null name makes Xlib take the server from the DISPLAY variable. If that fails the pointer
    // stays null, which connected() reports.
    connection_->display = XOpenDisplay(nullptr);
}

OtherXClient::~OtherXClient()
{
    // The windows go before the display, since destroying them needs the open connection.
    if (connection_->display && connection_->cover)
        XDestroyWindow(connection_->display, connection_->cover);
    if (connection_->display && connection_->shown)
        XDestroyWindow(connection_->display, connection_->shown);
    if (connection_->display)
        XCloseDisplay(connection_->display);
}

bool OtherXClient::connected() const { return connection_->display != nullptr; }

void OtherXClient::typeControlAlt(std::uint8_t key)
{
    Display* display = connection_->display;
    const unsigned control = XKeysymToKeycode(display, XK_Control_L);
    const unsigned alt = XKeysymToKeycode(display, XK_Alt_L);
    // The modifiers go down before the key and come up after it, so the key is seen with both
    // held. The key is already a keycode, whereas the modifiers are first looked up from their
    // symbols.
    for (const unsigned down : {control, alt, unsigned(key)})
        XTestFakeKeyEvent(display, down, True, CurrentTime);
    for (const unsigned up : {unsigned(key), alt, control})
        XTestFakeKeyEvent(display, up, False, CurrentTime);
    // False keeps the events already queued, so hear() can still find them after any of these
    // syncs.
    XSync(display, False);
}

void OtherXClient::toggleCapsLock()
{
    Display* display = connection_->display;
    const unsigned caps = XKeysymToKeycode(display, XK_Caps_Lock);
    // One full press and release flips the lock, so a second call puts it back.
    XTestFakeKeyEvent(display, caps, True, CurrentTime);
    XTestFakeKeyEvent(display, caps, False, CurrentTime);
    XSync(display, False);
}

void OtherXClient::holdControlAlt(std::uint8_t key, bool hold)
{
    Display* display = connection_->display;
    const Window root = DefaultRootWindow(display);
    // A passive grab on the root takes this key for this client whenever it is pressed with
    // exactly these modifiers. With Caps Lock on, the modifier state differs and the grab does not
    // match.
    if (hold)
        XGrabKey(display, key, ControlMask | Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
    else
        XUngrabKey(display, key, ControlMask | Mod1Mask, root);
    XSync(display, False);
}

void OtherXClient::coverScreen(bool cover, std::optional<std::array<int, 4>> shape)
{
    Display* display = connection_->display;
    // Covering twice creates no second window, and a shape passed along with the second call is
    // not applied. A cover that is already up is reshaped through shapeCover().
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
        // Shaped before it is mapped, so the cover never hides the whole screen for a moment
        // first.
        if (shape)
            shapeCover(shape);
        XMapRaised(display, connection_->cover);
    } else if (!cover && connection_->cover) {
        XDestroyWindow(display, connection_->cover);
        // Cleared so that the destructor does not destroy the window again and the next call
        // creates a new one.
        connection_->cover = 0;
    }
    XSync(display, False);
}

void OtherXClient::shapeCover(std::optional<std::array<int, 4>> shape)
{
    Display* display = connection_->display;
    if (shape) {
        // The four numbers are x, y, width and height within the cover. As the cover starts at the
        // screen's origin, they are screen coordinates as well. Outside this rectangle the window
        // neither shows nor takes clicks.
        XRectangle part{short((*shape)[0]), short((*shape)[1]), (unsigned short)((*shape)[2]),
                        (unsigned short)((*shape)[3])};
        XShapeCombineRectangles(display, connection_->cover, ShapeBounding, 0, 0, &part, 1, ShapeSet, Unsorted);
    } else {
        // An empty mask removes the shape, which makes the cover a full rectangle again.
        XShapeCombineMask(display, connection_->cover, ShapeBounding, 0, 0, 0, ShapeSet);
    }
    XSync(display, False);
}

void OtherXClient::stackCover(bool onTop)
{
    // The cover must exist. Being override-redirect, it is restacked by the server directly,
    // without a window manager stepping in.
    if (onTop)
        XRaiseWindow(connection_->display, connection_->cover);
    else
        XLowerWindow(connection_->display, connection_->cover);
    XSync(connection_->display, False);
}

void OtherXClient::blendCover(bool blend)
{
    Display* display = connection_->display;
    const Atom opacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
    if (blend) {
        // Half of full opacity, which is all 32 bits set.
        const unsigned long half = 0x7fffffffUL;
        XChangeProperty(display, connection_->cover, opacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&half), 1);
    } else {
        XDeleteProperty(display, connection_->cover, opacity);
    }
    XSync(display, False);
}

std::uint32_t OtherXClient::showWindow()
{
    Display* display = connection_->display;
    const int screen = DefaultScreen(display);
    // Unlike the cover, this is an ordinary window, so a window manager may frame it and move it
    // away from the position asked for here.
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 300, 200, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Other program");
    XWMHints hints{};
    // Tells the window manager that the window wants keyboard focus.
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XMapRaised(display, window);
    XSync(display, False);
    connection_->shown = window;
    return std::uint32_t(window);
}

void OtherXClient::markShownWindowAs(std::uint32_t pid)
{
    Display* display = connection_->display;
    const unsigned long value = pid;
    XChangeProperty(display, connection_->shown, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(display, False);
}

void OtherXClient::placeShownWindow(int x, int y, int width, int height)
{
    Display* display = connection_->display;
    const Window window = connection_->shown;
    // Mapping first brings back a window that hideShownWindow() took away; for one already mapped
    // it does nothing.
    XMapWindow(display, window);
    XMoveResizeWindow(display, window, x, y, unsigned(width), unsigned(height));
    XRaiseWindow(display, window);
    // A manager may hold a raise back from a program; a pager's request to activate it is heeded.
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = window;
    activate.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2;
    activate.xclient.data.l[1] = CurrentTime;
    // Sent to the root with both substructure masks, as window managers expect of such requests.
    // After watchRoot() this client receives it too, so hear() records it among the activations.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &activate);
    XSync(display, False);
}

void OtherXClient::hideShownWindow()
{
    XUnmapWindow(connection_->display, connection_->shown);
    XSync(connection_->display, False);
}

bool OtherXClient::compositorRuns()
{
    Display* display = connection_->display;
    // A compositing manager owns a selection named after its screen, _NET_WM_CM_S0 for screen 0.
    // With no owner the call yields 0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != 0;
}

namespace {

// The one window a property of the root window names; 0 for none.
std::uint32_t rootWindowProperty(Display* display, const char* name)
{
    const Atom property = XInternAtom(display, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    std::uint32_t window = 0;
    // A missing property also returns Success, with no type, so type, format and count are all
    // checked before the value is read. The value arrives as a long, although the format says 32.
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &value) == Success &&
        value && type == XA_WINDOW && format == 32 && count == 1)
        window = std::uint32_t(*reinterpret_cast<unsigned long*>(value));
    // Xlib may hand out memory even when the checks above reject the content, so freeing depends
    // on the pointer alone.
    if (value)
        XFree(value);
    return window;
}

} // namespace

bool OtherXClient::windowManagerRuns()
{
    return rootWindowProperty(connection_->display, "_NET_SUPPORTING_WM_CHECK") != 0;
}

std::uint32_t OtherXClient::activeWindow() { return rootWindowProperty(connection_->display, "_NET_ACTIVE_WINDOW"); }

std::uint32_t OtherXClient::focusWindow()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(connection_->display, &focus, &revert);
    // Focus on the root or following the pointer belongs to no particular window and is reported
    // as 0, the same as no focus.
    return focus == PointerRoot || focus == DefaultRootWindow(connection_->display) ? 0 : std::uint32_t(focus);
}

std::pair<int, int> OtherXClient::shownWindowOrigin() { return originOf(std::uint32_t(connection_->shown)); }

std::pair<int, int> OtherXClient::originOf(std::uint32_t window)
{
    Display* display = connection_->display;
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translates the window's own corner (0, 0) into root coordinates. The result is where its
    // content starts, inside any frame the manager has put around it.
    XTranslateCoordinates(display, Window(window), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

std::array<int, 3> OtherXClient::colourAt(int x, int y)
{
    Display* display = connection_->display;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    // No real colour has a negative channel, so this triple cannot be mistaken for one.
    if (!image)
        return {-1, -1, -1};
    XColor colour{};
    colour.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XQueryColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
    // X gives each channel 16 bits, and the shift keeps the upper 8: 0xffff becomes 255.
    return {colour.red >> 8, colour.green >> 8, colour.blue >> 8};
}

void OtherXClient::pressAt(int x, int y)
{
    Display* display = connection_->display;
    // The pointer moves first, so the press lands at this spot. The button then stays down until
    // release(), and calling moveTo() in between makes a drag.
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
}

void OtherXClient::release()
{
    XTestFakeButtonEvent(connection_->display, 1, False, CurrentTime);
    XSync(connection_->display, False);
}

void OtherXClient::moveTo(int x, int y)
{
    Display* display = connection_->display;
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
}

bool OtherXClient::pointerFree()
{
    Display* display = connection_->display;
    // Whether the pointer is free is found out by trying to take it, which fails while another
    // client holds a grab. A grab that succeeds is given back at once, or this check would itself
    // hold the pointer.
    const int grabbed = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                     GrabModeAsync, 0, 0, CurrentTime);
    if (grabbed == GrabSuccess)
        XUngrabPointer(display, CurrentTime);

    XSync(display, False);
    return grabbed == GrabSuccess;
}

std::optional<std::array<long, 4>> OtherXClient::frameExtents(std::uint32_t window)
{
    Display* display = connection_->display;
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    std::optional<std::array<long, 4>> extents;
    // The result stays empty unless exactly four values are there. They come in the order left,
    // right, top, bottom.
    if (XGetWindowProperty(display, Window(window), property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &value) == Success &&
        value && type == XA_CARDINAL && format == 32 && count == 4) {
        const auto* widths = reinterpret_cast<const long*>(value);
        extents = std::array<long, 4>{widths[0], widths[1], widths[2], widths[3]};
    }
    if (value)
        XFree(value);
    return extents;
}

// Must be called before the action under test, since the server reports only what happens after
// the selection. Neither mask claims the redirect right, so a running window manager is not
// disturbed.
void OtherXClient::watchRoot()
{
    // Qt sends its moves and resizes for the structure's listeners, the rest for the substructure's.
    XSelectInput(connection_->display, DefaultRootWindow(connection_->display),
                 StructureNotifyMask | SubstructureNotifyMask);
    XSync(connection_->display, False);
}

void OtherXClient::hear()
{
    Display* display = connection_->display;
    // The round trip brings in the events the server had already sent, so the loop below sees them
    // and can stop at an empty queue without blocking.
    XSync(display, False);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom moveResize = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // The root's masks also deliver windows being mapped, moved and the like, which are
        // dropped here.
        if (event.type != ClientMessage)
            continue;
        if (event.xclient.message_type == active)
            connection_->activations.push_back(std::uint32_t(event.xclient.window));
        if (event.xclient.message_type == moveResize)
            connection_->moveResizes.push_back({.window = std::uint32_t(event.xclient.window),
                                                .x = int(event.xclient.data.l[0]),
                                                .y = int(event.xclient.data.l[1]),
                                                .direction = int(event.xclient.data.l[2])});
    }
}

std::vector<std::uint32_t> OtherXClient::activationsAsked()
{
    // Returns the whole history since watchRoot(), not just what is new. A test that wants only
    // later requests has to remember the earlier size.
    hear();
    return connection_->activations;
}

std::vector<OtherXClient::MoveResize> OtherXClient::moveResizesAsked()
{
    hear();
    return connection_->moveResizes;
}
