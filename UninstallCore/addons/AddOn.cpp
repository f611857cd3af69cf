/*
 * Builds the names, the JSON codec and the folders of the add-on kinds from one shared .def list,
 * and hashes an add-on.
 */
#include "UninstallCore/addons/AddOn.h"

#include "UninstallCore/places/LibraryPlace.h"
#include "platform/base/Hashing.h"
#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// clang-format off
static constexpr auto addOnKindNames = platform::caseNames<AddOn::Kind>("Kind", {
#define ADD_ON_KIND(name, text, place) text,
#include "UninstallCore/addons/AddOnKind.def"
#undef ADD_ON_KIND
});
// clang-format on

PLATFORM_CASE_CODEC(AddOn::Kind, addOnKindNames, addOnKindNamed)

std::string_view folderOf(AddOn::Kind kind)
{
    // The enum comes from the same list in the same order, so a kind's value is its index here.
    constexpr LibraryPlace places[] = {
#define ADD_ON_KIND(name, text, place) LibraryPlace::place,
#include "UninstallCore/addons/AddOnKind.def"
#undef ADD_ON_KIND
    };
    return libraryPath(places[static_cast<std::size_t>(kind)]);
}

} // namespace uninstall

std::size_t std::hash<uninstall::AddOn>::operator()(const uninstall::AddOn& addOn) const noexcept
{
    // Covers the fields that equality compares, so equal add-ons hash alike.
    std::size_t seed = addOn.identity.hash();
    platform::hashCombine(seed, uninstall::rawValue(addOn.kind));
    platform::hashCombine(seed, addOn.viewOnly);
    return seed;
}
