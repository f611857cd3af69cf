/*
 * Saves blurring work for large or repeated shadows. planeStretch finds the run of alike columns
 * and rows that a smaller plane can leave out, and applied puts them back by repeating one of
 * them. ShadowPlanes keeps finished planes in a list ordered by last use, with one mutex guarding
 * both the list and its byte count. Planes are handed out as shared pointers to const, so one
 * dropped from the list lives on for whoever still holds it.
 */
#include "TessaryUI/Shapes/ShadowPlanes.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

namespace {

/// The columns (or rows) from `start` to `end` points along one axis that the blur leaves alike: the
/// whole pixels between, held a pixel in from either end where a corner's last curve is antialiased, and
/// the blur's reach in from those; all but one of them are spared.
void spareAlong(double start, double end, double scale, int pixels, int blurReach, int& count, int& at)
{
    const int first = std::max(0, static_cast<int>(std::ceil(start * scale)) + 1) + blurReach;
    const int last = std::min(pixels, static_cast<int>(std::floor(end * scale)) - 1) - blurReach;
    // Pixels first to last - 1 are alike, and one must stay as the source of the copies. With
    // start 20, end 100, scale 2, 240 pixels and a reach of 10, first is 51 and last 189, so 137
    // of the 138 are spared. A shorter run leaves count and at untouched, at the 0 they hold in a
    // new PlaneStretch.
    if (last - first >= 2) {
        count = last - first - 1;
        at = first;
    }
}

} // namespace

PlaneStretch planeStretch(const Shape& shape, const Rect& frame, double x, double y, double scale, int width,
                          int height, int blurReach, bool evenFill)
{
    PlaneStretch stretch;
    if (frame.width <= 0 || frame.height <= 0 || scale <= 0)
        return stretch;
    const double reach = shape.cornerReach(frame);
    spareAlong(frame.x + x + reach, frame.x + x + frame.width - reach, scale, width, blurReach, stretch.columns,
               stretch.column);
    if (evenFill)
        spareAlong(frame.y + y + reach, frame.y + y + frame.height - reach, scale, height, blurReach, stretch.rows,
                   stretch.row);
    return stretch;
}

CoveragePlane CoveragePlane::cleared(int width, int height)
{
    const int stride = (width + 3) & ~3;
    return {width, height, stride, std::vector<std::uint8_t>(static_cast<std::size_t>(stride) * height, 0)};
}

CoveragePlane PlaneStretch::applied(const CoveragePlane& plane) const
{
    CoveragePlane full = CoveragePlane::cleared(plane.width + columns, plane.height + rows);
    for (int y = 0; y < full.height; ++y) {
        // With row 5 and rows 3, rows 5 to 8 of the full plane all read row 5 and row 9 reads row
        // 6.
        const int from = y <= row ? y : std::max(row, y - rows);
        const std::uint8_t* in = plane.bytes.data() + static_cast<std::size_t>(from) * plane.stride;
        std::uint8_t* out = full.bytes.data() + static_cast<std::size_t>(y) * full.stride;
        if (columns == 0) {
            std::copy(in, in + plane.width, out);
            continue;
        }
        out = std::copy(in, in + column + 1, out);
        out = std::fill_n(out, columns, in[column]);
        std::copy(in + column + 1, in + plane.width, out);
    }
    return full;
}

std::shared_ptr<const CoveragePlane> ShadowPlanes::find(const ShadowKey& key)
{
    const std::lock_guard guard(lock_);
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    if (found == entries_.end())
        return nullptr;
    // Relinks the node without copying it, so found stays valid for the return.
    entries_.splice(entries_.begin(), entries_, found);
    return found->plane;
}

std::shared_ptr<const CoveragePlane> ShadowPlanes::keep(const ShadowKey& key, CoveragePlane plane)
{
    auto kept = std::make_shared<const CoveragePlane>(std::move(plane));
    const std::size_t bytes = kept->bytes.size();
    const std::lock_guard guard(lock_);
    if (const auto old = std::ranges::find(entries_, key, &Entry::key); old != entries_.end()) {
        size_ -= old->plane->bytes.size();
        entries_.erase(old);
    }
    // Must come before the loop: with bytes within the capacity, the loop ends at the latest when
    // the list is empty and size_ is 0, so back() is not called on an empty list.
    if (bytes > capacity_)
        return kept;
    while (size_ + bytes > capacity_) {
        size_ -= entries_.back().plane->bytes.size();
        entries_.pop_back();
    }
    entries_.push_front({key, kept});
    size_ += bytes;
    return kept;
}

std::size_t ShadowPlanes::size() const
{
    const std::lock_guard guard(lock_);
    return size_;
}

ShadowPlanes& ShadowPlanes::shared()
{
    // A few windows' worth of shadows.
    static ShadowPlanes planes(24 * 1024 * 1024);
    return planes;
}

} // namespace tessary::ui
