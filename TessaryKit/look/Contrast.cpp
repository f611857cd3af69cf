/*
 * Works on the three colour bytes separately: ratio builds on luminance, which first undoes the
 * sRGB encoding of each channel, while blend mixes the encoded bytes directly.
 */
#include "TessaryKit/look/Contrast.h"

#include <algorithm>
#include <cmath>

namespace tessary {

namespace {

double channel(std::uint32_t colour, int shift) { return static_cast<double>((colour >> shift) & 0xFF); }

double linear(double value)
{
    // Scales the byte to 0 to 1; near black the sRGB curve is a straight line, not a power.
    const double s = value / 255;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

} // namespace

double Contrast::luminance(std::uint32_t colour)
{
    return 0.2126 * linear(channel(colour, 16)) + 0.7152 * linear(channel(colour, 8)) +
           0.0722 * linear(channel(colour, 0));
}

double Contrast::ratio(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the divisor above 0: black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t Contrast::blend(std::uint32_t a, std::uint32_t b, double weight)
{
    std::uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        // White and black at weight 0.5 give 127.5, rounded to 128, so 0x808080.
        const double mixed = std::round(weight * channel(a, shift) + (1 - weight) * channel(b, shift));
        // A weight outside 0 to 1 could leave the channel's range; the channel stays a byte.
        result |= static_cast<std::uint32_t>(std::clamp(mixed, 0.0, 255.0)) << shift;
    }
    return result;
}

} // namespace tessary
