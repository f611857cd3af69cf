/*
 * Reads pixels from the X server, either what a window shows or the icon it offers, over a
 * connection opened and closed in each call. Both functions build the picture only once the
 * server's answer has passed their checks, and copy the pixels out before Xlib's memory is freed.
 */
#include "Uninstall/app/tests/XWindowPicture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>

namespace apptests {

std::optional<WindowPicture> pictureOfWindow(const std::string& display, unsigned long window)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return std::nullopt;
    std::optional<WindowPicture> picture;
    XWindowAttributes attributes;
    // XGetImage on a window that is not viewable is an X error, which by default ends the process,
    // so the map state is tested first.
    if (XGetWindowAttributes(connection, window, &attributes) && attributes.map_state == IsViewable) {
        if (XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
            picture = WindowPicture{.width = attributes.width, .height = attributes.height};
            picture->pixels.reserve(static_cast<std::size_t>(attributes.width * attributes.height));
            // Pushed row by row, the order at() counts on; the mask drops the top byte.
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                    picture->pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
            XDestroyImage(image);
        }
    }
    XCloseDisplay(connection);
    return picture;
}

std::optional<WindowPicture> iconOfWindow(const std::string& display, unsigned long window)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return std::nullopt;
    std::optional<WindowPicture> icon;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Width, height, then the pixels, for each icon in turn; Xlib hands 32-bit items as longs.
    if (XGetWindowProperty(connection, window, XInternAtom(connection, "_NET_WM_ICON", False), 0, 1L << 24, False,
                           XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count >= 2) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        const auto width = static_cast<int>(items[0]), height = static_cast<int>(items[1]);
        // A 16 by 16 icon needs 2 + 256 = 258 items; a shorter property gives nothing rather than
        // a read past its end.
        if (width > 0 && height > 0 &&
            count - 2 >= static_cast<unsigned long>(width) * static_cast<unsigned long>(height)) {
            icon = WindowPicture{.width = width, .height = height};
            icon->pixels.assign(items + 2, items + 2 + static_cast<std::ptrdiff_t>(width) * height);
        }
    }
    // Freed here, outside the checks, since Xlib may hand over data that they turn down.
    if (data)
        XFree(data);
    XCloseDisplay(connection);
    return icon;
}

} // namespace apptests
