/*
 * Builds the one-shot sweep, which ends on the resting locations so that removing it causes no
 * jump.
 */
#include "TessaryUI/MotionPieces/Shimmer.h"

namespace tessary::ui::Shimmer {

LayerAnimation sweep()
{
    return LayerAnimation::basic("locations", {-0.3, -0.15, 0}, {restingLocations.begin(), restingLocations.end()},
                                 0.45, LayerCurve::of(motion::Curve::easeInOut()));
}

} // namespace tessary::ui::Shimmer
