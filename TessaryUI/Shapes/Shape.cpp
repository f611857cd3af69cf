#include "TessaryUI/Shapes/Shape.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace tessary::ui {

Rect Rect::insetBy(double amount) const
{
    const double w = std::max(0.0, width - 2 * amount), h = std::max(0.0, height - 2 * amount);
    return {x + (width - w) / 2, y + (height - h) / 2, w, h};
}

bool Rect::contains(Point point) const
{
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
}

namespace {

// A quarter circle drawn as one cubic curve has its control points this far along the tangents.
constexpr double kappa = 0.5522847498307936;

// One continuous corner, for the top-right corner of a frame: pairs (along the top edge from the
// corner, down from the top edge) in units of the radius. The curve starts 1.528665 radii before the
// corner and runs through three cubic pieces joined by two short straight lines.
struct CornerStep {
    bool line;
    double toAlong, toDown;
    double c1Along = 0, c1Down = 0, c2Along = 0, c2Down = 0;
};

constexpr double continuousReach = 1.52866483;

// clang-format off
constexpr CornerStep continuousCorner[] = {
    {false, 0.66993427, 0.06549600, 1.08849323, 0.00000000, 0.86840689, 0.02203943},
    {true, 0.63149399, 0.07491100},
    {false, 0.07491176, 0.63149399, 0.37282392, 0.16905899, 0.16906013, 0.37282401},
    {true, 0.06549569, 0.66993493},
    {false, 0.00000000, 1.52866471, 0.02203963, 0.86840701, 0.00000000, 1.08849299},
};
// clang-format on

/// Appends the steps of an outline.
class Outline {
public:
    explicit Outline(Path& path) : path_(path) {}

    void move(double x, double y) { path_.push_back({PathElement::Kind::move, {x, y}, {}, {}}); }
    void line(double x, double y) { path_.push_back({PathElement::Kind::line, {x, y}, {}, {}}); }
    void cubic(Point c1, Point c2, Point to) { path_.push_back({PathElement::Kind::cubic, to, c1, c2}); }
    void close() { path_.push_back({PathElement::Kind::close, {}, {}, {}}); }

private:
    Path& path_;
};

/// Maps (along, down) in radius units to a point of one corner. Corners are visited clockwise; for each,
/// "along" runs back from the corner along the edge arriving at it and "down" along the edge leaving it.
struct Corner {
    Point at;
    Point alongUnit; // direction from the corner back along the arriving edge
    Point downUnit;  // direction from the corner along the leaving edge
    double radius;

    Point point(double along, double down) const
    {
        return {at.x + (alongUnit.x * along + downUnit.x * down) * radius,
                at.y + (alongUnit.y * along + downUnit.y * down) * radius};
    }
};

void addContinuousCorner(Outline& outline, const Corner& corner)
{
    for (const CornerStep& step : continuousCorner) {
        const Point to = corner.point(step.toAlong, step.toDown);
        if (step.line)
            outline.line(to.x, to.y);
        else
            outline.cubic(corner.point(step.c1Along, step.c1Down), corner.point(step.c2Along, step.c2Down), to);
    }
}

void addCircularCorner(Outline& outline, const Corner& corner)
{
    const Point to = corner.point(0, 1);
    outline.cubic(corner.point(1 - kappa, 0), corner.point(0, 1 - kappa), to);
}

/// The radius the corners take in `frame`: half the shorter side for a capsule, else the shape's radius
/// held between 0 and that half.
double cornerRadius(const Shape& shape, const Rect& frame)
{
    const double shortest = std::min(frame.width, frame.height);
    return shape.kind == Shape::Kind::capsule ? shortest / 2 : std::clamp(shape.radius, 0.0, shortest / 2);
}

} // namespace

double Shape::cornerReach(const Rect& frame) const
{
    const double r = cornerRadius(*this, frame);
    // A continuous corner reaches 1.53 radii along each edge; when the frame is too small for that the
    // corner falls back to a quarter circle, which needs only one radius.
    const bool continuous = kind == Kind::roundedRectangle && corners == Corners::continuous;
    return continuous && r * continuousReach <= std::min(frame.width, frame.height) / 2 ? r * continuousReach : r;
}

Path Shape::path(const Rect& frame) const
{
    Path path;
    Outline outline(path);
    const double r = cornerRadius(*this, frame);
    const double reach = cornerReach(frame);
    const bool continuous = r > 0 && reach > r;
    const double left = frame.x, top = frame.y, right = frame.x + frame.width, bottom = frame.y + frame.height;

    const Corner frameCorners[] = {
        {{right, top}, {-1, 0}, {0, 1}, r},
        {{right, bottom}, {0, -1}, {-1, 0}, r},
        {{left, bottom}, {1, 0}, {0, -1}, r},
        {{left, top}, {0, 1}, {1, 0}, r},
    };
    outline.move(left + reach, top);
    for (const Corner& corner : frameCorners) {
        const Point start = corner.point(reach / std::max(r, 1e-12), 0);
        outline.line(r > 0 ? start.x : corner.at.x, r > 0 ? start.y : corner.at.y);
        if (r <= 0)
            continue;
        if (continuous)
            addContinuousCorner(outline, corner);
        else
            addCircularCorner(outline, corner);
    }
    outline.close();
    return path;
}

Shape Shape::strokeShape(double lineWidth) const
{
    Shape inset = *this;
    inset.radius = std::max(0.0, radius - lineWidth / 2);
    return inset;
}

bool Shape::contains(const Rect& frame, Point point) const
{
    if (!frame.contains(point))
        return false;
    const double r = cornerRadius(*this, frame);
    // The nearest point of the inner rectangle whose corners are the circles' centres.
    const double cx = std::clamp(point.x, frame.x + r, frame.x + frame.width - r);
    const double cy = std::clamp(point.y, frame.y + r, frame.y + frame.height - r);
    const double dx = point.x - cx, dy = point.y - cy;
    return dx * dx + dy * dy <= r * r;
}

std::ostream& operator<<(std::ostream& out, const Point& point)
{
    return out << "(" << point.x << ", " << point.y << ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& rect)
{
    return out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " × " << rect.height << ")";
}

} // namespace tessary::ui
