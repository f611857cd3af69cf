#include "TessaryUI/quick/MacCalls/X11BringUp.h"

#include "TessaryUI/quick/Glue/Xcb.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace tessary::ui::quick {

bool bringUpWindowOf(const std::vector<int>& processes)
{
    if (processes.empty())
        return false;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                  &xcb_disconnect);
    if (!connection || xcb_connection_has_error(connection.get()))
        return false;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    if (screens.rem == 0)
        return false;
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t stacking = xcb::atomNamed(connection.get(), "_NET_CLIENT_LIST_STACKING", true);
    const xcb_atom_t pidAtom = xcb::atomNamed(connection.get(), "_NET_WM_PID", true);
    const xcb_atom_t active = xcb::atomNamed(connection.get(), "_NET_ACTIVE_WINDOW", true);
    if (stacking == XCB_ATOM_NONE || pidAtom == XCB_ATOM_NONE || active == XCB_ATOM_NONE)
        return false;
    // Bottom to top: the topmost window of the app is the one that comes up.
    const auto windows = xcb::values(connection.get(), root, stacking, XCB_ATOM_WINDOW, 65536);
    std::optional<xcb_window_t> found;
    for (auto window = windows.rbegin(); window != windows.rend() && !found; ++window) {
        const auto pid = xcb::values(connection.get(), *window, pidAtom, XCB_ATOM_CARDINAL, 1);
        if (!pid.empty() && std::ranges::find(processes, static_cast<int>(pid.front())) != processes.end())
            found = *window;
    }
    if (!found)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = *found;
    message.type = active;
    // Told as the user's own choice, as a pager's is: the user asked for the app, and a window manager
    // that keeps programs from taking the focus would refuse a program's own request.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = XCB_WINDOW_NONE;
    // Checked, so that the server has taken the request before the connection closes: closed straight after
    // a flush, the request can be lost with the connection, and the app stays behind.
    const xcb_void_cookie_t sent = xcb_send_event_checked(
        connection.get(), 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    const auto error = xcb::owned(xcb_request_check(connection.get(), sent));
    return !error && !xcb_connection_has_error(connection.get());
}

} // namespace tessary::ui::quick
