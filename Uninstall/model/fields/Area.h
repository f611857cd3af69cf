#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall {

/// The areas of the main window, in tab order.
enum class Area : std::uint8_t {
#define AREA(name, text) name,
#include "Uninstall/model/fields/Area.def"
#undef AREA
};

inline constexpr std::array allAreas{
#define AREA(name, text) Area::name,
#include "Uninstall/model/fields/Area.def"
#undef AREA
};

std::string_view rawValue(Area area);
/// Nothing for any other text.
std::optional<Area> areaNamed(std::string_view raw);

} // namespace uninstall
