#pragma once

#include "TessaryKit/motion/MotionSpec.h"

#include <vector>

namespace tessary::ui {

/// One piece of a timing curve drawn as a cubic bezier: it starts where the previous piece ended (the
/// first at (0, 0)); x is the share of the time passed, y the share of the way moved.
struct CubicSegment {
    double control1x = 0, control1y = 0;
    double control2x = 0, control2y = 0;
    double endx = 0, endy = 0;
    friend bool operator==(const CubicSegment&, const CubicSegment&) = default;
};

/// A damped spring pulling a value from 0 to 1, started at rest unless given a velocity.
class SpringCurve {
public:
    /// How close to 1 the value must stay, for good, before the spring counts as settled.
    static constexpr double settledWithin = 0.001;

    SpringCurve(double mass, double stiffness, double damping, double initialVelocity = 0);
    /// Mass 1 with the stiffness and damping coefficient of the spring.
    static SpringCurve of(const motion::Spring& spring);

    /// The value after `seconds`; an underdamped spring overshoots 1 before it settles.
    double value(double seconds) const;
    /// The value's rate of change after `seconds`, per second.
    double velocity(double seconds) const;
    /// Seconds until the value stays within `settledWithin` of 1.
    double settlingDuration() const;
    /// The motion over its settling duration as `segments` cubic pieces that meet the spring's value and
    /// slope at every joint; the last piece ends exactly at (1, 1).
    std::vector<CubicSegment> bezierSpline(int segments) const;

private:
    /// The largest distance from 1 the value can have at `seconds` or later, for a decaying spring.
    double envelope(double seconds) const;

    enum class Regime { underdamped, critical, overdamped };

    double omega_; // undamped angular frequency
    double zeta_;  // damping ratio
    Regime regime_;
    // The distance from 1, u = value − 1, starting at a = −1 with the given velocity:
    //   underdamped  u = e^(−decay t) (a cos ωd t + b sin ωd t),  decay = ζω, ωd = ω √(1 − ζ²)
    //   critical     u = e^(−ω t) (a + b t)
    //   overdamped   u = c1 e^(r1 t) + c2 e^(r2 t),               r = −ω (ζ ∓ √(ζ² − 1))
    double a_ = -1;
    double b_ = 0;
    double decay_ = 0, dampedOmega_ = 0;
    double r1_ = 0, r2_ = 0, c1_ = 0, c2_ = 0;
};

} // namespace tessary::ui
