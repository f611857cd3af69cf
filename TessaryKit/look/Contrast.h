#pragma once

#include <cstdint>

/// Colour arithmetic on 0xRRGGBB values (bits above the blue, green and red bytes are ignored): the
/// relative luminance and contrast ratio by which text is judged readable on a background, and blends.
namespace tessary::Contrast {

/// The relative luminance of the colour in sRGB, from 0 (black) to 1 (white).
double luminance(std::uint32_t colour);

/// The contrast ratio of two colours, from 1 (the same) to 21 (black on white); either order.
double ratio(std::uint32_t a, std::uint32_t b);

/// Each channel weighted: w × a + (1 − w) × b, halves rounded away from zero. A weight of 1 gives a,
/// 0 gives b; callers pass weights from 0 to 1.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, double weight);

} // namespace tessary::Contrast
