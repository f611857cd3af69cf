/*
 * Places a check badge in a frame and runs its entrance on two layer models. Badge::play writes
 * the final values first and lays the animations over them, so taking an animation off through
 * finished leaves the end state in place. The badge counts as settled only once the keys that play
 * added have been finished.
 */
#include "TessaryUI/MotionPieces/CheckDraw.h"

#include "TessaryUI/Motion/Motion.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui::CheckDraw {

namespace {

double side(double points) { return std::isfinite(points) && points > 0 ? points : 0; }

} // namespace

// The floor takes over below a size of 15, and an unusable size still gives 1.5.
double lineWidth(double size) { return std::max(0.1 * side(size), 1.5); }

double symbolSize(double size) { return 0.5 * side(size); }

Geometry geometry(Size frame)
{
    const double width = side(frame.width), height = side(frame.height);
    const double s = std::min(width, height);
    const Rect disc{(width - s) / 2, (height - s) / 2, s, s};
    // The mark's points, measured with y pointing up from the disc's lower-left corner, turned to y
    // pointing down in the frame.
    auto point = [&](double x, double y) { return Point{disc.x + x * s, disc.y + s - y * s}; };
    // In a 20 × 20 frame the middle point (0.44, 0.37) lands at (8.8, 12.6), and the line is 2
    // wide.
    return {disc, {point(0.29, 0.52), point(0.44, 0.37), point(0.72, 0.65)}, lineWidth(s)};
}

Badge::Badge(bool reduceMotion) : reduceMotion_(reduceMotion)
{
    disc_.set("opacity", {0});
    disc_.set("transform.scale", {1});
    // The mark starts whole, because the reduced entrance fades only the disc and never draws the
    // stroke.
    check_.set("strokeEnd", {1});
}

void Badge::play()
{
    played_ = true;
    disc_.set("opacity", {1});
    disc_.set("transform.scale", {1});
    check_.set("strokeEnd", {1});
    if (reduceMotion_) {
        const motion::Timing fade = motion::spring030.reduced().value_or(motion::easeOut018);
        disc_.add(fadeKey, LayerAnimation::timed("opacity", fade, {0}, {1}));
        return;
    }
    disc_.add(growKey, LayerAnimation::spring("transform.scale", motion::spring030, {0.6}, {1}));
    check_.add(strokeKey, LayerAnimation::timed("strokeEnd", {0.35, motion::Curve::easeOut()}, {0}, {1}));
}

void Badge::finished(const std::string& key)
{
    disc_.remove(key);
    check_.remove(key);
}

bool Badge::isSettled() const
{
    return check_.scalar("strokeEnd", 0) == 1 && disc_.scalar("transform.scale", 0) == 1 &&
           disc_.scalar("opacity", 0) == 1 && disc_.animations.empty() && check_.animations.empty();
}

} // namespace tessary::ui::CheckDraw
