#pragma once

#include "TessaryUI/Tokens/DesignTokens.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tessary::ui {

/// A row of pill tool buttons across the top of a window: the leading tools that fit the width, a More
/// menu holding the rest when some do not, a spacer, and the pinned tools, which always show at the
/// right end. Which tools fit is decided by measuring their titles, never by laying the buttons out.
namespace OverflowToolRow {

/// The row's height, and the room between two buttons, in points.
inline constexpr double height = 30;
inline constexpr double spacing = 4;
/// The least room the spacer between the tools and the pinned tools keeps.
inline constexpr double minimumSpacer = 8;
/// The More menu's symbol.
inline constexpr std::string_view moreSymbol = "ellipsis";

/// The font the buttons' titles are measured in: the system font at 12 points, semibold.
inline constexpr FontToken titleFont{12, FontWeight::semibold, FontDesign::standard};

/// The width of a title set in `titleFont`, in points.
using Measure = std::function<double(std::string_view title)>;

/// The estimated width of a tool button whose title measures `titleWidth`: rounded up to a whole point,
/// then the symbol (16), the gap after it (6) and the two side paddings (14 each).
double buttonWidth(double titleWidth);

/// How many of the leading tools the row shows at `width`: every one when they all fit beside the pinned
/// tools; otherwise the room of the More menu is kept and the tools are taken from the first until one
/// does not fit (a shorter one after it is not tried). 0 when none fits, and for a width that is not a
/// number.
std::size_t fitCount(std::span<const std::string> tools, std::span<const std::string> pinned, double width,
                     const Measure& measure);

/// The More menu's title.
std::string moreTitle();

/// How screen readers read the More menu's contents: the titles of the tools in it, joined as a list.
std::string menuValue(std::span<const std::string> titles);

} // namespace OverflowToolRow

/// The small round icon button at the end of a list row: a semibold symbol in the secondary ink, centred
/// on a filled circle that is also where it takes clicks. Numbers are points.
struct RowIconButtonLook {
    double diameter = 24;
    FontToken symbolFont{11, FontWeight::semibold, FontDesign::standard};
    Color symbolColor;
    Color fill;
    /// The whole button's opacity: a disabled one is dimmed and takes no clicks.
    double opacity = 1;

    friend bool operator==(const RowIconButtonLook&, const RowIconButtonLook&) = default;
};

RowIconButtonLook rowIconButtonLook(bool enabled);

} // namespace tessary::ui
