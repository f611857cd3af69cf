/*
 * Holds the rules that turn a view's state and the reduced-motion flag into keyframes, looks and
 * delays. The functions keep no state, so the caller must remember what has been shown or hovered.
 */
#include "TessaryUI/MotionPieces/MotionModifiers.h"

#include <cmath>

namespace tessary::ui {

namespace Bump {

std::optional<std::array<Keyframe, 2>> keyframes(double scale, bool reduce)
{
    if (reduce)
        return std::nullopt;
    const double peak = std::isfinite(scale) ? scale : 1;
    return std::array<Keyframe, 2>{Keyframe{peak, 0.1, motion::spring030}, Keyframe{1, 0.25, motion::spring030}};
}

} // namespace Bump

namespace Arrive {

Look look(bool shown, bool offscreen, bool reduce)
{
    const bool visible = shown || offscreen;
    // Reduced motion removes the 8-point offset but keeps the hidden opacity of 0, which leaves a
    // plain fade.
    return {visible ? 1.0 : 0.0, visible || reduce ? 0.0 : 8.0};
}

bool startsOnAppear(bool shown, bool offscreen) { return !shown && !offscreen; }

std::optional<Animation> animation(bool reduce) { return Motion::animation(motion::glide032, reduce); }

double delay(int index, bool reduce) { return reduce ? 0 : motion::stagger(index); }

} // namespace Arrive

namespace HoverLift {

Look look(bool hovering, bool reduce)
{
    const bool lifted = hovering && !reduce;
    Look shown;
    // The highlight follows hovering alone, outside the lifted branch, so it survives reduced
    // motion.
    shown.highlightOpacity = hovering ? 0.05 : 0;
    if (lifted) {
        shown.scale = 1.02;
        shown.shadowOpacity = 0.18;
        shown.shadowRadius = 10;
        shown.shadowY = 4;
    }
    return shown;
}

} // namespace HoverLift

} // namespace tessary::ui
