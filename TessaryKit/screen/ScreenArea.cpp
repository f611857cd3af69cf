/*
 * Turns drags and screen layouts into rectangles and a size label, with no state between calls.
 * Positions are plain double arithmetic; only the label converts to integers, and it checks the
 * range first because an out-of-range cast is undefined.
 */
#include "TessaryKit/screen/ScreenArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessary {

namespace {

// The whole number nearest to a length, or nothing when none fits 64 bits. 2^63 is exact as a double;
// the largest 64-bit integer is not.
std::optional<std::int64_t> wholePoints(double length)
{
    const double rounded = std::round(length);
    constexpr double beyond = 9223372036854775808.0;
    // Negating the whole test also rejects NaN, which fails every comparison.
    if (!(rounded >= -beyond && rounded < beyond))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

} // namespace

Rect ScreenArea::rect(Point from, Point to)
{
    return Rect(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(from.x - to.x), std::abs(from.y - to.y));
}

Rect ScreenArea::flipped(const Rect& rect, double height)
{
    // The old bottom edge becomes the new top: in height 900, y 100 to 300 becomes y 600. Flipping
    // again restores 100.
    return Rect(rect.minX(), height - rect.maxY(), rect.width(), rect.height());
}

std::optional<Rect> ScreenArea::visiblePart(const std::vector<Rect>& screens, const Rect& rect)
{
    std::optional<Rect> visible;
    for (const auto& screen : screens) {
        const Rect piece = screen.intersection(rect);
        // Skipping empty pieces keeps a screen that is merely touched from stretching the union.
        if (piece.isEmpty())
            continue;
        visible = visible ? visible->united(piece) : piece;
    }
    return visible;
}

bool ScreenArea::isUsable(const Rect& rect) { return rect.width() >= 4 && rect.height() >= 4; }

std::string ScreenArea::sizeText(const Rect& rect)
{
    const auto width = wholePoints(rect.width());
    const auto height = wholePoints(rect.height());
    if (!width || !height)
        return {};
    return std::to_string(*width) + " \u00D7 " + std::to_string(*height);
}

} // namespace tessary
