#pragma once

#include "TessaryKit/motion/MotionSpec.h"
#include "TessaryUI/Motion/Motion.h"

#include <array>
#include <optional>

namespace tessary::ui {

/// A spring bump of a view's scale each time a value changes (never on first appearance): up to the
/// peak in 0.1 s and back to 1 in 0.25 s, both on the 0.3 / 0.72 spring. Under reduced motion the view
/// never scales.
namespace Bump {

struct Keyframe {
    double scale = 1;
    /// Seconds.
    double duration = 0;
    motion::Spring spring;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// Nothing under reduced motion; a peak that is not a finite number bumps to 1.
std::optional<std::array<Keyframe, 2>> keyframes(double scale, bool reduce);

} // namespace Bump

/// A staggered fade and rise on a view's first appearance: each item of a list waits 0.03 s more than
/// the one before (items past the seventh wait 0.18 s), then fades in while rising 8 points over the
/// 0.32 s glide. Under reduced motion it fades over 0.15 s with no wait and no rise. Offscreen it shows
/// in place at once.
namespace Arrive {

struct Look {
    double opacity = 1;
    double offsetY = 0;
    friend bool operator==(const Look&, const Look&) = default;
};

Look look(bool shown, bool offscreen, bool reduce);
/// Whether appearing starts the arrival: only when not shown yet and not offscreen.
bool startsOnAppear(bool shown, bool offscreen);
std::optional<Animation> animation(bool reduce);
/// Seconds before the item at `index` starts.
double delay(int index, bool reduce);

} // namespace Arrive

/// A lift with a soft highlight under the pointer: scale 1.02 and a shadow, ease-out over 0.12 s. Under
/// reduced motion the highlight still shows but nothing lifts.
namespace HoverLift {

struct Look {
    /// White at this opacity over the view's rounded rectangle.
    double highlightOpacity = 0;
    double scale = 1;
    /// Black at this opacity.
    double shadowOpacity = 0;
    double shadowRadius = 0;
    double shadowY = 0;
    friend bool operator==(const Look&, const Look&) = default;
};

Look look(bool hovering, bool reduce);
inline constexpr Animation animation = Motion::easeOut012;

} // namespace HoverLift

/// Two views that share their geometry, so one grows into the other; under reduced motion they simply
/// appear and disappear.
namespace Grows {

inline bool matchesGeometry(bool reduce) { return !reduce; }

} // namespace Grows

} // namespace tessary::ui
