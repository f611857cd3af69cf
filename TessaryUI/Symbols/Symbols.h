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

} // namespace tessary::ui::Symbols
