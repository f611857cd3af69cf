#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace tessary::ui::quick::xcb {

/// A reply of xcb, freed with it.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> owned(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

/// The application's own connection to the X server; none off X11.
xcb_connection_t* applicationConnection();

/// The atom of `name`; none when the server cannot answer, or when `onlyIfExists` and no client made it yet.
xcb_atom_t atomNamed(xcb_connection_t* connection, std::string_view name, bool onlyIfExists = false);

/// The 32-bit values of a window's property of that type, at most `most` of them; none when the window has
/// no such property.
std::vector<std::uint32_t> values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type, std::uint32_t most);

} // namespace tessary::ui::quick::xcb
