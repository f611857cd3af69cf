#pragma once

#include "TessaryUI/LoopLayerView/LayerModel.h"

#include <array>
#include <optional>

namespace tessary::ui {

/// One soft band of white light sent across a frame from left to right each time a value changes: a
/// glint that marks a fresh change. At rest the band lies past the right edge, unseen.
namespace Shimmer {

/// White at these opacities, from left to right.
inline constexpr std::array<double, 3> bandOpacities{0, 0.35, 0};
inline constexpr std::array<double, 3> restingLocations{1, 1.15, 1.3};
inline constexpr const char* sweepKey = "sweep";

/// "locations" from [−0.3, −0.15, 0] to the resting ones over 0.45 s, ease-in-out.
LayerAnimation sweep();

/// The band's layer, swept on each trigger that differs from the last one seen. The value present when
/// it is made never sweeps; under reduced motion a changed trigger is remembered but nothing runs.
template <typename T>
class Band {
public:
    Band(const T& trigger, bool reduceMotion) : last_(trigger), reduceMotion_(reduceMotion)
    {
        layer_.set("locations", {restingLocations.begin(), restingLocations.end()});
    }

    const LayerModel& layer() const { return layer_; }
    /// How many sweeps ran.
    int sweeps() const { return sweeps_; }

    /// Whether a sweep started.
    bool update(const T& trigger, bool reduceMotion)
    {
        reduceMotion_ = reduceMotion;
        if (last_ && *last_ == trigger)
            return false;
        last_ = trigger;
        if (reduceMotion_)
            return false;
        // A sweep started during another replaces it.
        layer_.add(sweepKey, Shimmer::sweep());
        ++sweeps_;
        return true;
    }
    void finished() { layer_.remove(sweepKey); }

private:
    std::optional<T> last_;
    bool reduceMotion_;
    LayerModel layer_;
    int sweeps_ = 0;
};

} // namespace Shimmer

} // namespace tessary::ui
