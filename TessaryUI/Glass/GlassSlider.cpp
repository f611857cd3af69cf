/*
 * Converts between slider values and positions along the rail, where the knob's left edge travels
 * `width - knob`. Dragging and stepping both end in written(), which snaps and clamps.
 */
#include "TessaryUI/Glass/GlassSlider.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

double GlassSliderRange::knobOffset(double width, double value) const
{
    // Equal bounds divide by zero; the finite check below turns that into 0.
    double offset = (width - knob) * (value - lower) / (upper - lower);
    return width > knob && std::isfinite(offset) ? offset : 0;
}

std::optional<double> GlassSliderRange::valueAt(double x, double width) const
{
    // Written as a negation so that a NaN width is refused too.
    if (!(width > knob))
        return std::nullopt;
    // `x` is taken as the knob's centre: with knob 20, width 120 and range 0 to 100, x = 60 gives
    // 50.
    return written(lower + (upper - lower) * (x - knob / 2) / (width - knob));
}

std::optional<double> GlassSliderRange::stepped(double value, int steps) const { return written(value + steps * step); }

std::optional<double> GlassSliderRange::written(double raw) const
{
    // std::round takes halves away from zero; the multiples count from zero, not from the lower bound.
    if (!std::isfinite(raw))
        return std::nullopt;
    // Clamping after rounding keeps a bound reachable when it is no multiple: with step 5 and
    // lower 2, a raw 2 rounds to 0 and returns to 2.
    double value = std::min(upper, std::max(lower, step * std::round(raw / step)));
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

GlassSliderLook glassSliderLook(const Accent& accent, bool focused)
{
    GlassSliderLook look;
    look.rail = Surface::control();
    look.railStroke = Surface::controlStroke();
    look.fill = accent.gradient();
    look.knob = Color(0xFFFFFF, 1);
    look.knobStroke = Color(0x000000, 0.08);
    look.knobShadow = {Color(0x000000, 0.25), 2, 0, 1};
    look.glow = focused ? Shadow{accent.top.opacity(0.7), 6, 0, 0} : Shadow{accent.top.opacity(0.3), 4, 0, 0};
    look.valueColor = Ink::secondary();
    return look;
}

} // namespace tessary::ui
