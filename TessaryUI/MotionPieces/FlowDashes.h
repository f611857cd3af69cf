#pragma once

#include "TessaryUI/LoopLayerView/LayerModel.h"
#include "TessaryUI/Shapes/Shape.h"

#include <array>
#include <optional>

namespace tessary::ui {

/// A dashed straight line between two points of its frame whose dashes travel from the first to the
/// second: the moving fill of progress that has no known fraction. Still when motion is reduced,
/// nobody sees it, it is drawn offscreen or its speed is not a positive number.
namespace FlowDashes {

/// Dashes 3 points long and gaps 11 points long: one period is 14 points.
inline constexpr std::array<double, 2> dashPattern{3, 11};
inline constexpr double period = 14;

/// "lineDashPhase" 0 → −14, linear, 1 / `cyclesPerSecond` seconds a period, without end; nothing for a
/// speed that is not a finite positive number.
std::optional<LayerAnimation> loop(double cyclesPerSecond);
/// Whether the loop running now must give way to the loop of `cyclesPerSecond`: a change of speed
/// starts the flow over, an unchanged speed leaves it running.
bool needsNewLoop(const std::optional<LayerAnimation>& current, double cyclesPerSecond);

/// The line in a frame of `size`, from and to given as shares of it (y downwards).
struct Line {
    Point from;
    Point to;
    friend bool operator==(const Line&, const Line&) = default;
};
/// Shares or sizes that are not finite numbers count as 0.
Line line(Point from, Point to, Size size);

/// The pattern as a pen takes it, in stroke widths; zeros (no dashes to draw) for a width that is not a
/// finite positive number.
std::array<double, 2> penPattern(double lineWidth);
/// A dash phase in points as a pen's offset, in stroke widths; a dash phase of −14 moves the dashes one
/// period forward.
double penOffset(double phase, double lineWidth);

} // namespace FlowDashes

} // namespace tessary::ui
