#pragma once

#include "TessaryKit/motion/MotionSpec.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>

namespace tessary::ui {

/// An animation of a view: a timing (a duration on a curve) or a spring.
struct Animation {
    enum class Kind { timing, spring };

    Kind kind = Kind::timing;
    /// For a timing animation.
    motion::Timing timing;
    /// For a spring animation.
    motion::Spring spring;
    /// Seconds over which a spring blends into a spring that replaces it.
    double blendDuration = 0;

    static constexpr Animation of(const motion::Timing& timing) { return {Kind::timing, timing, {}, 0}; }
    static constexpr Animation of(const motion::Spring& spring) { return {Kind::spring, {}, spring, 0}; }

    /// Seconds until the animation is over: the timing's duration, or the spring's settling duration.
    double duration() const;

    friend constexpr bool operator==(const Animation&, const Animation&) = default;
};

/// The control points of a cubic timing function from (0, 0) to (1, 1), in single precision.
struct TimingFunction {
    std::array<float, 4> controlPoints{};
    friend bool operator==(const TimingFunction&, const TimingFunction&) = default;
};

/// A layer animation of one property over a timing.
struct BasicAnimation {
    std::string keyPath;
    double duration = 0;
    TimingFunction timingFunction;
    friend bool operator==(const BasicAnimation&, const BasicAnimation&) = default;
};

/// A layer spring animation of one property, moving like the view spring of the same response and damping.
struct SpringAnimation {
    std::string keyPath;
    double mass = 1;
    double stiffness = 0;
    double damping = 0;
    double initialVelocity = 0;
    /// The spring's own settling duration.
    double duration = 0;
    friend bool operator==(const SpringAnimation&, const SpringAnimation&) = default;
};

/// The UI kit's single source of animation timing: the family's motion values as animations, with the
/// kit's one rule for reduced motion. The static tokens are the full-motion forms; a piece that uses one
/// directly handles reduced motion itself.
namespace Motion {

#define MOTION_TOKEN(name) inline constexpr Animation name = Animation::of(motion::name);
#include "TessaryKit/motion/MotionSpec.def"

/// The timing as an animation; with `reduce`, its reduced form, or nothing (change at once) when it has none.
std::optional<Animation> animation(const motion::Timing& timing, bool reduce);
/// The spring as an animation; with `reduce`, its reduced form, or nothing when it has none.
std::optional<Animation> animation(const motion::Spring& spring, bool reduce);
/// The kit's standard spring for a change of state (0.35 / 0.8); with `reduce`, ease-in-out over 0.15 s.
/// Never nothing.
Animation standard(bool reduce);
/// The slow spring 0.7 / 0.8; nothing with `reduce`.
std::optional<Animation> slow(bool reduce);

/// The curve as a cubic timing function; the three standard eases have their usual control points.
TimingFunction timingFunction(const motion::Curve& curve);
/// A layer animation of the key path with the timing's duration and timing function.
BasicAnimation basicAnimation(std::string keyPath, const motion::Timing& timing);
/// A layer spring of mass 1 with the spring's stiffness and damping, lasting its settling duration.
SpringAnimation springAnimation(std::string keyPath, const motion::Spring& spring);

} // namespace Motion

/// Whether motion must be reduced: the host's override when it set one, otherwise the system's setting.
struct ReduceMotion {
    bool system = false;
    std::optional<bool> override;

    bool value() const { return override.value_or(system); }
};

std::ostream& operator<<(std::ostream& out, const Animation& animation);

} // namespace tessary::ui
