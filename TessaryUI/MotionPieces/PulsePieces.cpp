/*
 * Builds the breathing loops for a dot and a glyph, and decides which way a changed number rolls.
 * The loops take no reduced-motion flag, so whoever runs them must leave them off.
 */
#include "TessaryUI/MotionPieces/PulsePieces.h"

#include <cmath>

namespace tessary::ui {

namespace Pulse {

LayerAnimation dotLoop()
{
    LayerAnimation loop =
        LayerAnimation::basic("opacity", {1}, {0.35}, 0.9, LayerCurve::of(motion::Curve::easeInOut()));
    loop.autoreverses = true;
    loop.repeatCount = LayerAnimation::withoutEnd;
    return loop;
}

LayerAnimation glyphLoop()
{
    LayerAnimation loop = LayerAnimation::basic("", {}, {}, 1.1, LayerCurve::of(motion::Curve::easeInOut()));
    loop.autoreverses = true;
    loop.repeatCount = LayerAnimation::withoutEnd;
    // Scale and opacity share the outer animation's 1.1 s, curve, reversal and repeat, which keeps
    // them in step.
    loop.group = {
        LayerAnimation::basic("transform.scale", {0.94}, {1.08}, 0),
        LayerAnimation::basic("opacity", {0.75}, {1}, 0),
    };
    return loop;
}

double drawnSize(double size) { return std::isfinite(size) && size > 0 ? size : 0; }

double glyphFrame(double size) { return 1.4 * drawnSize(size); }

} // namespace Pulse

namespace RollingNumber {

Change change(double from, double to, bool reduce)
{
    // Equal values (a text-only change) and values that cannot be ordered do not roll.
    if (reduce || !(from < to || from > to))
        return {};
    // Reduced motion has already returned above, so the full 0.6 s form is requested here.
    return {from < to ? Roll::up : Roll::down, Motion::animation(motion::easeOut060, false)};
}

} // namespace RollingNumber

} // namespace tessary::ui
