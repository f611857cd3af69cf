#pragma once

namespace tessary {

/// A point in a plane, in points; which way y grows is the caller's convention.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace tessary
