#pragma once

#include "TessaryUI/Tokens/DesignTokens.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The symbols the kit draws, by the names the views use ("magnifyingglass", "checkmark.seal"). Each is
/// an SVG file of the kit's own; a name outside the set draws nothing.
namespace tessary::ui::Symbols {

/// Every symbol name the kit can draw, sorted.
std::span<const std::string_view> names();

/// "<name>.svg" for a symbol of the set; nothing for any other name.
std::optional<std::string> fileName(std::string_view name);

/// How many times thicker than in its file a symbol's lines are drawn at `weight`: as much as the stems of
/// the system font thicken from its regular weight, which the files are drawn at.
double strokeScale(FontWeight weight);

/// The system font's capital height per point of its size.
inline constexpr double capHeightPerPoint = 0.727;

/// How many points a unit of a symbol's file takes at `pointSize`, for a glyph `width` by `height` units
/// (its lines included): the glyph stands as tall as the capitals of text of that size, and a wide one
/// (a minus, a folder) is no wider than 1.25 times that.
double glyphScale(double pointSize, double width, double height);

/// The width, in units of its file, a line of `fileWidth` units is drawn at for `weight`; never past
/// `widest` units when the file gives such a bound, so that the openings between its lines stay open
/// at the heaviest weights.
double strokeWidth(FontWeight weight, double fileWidth, std::optional<double> widest);

} // namespace tessary::ui::Symbols
