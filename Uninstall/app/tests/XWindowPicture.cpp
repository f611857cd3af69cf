#include "Uninstall/app/tests/XWindowPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace apptests {

std::optional<WindowPicture> pictureOfWindow(const std::string& display, unsigned long window)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return std::nullopt;
    std::optional<WindowPicture> picture;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(connection, window, &attributes) && attributes.map_state == IsViewable) {
        if (XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
            picture = WindowPicture{.width = attributes.width, .height = attributes.height};
            picture->pixels.reserve(static_cast<std::size_t>(attributes.width * attributes.height));
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                    picture->pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
            XDestroyImage(image);
        }
    }
    XCloseDisplay(connection);
    return picture;
}

} // namespace apptests
