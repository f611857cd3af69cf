/*
 * Describes layer animations as plain data and answers where one stands at a given time. The
 * factories all end in `basic`, so spring and timed animations differ only in their duration and
 * curve. `passShare` builds on `totalDuration`, and the model stores animations and resting values
 * by separate keys without advancing either.
 */
#include "TessaryUI/LoopLayerView/LayerModel.h"

#include <cmath>

namespace tessary::ui {

LayerAnimation LayerAnimation::basic(std::string keyPath, std::vector<double> from, std::vector<double> to,
                                     double duration, LayerCurve curve)
{
    LayerAnimation animation;
    animation.keyPath = std::move(keyPath);
    animation.from = std::move(from);
    animation.to = std::move(to);
    animation.duration = duration;
    animation.curve = curve;
    return animation;
}

LayerAnimation LayerAnimation::spring(std::string keyPath, const motion::Spring& spring, std::vector<double> from,
                                      std::vector<double> to)
{
    // This needs the key path intact, so it must come before the next line moves it away.
    const SpringAnimation layer = Motion::springAnimation(keyPath, spring);
    return basic(std::move(keyPath), std::move(from), std::move(to), layer.duration, LayerCurve::of(spring));
}

LayerAnimation LayerAnimation::timed(std::string keyPath, const motion::Timing& timing, std::vector<double> from,
                                     std::vector<double> to)
{
    return basic(std::move(keyPath), std::move(from), std::move(to), timing.duration, LayerCurve::of(timing.curve));
}

double LayerAnimation::totalDuration() const
{
    if (endless())
        return withoutEnd;
    // Endless loops, a NaN count among them, have returned above; other unusable counts and
    // durations become 0. Three autoreversing passes of 2 seconds last 3 * 2 * 2 = 12.
    const double passes = std::isfinite(repeatCount) && repeatCount > 0 ? repeatCount : 0;
    const double pass = std::isfinite(duration) && duration > 0 ? duration : 0;
    return passes * pass * (autoreverses ? 2 : 1);
}

double LayerAnimation::passShare(double seconds) const
{
    // A pass with no usable length cannot be divided by, so it counts as having arrived.
    if (!(std::isfinite(duration) && duration > 0) || !std::isfinite(seconds))
        return 1;
    if (seconds <= 0)
        return 0;
    const double total = totalDuration();
    const double at = std::min(seconds, total);
    // With autoreverse a pass covers both directions. For a duration of 2 and one pass, second 3
    // gives 2 - 3 / 2 = 0.5 on the way back, and second 4 gives 0.
    const double pass = autoreverses ? 2 * duration : duration;
    double within = std::fmod(at, pass);
    // The end of the last pass, not the start of one more.
    if (within == 0 && at > 0)
        within = pass;
    if (!autoreverses)
        return within / duration;
    return within <= duration ? within / duration : 2 - within / duration;
}

void LayerModel::add(const std::string& key, LayerAnimation animation)
{
    // `adds` does not go down on removal, so serials are not reused and a replaced animation can
    // be told from its equal successor.
    animations[key] = Running{std::move(animation), ++adds};
}

bool LayerModel::remove(const std::string& key) { return animations.erase(key) > 0; }

const LayerAnimation* LayerModel::animation(const std::string& key) const
{
    const auto found = animations.find(key);
    return found == animations.end() ? nullptr : &found->second.animation;
}

std::vector<double> LayerModel::value(const std::string& keyPath, std::vector<double> fallback) const
{
    const auto found = values.find(keyPath);
    return found == values.end() ? fallback : found->second;
}

double LayerModel::scalar(const std::string& keyPath, double fallback) const
{
    const auto found = values.find(keyPath);
    // A stored but empty list also yields the fallback here, whereas `value` returns it empty.
    return found == values.end() || found->second.empty() ? fallback : found->second.front();
}

} // namespace tessary::ui
