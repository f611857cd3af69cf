/*
 * Finds the X connection Qt already holds and makes blocking requests over it for atoms and window
 * properties. A request that fails gives a null reply, which ends as no atom or an empty vector.
 */
#include "TessaryUI/quick/Glue/Xcb.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace tessary::ui::quick::xcb {

xcb_connection_t* applicationConnection()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, std::string_view name, bool onlyIfExists)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists, std::uint16_t(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type, std::uint32_t most)
{
    const auto reply = owned(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, most), nullptr));
    // The server answers for a missing property with type none and format 0, and for one of
    // another type with its real type, so neither shows as a null reply.
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

} // namespace tessary::ui::quick::xcb
