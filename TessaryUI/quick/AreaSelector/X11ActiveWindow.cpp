#include "TessaryUI/quick/AreaSelector/X11ActiveWindow.h"

#include "TessaryUI/quick/Glue/Xcb.h"

#include <optional>
#include <string>

namespace tessary::ui::quick::X11ActiveWindow {

namespace {

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem == 0 ? 0 : screens.data->root;
}

// The one 32-bit value of a window's property of that type; nothing when the window has none.
std::optional<std::uint32_t> cardinal(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type)
{
    const auto values = xcb::values(connection, window, property, type, 1);
    return values.empty() ? std::nullopt : std::optional(values.front());
}

} // namespace

std::optional<FrontProgram> front()
{
    xcb_connection_t* connection = xcb::applicationConnection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = rootWindow(connection);
    const xcb_atom_t active = xcb::atomNamed(connection, "_NET_ACTIVE_WINDOW");
    if (!root || !active)
        return std::nullopt;
    const auto window = cardinal(connection, root, active, XCB_ATOM_WINDOW);
    if (!window || *window == XCB_WINDOW_NONE)
        return std::nullopt;
    FrontProgram program{.identifier = std::nullopt, .window = *window};
    if (const xcb_atom_t pid = xcb::atomNamed(connection, "_NET_WM_PID"))
        if (const auto process = cardinal(connection, *window, pid, XCB_ATOM_CARDINAL))
            program.identifier = std::to_string(*process);
    return program;
}

void activate(std::uint64_t window)
{
    xcb_connection_t* connection = xcb::applicationConnection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    const xcb_window_t root = rootWindow(connection);
    const xcb_atom_t active = xcb::atomNamed(connection, "_NET_ACTIVE_WINDOW");
    if (!root || !active)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = active;
    // Told as the user's own choice, as a pager's is: the release of the pick that ends it is one, and a
    // window manager that keeps programs from taking the focus would refuse a program's own request.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

void takeKeys(std::uint64_t window)
{
    xcb_connection_t* connection = xcb::applicationConnection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    // At the time of the request, not of the last event this program saw: the server ignores a focus
    // older than the one another program took since.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

bool screenBlends()
{
    xcb_connection_t* connection = xcb::applicationConnection();
    if (!connection)
        return true;
    const xcb_window_t root = rootWindow(connection);
    int number = 0;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
         xcb_screen_next(&screen), ++number)
        if (screen.data->root == root)
            break;
    const xcb_atom_t selection = xcb::atomNamed(connection, "_NET_WM_CM_S" + std::to_string(number));
    if (!selection)
        return false;
    const auto owner =
        xcb::owned(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace tessary::ui::quick::X11ActiveWindow
