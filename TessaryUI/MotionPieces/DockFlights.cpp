/*
 * Turns a flight and its progress into the position, scale and opacity of the picture. A flight is
 * made with a fresh id, joins a list through adding, and is then sampled by FlightPlace::at. Both
 * directions share one path, since a backward flight only mirrors its progress.
 */
#include "TessaryUI/MotionPieces/DockFlights.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

namespace {

constexpr std::size_t inTheAir = 3;

double finite(double value) { return std::isfinite(value) ? value : 0; }

Point middle(const Rect& rect)
{
    return {finite(rect.x) + finite(rect.width) / 2, finite(rect.y) + finite(rect.height) / 2};
}

Animation reducible(const motion::Spring& spring, bool reduce)
{
    static constexpr motion::Timing fallback{0.15, motion::Curve::easeInOut()};
    // A spring without a reduced form falls back to the short timing, so callers always get an
    // animation.
    return Motion::animation(spring, reduce).value_or(Animation::of(fallback));
}

} // namespace

DockFlight DockFlight::make(Rect from, Rect to, std::string tag, bool back)
{
    return {platform::UUID::random(), from, to, std::move(tag), back};
}

std::vector<DockFlight> DockFlight::adding(const DockFlight& flight, std::vector<DockFlight> flights, bool skip)
{
    if (!skip && flights.size() < inTheAir)
        flights.push_back(flight);
    return flights;
}

Animation DockFlight::animation(bool back) { return back ? Motion::spring042 : Motion::spring036; }

Animation DockFlight::backAnimation(bool reduce) { return reducible(motion::spring042, reduce); }

Animation DockFlight::outAnimation(bool reduce) { return reducible(motion::spring036, reduce); }

FlightPlace FlightPlace::at(const DockFlight& flight, double t)
{
    const double progress = finite(t);
    const double p = flight.back ? 1 - progress : progress;
    const Point from = middle(flight.from), to = middle(flight.to);
    FlightPlace place;
    // The centre is not clamped, so a progress past 1 carries the picture beyond the target while
    // scale and opacity stay at their limits.
    place.center = {from.x + p * (to.x - from.x), from.y + p * (to.y - from.y)};
    place.scale = p <= 0 ? 1 : 1 - 0.7 * std::min(p, 1.0);
    // At p = 0.8 the scale is 0.44 and the opacity 0.5; a backward flight is there at t = 0.2.
    place.opacity = p < 0.6 ? 1 : std::max(0.0, 1 - (p - 0.6) / 0.4);
    place.size = {std::max(finite(flight.from.width), 0.0), std::max(finite(flight.from.height), 0.0)};
    return place;
}

} // namespace tessary::ui
