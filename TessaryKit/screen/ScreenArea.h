#pragma once

// The rules of dragging out an area of the screen, on rectangles in points. The Mac's screen
// coordinates put the origin at the bottom left of the main display; windows and images put it at
// the top left; `flipped` turns one into the other.

#include "TessaryKit/geometry/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace tessary::ScreenArea {

/// The rectangle spanned by a drag, whichever of the two points it started from.
Rect rect(Point from, Point to);

/// The same rectangle measured from the other vertical edge of a display `height` points high.
Rect flipped(const Rect& rect, double height);

/// The smallest rectangle holding every part of `rect` that lies on a screen, the screens taken in
/// order; nothing when it lies on none, or only touches one along an edge. Across displays of
/// different heights the answer may hold points that lie on no display.
std::optional<Rect> visiblePart(const std::vector<Rect>& screens, const Rect& rect);

/// At least 4 by 4 points.
bool isUsable(const Rect& rect);

/// The width and height rounded to whole points, halves away from zero: "640 × 480". Empty when
/// either is too large for a whole number (an infinite rectangle).
std::string sizeText(const Rect& rect);

} // namespace tessary::ScreenArea
