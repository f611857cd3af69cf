#include "TessaryUI/Motion/SpringCurve.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

namespace {

// Ratios this close to 1 are treated as critically damped: the underdamped and overdamped formulas
// divide by a frequency that vanishes there.
constexpr double criticalBand = 1e-6;

} // namespace

SpringCurve::SpringCurve(double mass, double stiffness, double damping, double initialVelocity)
    : omega_(std::sqrt(stiffness / mass)), zeta_(damping / (2 * std::sqrt(stiffness * mass)))
{
    if (zeta_ < 1 - criticalBand) {
        regime_ = Regime::underdamped;
        decay_ = zeta_ * omega_;
        dampedOmega_ = omega_ * std::sqrt(1 - zeta_ * zeta_);
        b_ = (initialVelocity + decay_ * a_) / dampedOmega_;
    } else if (zeta_ <= 1 + criticalBand) {
        regime_ = Regime::critical;
        b_ = initialVelocity + omega_ * a_;
    } else {
        regime_ = Regime::overdamped;
        const double root = std::sqrt(zeta_ * zeta_ - 1);
        r1_ = -omega_ * (zeta_ - root);
        r2_ = -omega_ * (zeta_ + root);
        c2_ = (initialVelocity - r1_ * a_) / (r2_ - r1_);
        c1_ = a_ - c2_;
    }
}

SpringCurve SpringCurve::of(const motion::Spring& spring)
{
    return SpringCurve(1, spring.stiffness(), spring.dampingCoefficient());
}

double SpringCurve::value(double t) const
{
    switch (regime_) {
    case Regime::underdamped:
        return 1 + std::exp(-decay_ * t) * (a_ * std::cos(dampedOmega_ * t) + b_ * std::sin(dampedOmega_ * t));
    case Regime::critical:
        return 1 + std::exp(-omega_ * t) * (a_ + b_ * t);
    case Regime::overdamped:
        return 1 + c1_ * std::exp(r1_ * t) + c2_ * std::exp(r2_ * t);
    }
    return 1;
}

double SpringCurve::velocity(double t) const
{
    switch (regime_) {
    case Regime::underdamped: {
        const double c = std::cos(dampedOmega_ * t), s = std::sin(dampedOmega_ * t);
        return std::exp(-decay_ * t) * ((b_ * dampedOmega_ - decay_ * a_) * c - (a_ * dampedOmega_ + decay_ * b_) * s);
    }
    case Regime::critical:
        return std::exp(-omega_ * t) * (b_ - omega_ * (a_ + b_ * t));
    case Regime::overdamped:
        return c1_ * r1_ * std::exp(r1_ * t) + c2_ * r2_ * std::exp(r2_ * t);
    }
    return 0;
}

double SpringCurve::envelope(double t) const
{
    switch (regime_) {
    case Regime::underdamped:
        return std::hypot(a_, b_) * std::exp(-decay_ * t);
    case Regime::critical:
        return (std::abs(a_) + std::abs(b_) * t) * std::exp(-omega_ * t);
    case Regime::overdamped:
        return std::abs(c1_) * std::exp(r1_ * t) + std::abs(c2_) * std::exp(r2_ * t);
    }
    return 0;
}

double SpringCurve::settlingDuration() const
{
    if (!(omega_ > 0) || !(zeta_ > 0) || !std::isfinite(omega_))
        return 0;
    // Every envelope decays for good once it has passed its peak; only the critical one may first rise,
    // up to the time where (|a| + |b| t) e^(−ωt) turns.
    double low = 0;
    if (regime_ == Regime::critical && b_ != 0)
        low = std::max(0.0, 1 / omega_ - std::abs(a_) / std::abs(b_));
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
