#pragma once

#include <iosfwd>
#include <vector>

namespace tessary::ui {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

/// A rectangle in points, y growing downwards.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    /// Every edge moved inwards by `amount` (outwards when negative); never narrower than nothing.
    Rect insetBy(double amount) const;
    bool contains(Point point) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// One step of an outline: move, straight line, cubic curve through two control points, or close.
struct PathElement {
    enum class Kind { move, line, cubic, close };
    Kind kind = Kind::move;
    Point to;
    Point control1;
    Point control2;
    friend bool operator==(const PathElement&, const PathElement&) = default;
};

using Path = std::vector<PathElement>;

/// The outline of a control, card or panel: a rounded rectangle, or a capsule whose ends are half circles.
struct Shape {
    enum class Kind { roundedRectangle, capsule };
    enum class Corners {
        /// The corner curvature eases in along the edges, as on the system's own windows and cards.
        continuous,
        /// Quarter circles.
        circular,
    };

    Kind kind = Kind::roundedRectangle;
    double radius = 0;
    Corners corners = Corners::continuous;

    static Shape roundedRectangle(double radius, Corners corners = Corners::continuous)
    {
        return {Kind::roundedRectangle, radius, corners};
    }
    static Shape capsule() { return {Kind::capsule, 0, Corners::circular}; }

    /// The closed outline of the shape filling `frame`.
    Path path(const Rect& frame) const;
    /// How far from each corner of `frame` the outline curves along both edges that meet there; between
    /// the corners the edges are straight. A capsule's ends take half its shorter side.
    double cornerReach(const Rect& frame) const;
    /// The shape whose outline a stroke of `lineWidth` follows when it is drawn inside the edge: the
    /// same shape in the frame inset by half the width, its radius smaller by as much.
    Rect strokeFrame(const Rect& frame, double lineWidth) const { return frame.insetBy(lineWidth / 2); }
    Shape strokeShape(double lineWidth) const;
    /// Whether a point lies inside the shape in `frame`. Continuous corners are tested as the quarter
    /// circles of the same radius, which they follow to within a fraction of a point.
    bool contains(const Rect& frame, Point point) const;

    friend bool operator==(const Shape&, const Shape&) = default;
};

std::ostream& operator<<(std::ostream& out, const Point& point);
std::ostream& operator<<(std::ostream& out, const Rect& rect);

} // namespace tessary::ui
