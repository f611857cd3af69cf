#include "TessaryUI/GlassWindow/GlassWindow.h"

#include "TessaryKit/text/Copy.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

namespace GlassWindow {

std::optional<tessary::Rect> fittedFrame(bool resizable, const tessary::Rect& frame, double contentHeight,
                                         const std::optional<tessary::Rect>& visibleFrame)
{
    // A height that is not a number would give the window a frame of nothing.
    if (resizable || !std::isfinite(contentHeight) || contentHeight <= 0)
        return std::nullopt;
    double target = std::ceil(contentHeight);
    if (visibleFrame)
        target = std::min(target, visibleFrame->height());
    const double height = frame.height();
    // Measured against the whole points the window takes, not the content's own fraction: a window of 300
    // points for content of 300.4 grows to 301.
    if (std::abs(height - target) <= 0.5)
        return std::nullopt;
    double y = frame.minY() + height - target;
    if (visibleFrame) {
        // The bottom clamp first, the top clamp last: a window taller than the screen keeps its top in view.
        y = std::max(y, visibleFrame->minY());
        y = std::min(y, visibleFrame->maxY() - target);
    }
    return tessary::Rect(frame.minX(), y, frame.width(), target);
}

bool escapeCloses(bool closesOnEscape, bool isEscape, const Modifiers& held)
{
    return closesOnEscape && isEscape && held == Modifiers{};
}

Framing framing(bool resizable, const PlatformAnswers& answers)
{
    if (answers.moveRefused || (resizable && answers.resizeRefused))
        return {.frameless = false, .ownControls = false, .resizesByEdges = false};
    return {.frameless = true, .ownControls = true, .resizesByEdges = resizable};
}

Edges resizeEdges(bool resizesByEdges, tessary::Size size, tessary::Point point)
{
    const double width = size.width;
    const double height = size.height;
    if (!resizesByEdges || !(point.x >= 0 && point.x < width && point.y >= 0 && point.y < height))
        return {};
    const double band = TitleStrip::edgeBand;
    const double reach = TitleStrip::cornerReach;
    Edges edges;
    // In a window narrower than two bands both would hold: the nearer one wins.
    edges.left = point.x < band && point.x < width / 2;
    edges.right = point.x >= width - band && !edges.left;
    edges.top = point.y < band && point.y < height / 2;
    edges.bottom = point.y >= height - band && !edges.top;
    // Near a corner along one edge, the press takes the corner.
    if ((edges.left || edges.right) && !edges.top && !edges.bottom) {
        edges.top = point.y < reach && point.y < height / 2;
        edges.bottom = point.y >= height - reach && !edges.top;
    } else if ((edges.top || edges.bottom) && !edges.left && !edges.right) {
        edges.left = point.x < reach && point.x < width / 2;
        edges.right = point.x >= width - reach && !edges.left;
    }
    return edges;
}

int handedDirection(const Edges& edges)
{
    if (edges.top)
        return edges.left ? 0 : edges.right ? 2 : 1;
    if (edges.bottom)
        return edges.left ? 6 : edges.right ? 4 : 5;
    if (edges.left)
        return 7;
    return edges.right ? 3 : 8;
}

} // namespace GlassWindow

namespace HostedPanel {

tessary::Size fittingSize(tessary::Size wanted)
{
    const auto side = [](double value, double least) {
        return std::isfinite(value) ? std::max(std::ceil(value), least) : least;
    };
    return {side(wanted.width, minimumSize.width), side(wanted.height, minimumSize.height)};
}

} // namespace HostedPanel

std::vector<StepDot> StepDots::dots(int count, int current, const Accent& accent)
{
    std::vector<StepDot> dots;
    for (int index = 0; index < count; ++index) {
        StepDot dot;
        if (index == current) {
            dot.place = StepDot::Place::current;
            dot.width = 22;
            dot.fill = accent.gradient();
        } else if (index < current) {
            dot.place = StepDot::Place::before;
            dot.fill = Gradient::solid(Ink::secondary());
        } else {
            dot.fill = Gradient::solid(Surface::controlStrong());
        }
        dots.push_back(dot);
    }
    return dots;
}

std::string StepDots::label(int count, int current) { return Copy::stepOf(Copy::Count(current) + 1, count); }

WindowInsets WindowInsets::of(bool topRule, double inset)
{
    WindowInsets insets;
    const double side = std::isfinite(inset) ? std::max(inset, 18.0) : 18.0;
    insets.horizontal = side;
    insets.bottom = side;
    insets.top = topRule ? 18 : 0;
    insets.rule = topRule;
    if (topRule)
        insets.ruleColor = Surface::hairline();
    return insets;
}

} // namespace tessary::ui
