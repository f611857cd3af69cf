#pragma once

#include "TessaryKit/look/Palette.h"

#include <cstdint>
#include <iosfwd>

namespace tessary::ui {

/// Whether a view is drawn in a dark or a light appearance.
enum class ColorScheme { light, dark };

/// A resolved sRGB colour, each channel and the alpha between 0 and 1.
struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

/// A colour that follows the appearance: one tone for dark appearances, one for the rest. A plain
/// colour has the same tone on both sides. Which tone shows is decided each time it is drawn.
class Color {
public:
    using Tone = Palette::Tone;

    /// Clear: black at opacity 0 in both appearances.
    constexpr Color() = default;
    /// A plain colour from 0xRRGGBB and an opacity, the same in every appearance.
    constexpr Color(std::uint32_t hex, double alpha) : dark_{hex, alpha}, light_{hex, alpha} {}
    /// A colour whose tone depends on the appearance it is drawn in.
    static constexpr Color adaptive(Tone dark, Tone light) { return Color(dark, light); }

    constexpr const Tone& dark() const { return dark_; }
    constexpr const Tone& light() const { return light_; }
    const Tone& tone(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark_ : light_; }
    /// The tone of the scheme split into sRGB channels.
    RGBA resolved(ColorScheme scheme) const;
    /// The same colour made `factor` times as opaque in both appearances.
    Color opacity(double factor) const;

    friend bool operator==(const Color&, const Color&) = default;

private:
    constexpr Color(Tone dark, Tone light) : dark_(dark), light_(light) {}

    Tone dark_{0, 0};
    Tone light_{0, 0};
};

/// Red, green and blue of 0xRRGGBB, each divided by 255, with the given alpha.
RGBA rgba(std::uint32_t hex, double alpha);

std::ostream& operator<<(std::ostream& out, const Color& color);
std::ostream& operator<<(std::ostream& out, const RGBA& color);

} // namespace tessary::ui
