#pragma once

#include "UninstallCore/paths/ItemPath.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace uninstall {

/// A place below a Library folder where apps leave items: the one list from which the finders take
/// the places they search and the safety rules the folders whose contents may go.
enum class LibraryPlace : std::uint8_t {
#define LIBRARY_PLACE(name, path) name,
#include "UninstallCore/places/LibraryPlace.def"
#undef LIBRARY_PLACE
};

/// Every place, in the list's order.
inline constexpr std::array allLibraryPlaces{
#define LIBRARY_PLACE(name, path) LibraryPlace::name,
#include "UninstallCore/places/LibraryPlace.def"
#undef LIBRARY_PLACE
};

/// The place's path below a Library folder, such as "Audio/Plug-Ins/VST".
constexpr std::string_view libraryPath(LibraryPlace place)
{
    constexpr std::string_view paths[] = {
#define LIBRARY_PLACE(name, path) path,
#include "UninstallCore/places/LibraryPlace.def"
#undef LIBRARY_PLACE
    };
    return paths[static_cast<std::size_t>(place)];
}

/// The place in that Library folder.
inline ItemPath placeIn(const ItemPath& library, LibraryPlace place) { return library.appending(libraryPath(place)); }

} // namespace uninstall
