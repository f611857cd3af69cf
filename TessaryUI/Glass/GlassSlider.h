#pragma once

#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <optional>

namespace tessary::ui {

/// The arithmetic of the glass slider: where its 16 pt knob sits on a track, and which value a drag, a
/// key or an accessibility adjustment writes. Every value written is a whole multiple of `step` counted
/// from zero (halves away from zero) or one of the bounds, and always finite.
struct GlassSliderRange {
    double lower = 0;
    double upper = 1;
    double step = 1;

    /// The knob across, and the track's height.
    static constexpr double knob = 16;
    static constexpr double trackHeight = 20;

    /// The knob's leading offset on a track `width` wide; a value outside the range puts it outside the
    /// rail. Zero where it cannot be placed (a track no wider than the knob, a value that is not finite).
    double knobOffset(double width, double value) const;
    /// The value a drag writes with the pointer at `x` on a track `width` wide; none on a track no wider
    /// than the knob (a first layout at width 0), where the value would not be finite.
    std::optional<double> valueAt(double x, double width) const;
    /// The value a Right Arrow or an increment writes (`steps` 1), or a Left Arrow or a decrement
    /// (`steps` -1); none when `value` is not finite.
    std::optional<double> stepped(double value, int steps) const;

private:
    std::optional<double> written(double raw) const;
};

/// What the glass slider is drawn with: a thin capsule rail, an accent fill up to the knob's centre, a
/// white knob whose accent glow grows while the slider has focus, and the value text at the right.
struct GlassSliderLook {
    double railHeight = 6;
    Color rail;
    Color railStroke;
    double railStrokeWidth = 1;
    Gradient fill;
    Color knob;
    Color knobStroke;
    double knobStrokeWidth = 1;
    Shadow knobShadow;
    /// The accent glow around the knob: brighter and wider while focused.
    Shadow glow;
    FontToken valueFont = Font::roundedSmall;
    Color valueColor;
    double valueMinWidth = 44;
    double spacing = 8;

    friend bool operator==(const GlassSliderLook&, const GlassSliderLook&) = default;
};

GlassSliderLook glassSliderLook(const Accent& accent, bool focused);

} // namespace tessary::ui
