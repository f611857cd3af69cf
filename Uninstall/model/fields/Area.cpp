/*
 * Turns an area into its text and back; the texts come from the same list as the enum, so a
 * value's number is its index here.
 */
#include "Uninstall/model/fields/Area.h"

namespace uninstall {

namespace {

constexpr std::array<std::string_view, allAreas.size()> areaNames{
#define AREA(name, text) text,
#include "Uninstall/model/fields/Area.def"
#undef AREA
};

} // namespace

std::string_view rawValue(Area area) { return areaNames[static_cast<std::size_t>(area)]; }

std::optional<Area> areaNamed(std::string_view raw)
{
    for (const Area area : allAreas)
        if (rawValue(area) == raw)
            return area;
    return std::nullopt;
}

} // namespace uninstall
