/*
 * Computes edges, overlap and union of rectangles whose width or height may be negative. The edge
 * methods sort out the sign, and the rest builds on them, so results come out with sizes that are
 * not negative. The null rectangle, marked by an infinite origin, is handled before any arithmetic
 * on edges.
 */
#include "TessaryKit/geometry/Rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessary {

Rect Rect::null()
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return Rect(infinity, infinity, 0, 0);
}

bool Rect::isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }

bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

double Rect::width() const { return isNull() ? 0 : std::abs(size.width); }

double Rect::height() const { return isNull() ? 0 : std::abs(size.height); }

// With origin 10 and width -4 the rectangle runs from 6 to 10, so the origin is its right edge.
double Rect::minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }

double Rect::minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }

double Rect::maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }

double Rect::maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }

Rect Rect::standardized() const
{
    if (isNull())
        return null();
    return Rect(minX(), minY(), width(), height());
}

Rect Rect::intersection(const Rect& other) const
{
    if (isNull() || other.isNull())
        return null();
    const double left = std::max(minX(), other.minX());
    const double bottom = std::max(minY(), other.minY());
    const double right = std::min(maxX(), other.maxX());
    const double top = std::min(maxY(), other.maxY());
    // Rectangles that share only an edge meet in a line: a rectangle without area, not the null one.
    if (!(left <= right) || !(bottom <= top))
        return null();
    return Rect(left, bottom, right - left, top - bottom);
}

Rect Rect::united(const Rect& other) const
{
    // A null rectangle has infinite edges, which would stretch the union without end, so the other
    // one is returned alone.
    if (isNull())
        return other.standardized();
    if (other.isNull())
        return standardized();
    const double left = std::min(minX(), other.minX());
    const double bottom = std::min(minY(), other.minY());
    return Rect(left, bottom, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - bottom);
}

bool operator==(const Rect& a, const Rect& b)
{
    // Null rectangles are equal whatever their sizes or whichever coordinate is infinite.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const Rect x = a.standardized(), y = b.standardized();
    return x.origin == y.origin && x.size == y.size;
}

} // namespace tessary
