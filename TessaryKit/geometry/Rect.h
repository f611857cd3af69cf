#pragma once

// A rectangle as the Mac's geometry has one: an origin and a size that may be negative, read in its
// standardised form (the same area with a non-negative size), and a null rectangle that stands for
// "no area at all", which differs from an empty rectangle lying at some place.

#include "TessaryKit/geometry/Point.h"
#include "TessaryKit/geometry/Size.h"

namespace tessary {

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point at, Size extent) : origin(at), size(extent) {}
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    /// The null rectangle: its origin lies at infinity and its size is 0. Intersecting rectangles that do
    /// not meet gives it, and it adds nothing to a union.
    static Rect null();

    /// True for the null rectangle, and for any rectangle whose origin is infinite.
    bool isNull() const;
    /// True for the null rectangle and for one without area (a width or a height of 0).
    bool isEmpty() const;

    /// The width and height without sign; 0 for the null rectangle.
    double width() const;
    double height() const;
    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;

    /// The same area with a non-negative size; the null rectangle stays null.
    Rect standardized() const;
    /// The area both cover; null when they do not meet, a rectangle without area when they only touch.
    Rect intersection(const Rect& other) const;
    /// The smallest rectangle that holds both; a null rectangle adds nothing.
    Rect united(const Rect& other) const;

    /// Equal areas: a rectangle equals its standardised form, and null rectangles equal each other.
    friend bool operator==(const Rect& a, const Rect& b);
};

} // namespace tessary
