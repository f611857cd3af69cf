/*
 * Computes a pop-up's frame in one pass without state: the wanted position comes from the anchor,
 * the limits from the room less its margins, and then each axis is fitted separately.
 */
#include "TessaryKit/screen/PopupPlace.h"

#include <algorithm>

namespace tessary::PopupPlace {

Placed place(const Rect& room, const Rect& from, Size size, const Options& options)
{
    const Rect anchor = from.standardized();
    const double width = std::max(0.0, size.width);
    const double height = std::max(0.0, size.height);
    const double startX = options.endAligned ? anchor.maxX() - width : anchor.minX();
    const double belowY = anchor.maxY() + options.gap;
    const Rect inside = room.standardized();
    const double left = inside.minX() + options.margin;
    const double right = inside.maxX() - options.margin;
    const double top = inside.minY() + options.margin;
    const double bottom = inside.maxY() - options.margin;
    // Margins can cross a small room's edges: 8 wide with margin 5 gives left 5, right 3.
    if (inside.isNull() || right <= left || bottom <= top)
        return {Rect(startX, belowY, width, height), false};

    const double shownWidth = std::min(width, right - left);
    // The width is cut first, since std::clamp is undefined once its upper bound falls below left.
    const double x = std::clamp(startX, left, right - shownWidth);

    // Each side's room starts at `from`, or at the room's edge where `from` lies beyond it.
    const double belowStart = std::clamp(belowY, top, bottom);
    const double aboveEnd = std::clamp(anchor.minY() - options.gap, top, bottom);
    const double roomBelow = bottom - belowStart;
    const double roomAbove = aboveEnd - top;
    if (height <= roomBelow)
        return {Rect(x, belowStart, shownWidth, height), false};
    // Room 0 to 100, margin 5, gap 2, anchor 70 to 80: 13 remain below, 63 above, so height 40
    // opens at y 28.
    if (height <= roomAbove)
        return {Rect(x, aboveEnd - height, shownWidth, height), true};
    if (roomAbove > roomBelow)
        return {Rect(x, top, shownWidth, roomAbove), true};
    return {Rect(x, belowStart, shownWidth, roomBelow), false};
}

} // namespace tessary::PopupPlace
