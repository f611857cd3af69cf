#include "TessaryUI/LookPieces/GlassProgress.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

namespace {

double size(double points) { return std::isfinite(points) && points > 0 ? points : 0; }

} // namespace

double GlassProgressSpec::clamped(double value)
{
    // A value that is not a number would draw a fill of no width at all; it counts as nothing done.
    if (!(value > 0))
        return 0;
    return std::min(value, 1.0);
}

double GlassProgressSpec::fillWidth(double value, double width, double height)
{
    return std::max(clamped(value) * size(width), size(height));
}

GlassProgressSpec glassProgressSpec()
{
    GlassProgressSpec bar;
    bar.track = Surface::control();
    bar.trackStroke = Surface::controlStroke();
    return bar;
}

} // namespace tessary::ui
