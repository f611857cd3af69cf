#pragma once

#include "TessaryUI/Tokens/Color.h"

#include <optional>
#include <span>
#include <string_view>

/// The named appearances a window or a view can be drawn in, and the one rule that turns an appearance
/// into the dark or light tone of every colour.
namespace tessary::ui::Appearance {

inline constexpr std::string_view aqua = "aqua";
inline constexpr std::string_view darkAqua = "darkAqua";
inline constexpr std::string_view vibrantLight = "vibrantLight";
inline constexpr std::string_view vibrantDark = "vibrantDark";
inline constexpr std::string_view highContrastAqua = "highContrastAqua";
inline constexpr std::string_view highContrastDarkAqua = "highContrastDarkAqua";
inline constexpr std::string_view highContrastVibrantLight = "highContrastVibrantLight";
inline constexpr std::string_view highContrastVibrantDark = "highContrastVibrantDark";

/// The candidate that the appearance is drawn like: each appearance belongs to the light (aqua) or the
/// dark (darkAqua) family, high-contrast and vibrant variants included. Nothing when no candidate is of
/// the appearance's family, or the appearance is not one of the names above.
std::optional<std::string_view> bestMatch(std::string_view appearance, std::span<const std::string_view> candidates);

/// Dark only when the best match among darkAqua and aqua is darkAqua; light otherwise, also for an
/// appearance that matches neither.
ColorScheme scheme(std::string_view appearance);

} // namespace tessary::ui::Appearance
