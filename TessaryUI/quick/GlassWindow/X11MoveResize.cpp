/*
 * Hands a window drag over to the X11 window manager by sending it a _NET_WM_MOVERESIZE client
 * message. start() first rules out the cases where nothing can be handed over: no X connection or
 * platform window, a manager that does not list the message, or a left button that is already up.
 * It then fills in the message, gives up the pointer grab, sends the event to the root window and
 * flushes, in that order.
 */
#include "TessaryUI/quick/GlassWindow/X11MoveResize.h"

#include "TessaryUI/quick/Glue/Xcb.h"

#include <QWindow>

#include <cmath>

namespace tessary::ui::quick::X11MoveResize {

namespace {

using xcb::owned;

/// Whether the window manager lists the atom among the hints it follows (_NET_SUPPORTED).
bool supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom)
{
    const xcb_atom_t list = xcb::atomNamed(connection, "_NET_SUPPORTED", true);
    if (list == XCB_ATOM_NONE || atom == XCB_ATOM_NONE)
        return false;
    // Reads the list in pages of 1024 atoms. The offset counts 32-bit units, so it grows by the
    // number of atoms read: with 1500 atoms the first page leaves 1904 bytes, and the second
    // starts at 1024 and brings the other 476.
    for (std::uint32_t offset = 0;;) {
        const auto reply = owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, list, XCB_ATOM_ATOM, offset, 1024), nullptr));
        // A property that does not exist comes back with type none, so it ends here as "not
        // supported", as does a failed request.
        if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
            return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int index = 0; index < count; ++index)
            if (atoms[index] == atom)
                return true;
        if (reply->bytes_after == 0)
            return false;
        offset += std::uint32_t(count);
    }
}

} // namespace

Handed start(QWindow* window, QPointF globalPosition, int direction)
{
    xcb_connection_t* connection = xcb::applicationConnection();
    // The handle is checked before winId(), which would otherwise create the platform window.
    if (!connection || !window || !window->handle())
        return Handed::notHere;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The geometry is fetched for its root: both the property lookup and the event need the root
    // of the window's own screen.
    const auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    const xcb_atom_t moveResize = xcb::atomNamed(connection, "_NET_WM_MOVERESIZE", true);
    if (!geometry || !supported(connection, geometry->root, moveResize))
        return Handed::refused;
    const auto pointer = owned(xcb_query_pointer_reply(connection, xcb_query_pointer(connection, id), nullptr));
    // Only a reply that shows the button up stops the drag; if the query fails, the drag goes
    // ahead.
    if (pointer && !(pointer->mask & XCB_BUTTON_MASK_1))
        return Handed::over;
    // The server counts in device pixels.
    const QPointF place = globalPosition * window->devicePixelRatio();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = moveResize;
    // Rounded to the nearest pixel: 400.25 at a ratio of 2 is 800.5 and is sent as 801. A negative
    // coordinate keeps its bit pattern in the unsigned field.
    message.data.data32[0] = std::uint32_t(std::lround(place.x()));
    message.data.data32[1] = std::uint32_t(std::lround(place.y()));
    message.data.data32[2] = std::uint32_t(direction);
    // The left button, and a request of an ordinary program.
    message.data.data32[3] = 1;
    message.data.data32[4] = 1;
    // The press held the pointer for this window; the manager can only take it once that is let go.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // The event goes to the root with the substructure masks because the window manager listens
    // there, not on this window.
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests, so without the flush the message could wait while the user is already
    // dragging.
    xcb_flush(connection);
    return Handed::carried;
}

} // namespace tessary::ui::quick::X11MoveResize
