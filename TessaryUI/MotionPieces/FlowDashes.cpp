/*
 * Builds the endless dash loop, decides when it must be replaced, and converts points into a pen's
 * stroke widths.
 */
#include "TessaryUI/MotionPieces/FlowDashes.h"

#include <cmath>

namespace tessary::ui::FlowDashes {

namespace {

double finite(double value) { return std::isfinite(value) ? value : 0; }

} // namespace

std::optional<LayerAnimation> loop(double cyclesPerSecond)
{
    if (!(std::isfinite(cyclesPerSecond) && cyclesPerSecond > 0))
        return std::nullopt;
    // One cycle shifts the phase by exactly one period, so the repeat shows no jump; 2 cycles per
    // second last 0.5 s each.
    LayerAnimation flow = LayerAnimation::basic("lineDashPhase", {0}, {-period}, 1 / cyclesPerSecond);
    flow.repeatCount = LayerAnimation::withoutEnd;
    return flow;
}

bool needsNewLoop(const std::optional<LayerAnimation>& current, double cyclesPerSecond)
{
    // Exact comparison works because loop computes the duration with this same expression.
    return !current || !current->group.empty() || current->keyPath != "lineDashPhase" ||
           current->duration != 1 / cyclesPerSecond;
}

Line line(Point from, Point to, Size size)
{
    const double width = finite(size.width), height = finite(size.height);
    return {{finite(from.x) * width, finite(from.y) * height}, {finite(to.x) * width, finite(to.y) * height}};
}

std::array<double, 2> penPattern(double lineWidth)
{
    if (!(std::isfinite(lineWidth) && lineWidth > 0))
        return {0, 0};
    // A width of 2 gives {1.5, 5.5}, and penOffset turns −14 into −7, again one whole period.
    return {dashPattern[0] / lineWidth, dashPattern[1] / lineWidth};
}

double penOffset(double phase, double lineWidth)
{
    if (!(std::isfinite(lineWidth) && lineWidth > 0) || !std::isfinite(phase))
        return 0;
    return phase / lineWidth;
}

} // namespace tessary::ui::FlowDashes
