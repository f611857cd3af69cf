#include "TessaryUI/Motion/SpringCurve.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

namespace {

// Ratios this close to 1 are treated as critically damped: the underdamped and overdamped formulas
// divide by a frequency that vanishes there.
constexpr double criticalBand = 1e-6;

} // namespace

// The displacement from the rest point, u = value − 1, starts at −1 with the given velocity:
//   underdamped  u = e^(−ζωt) (A cos ωd t + B sin ωd t),   ωd = ω √(1 − ζ²)
//   critical     u = e^(−ωt) (A + B t)
//   overdamped   u = C1 e^(r1 t) + C2 e^(r2 t),          r = −ω (ζ ∓ √(ζ² − 1))
SpringCurve::SpringCurve(double mass, double stiffness, double damping, double initialVelocity)
    : omega_(std::sqrt(stiffness / mass)),
      zeta_(damping / (2 * std::sqrt(stiffness * mass))),
      velocity0_(initialVelocity)
{
}

SpringCurve SpringCurve::of(const MotionSpec::Spring& spring)
{
    return SpringCurve(1, spring.stiffness(), spring.dampingCoefficient());
}

double SpringCurve::value(double t) const
{
    const double a = -1;
    if (zeta_ < 1 - criticalBand) {
        const double decay = zeta_ * omega_;
        const double wd = omega_ * std::sqrt(1 - zeta_ * zeta_);
        const double b = (velocity0_ + decay * a) / wd;
        return 1 + std::exp(-decay * t) * (a * std::cos(wd * t) + b * std::sin(wd * t));
    }
    if (zeta_ <= 1 + criticalBand) {
        const double b = velocity0_ + omega_ * a;
        return 1 + std::exp(-omega_ * t) * (a + b * t);
    }
    const double root = std::sqrt(zeta_ * zeta_ - 1);
    const double r1 = -omega_ * (zeta_ - root), r2 = -omega_ * (zeta_ + root);
    const double c2 = (velocity0_ - r1 * a) / (r2 - r1), c1 = a - c2;
    return 1 + c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
}

double SpringCurve::velocity(double t) const
{
    const double a = -1;
    if (zeta_ < 1 - criticalBand) {
        const double decay = zeta_ * omega_;
        const double wd = omega_ * std::sqrt(1 - zeta_ * zeta_);
        const double b = (velocity0_ + decay * a) / wd;
        const double c = std::cos(wd * t), s = std::sin(wd * t);
        return std::exp(-decay * t) * ((b * wd - decay * a) * c - (a * wd + decay * b) * s);
    }
    if (zeta_ <= 1 + criticalBand) {
        const double b = velocity0_ + omega_ * a;
        return std::exp(-omega_ * t) * (b - omega_ * (a + b * t));
    }
    const double root = std::sqrt(zeta_ * zeta_ - 1);
    const double r1 = -omega_ * (zeta_ - root), r2 = -omega_ * (zeta_ + root);
    const double c2 = (velocity0_ - r1 * a) / (r2 - r1), c1 = a - c2;
    return c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t);
}

double SpringCurve::envelope(double t) const
{
    const double a = -1;
    if (zeta_ < 1 - criticalBand) {
        const double decay = zeta_ * omega_;
        const double wd = omega_ * std::sqrt(1 - zeta_ * zeta_);
        const double b = (velocity0_ + decay * a) / wd;
        return std::hypot(a, b) * std::exp(-decay * t);
    }
    if (zeta_ <= 1 + criticalBand) {
        const double b = velocity0_ + omega_ * a;
        return (std::abs(a) + std::abs(b) * t) * std::exp(-omega_ * t);
    }
    const double root = std::sqrt(zeta_ * zeta_ - 1);
    const double r1 = -omega_ * (zeta_ - root), r2 = -omega_ * (zeta_ + root);
    const double c2 = (velocity0_ - r1 * a) / (r2 - r1), c1 = a - c2;
    return std::abs(c1) * std::exp(r1 * t) + std::abs(c2) * std::exp(r2 * t);
}

double SpringCurve::settlingDuration() const
{
    if (!(omega_ > 0) || !(zeta_ > 0) || !std::isfinite(omega_))
        return 0;
    // Every envelope decays for good once it has passed its peak; the critical one may first rise.
    double low = 0;
    if (zeta_ >= 1 - criticalBand && zeta_ <= 1 + criticalBand) {
        const double b = std::abs(velocity0_ - omega_);
        if (b > 0)
            low = std::max(0.0, 1 / omega_ - 1 / b);
    }
    if (envelope(low) < settledWithin)
        return low;
    double high = low + 1 / (zeta_ * omega_);
    while (envelope(high) >= settledWithin)
        high = low + 2 * (high - low);
    for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2;
        (envelope(middle) < settledWithin ? high : low) = middle;
    }
    return high;
}

std::vector<CubicSegment> SpringCurve::bezierSpline(int segments) const
{
    segments = std::max(segments, 1);
    const double duration = settlingDuration();
    std::vector<CubicSegment> spline;
    spline.reserve(segments);
    // Each piece is a cubic Hermite curve between two joints; with the x controls at thirds x runs
    // linearly with the curve parameter, so y follows the spring's value and slope at both ends.
    const double width = 1.0 / segments;
    double x0 = 0, y0 = 0, slope0 = velocity(0) * duration;
    for (int index = 1; index <= segments; ++index) {
        const bool last = index == segments;
        const double x1 = last ? 1.0 : index * width;
        const double y1 = last ? 1.0 : value(x1 * duration);
        const double slope1 = last ? 0.0 : velocity(x1 * duration) * duration;
        const double step = x1 - x0;
        spline.push_back({x0 + step / 3, y0 + slope0 * step / 3, x1 - step / 3, y1 - slope1 * step / 3, x1, y1});
        x0 = x1, y0 = y1, slope0 = slope1;
    }
    return spline;
}

} // namespace tessary::ui
