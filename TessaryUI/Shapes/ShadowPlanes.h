#pragma once

#include "TessaryUI/Shapes/Shape.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace tessary::ui {

/// All that the blurred coverage of a shape's shadow depends on: the outline in an item of `size`
/// points drawn at `scale` pixels per point, the shadow's offset and blur radius, and how opaque the
/// fill is at its top and bottom. Colours are not part of it: a shadow's tint goes on after the blur.
struct ShadowKey {
    Shape shape;
    Size size;
    double scale = 1;
    double x = 0;
    double y = 0;
    double radius = 0;
    int alphaTop = 255;
    int alphaBottom = 255;
    friend bool operator==(const ShadowKey&, const ShadowKey&) = default;
};

/// One blurred coverage plane: `height` rows of `width` 8-bit values, each row `stride` bytes long.
struct CoveragePlane {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> bytes;

    /// A plane of `width` by `height` values, all 0, its rows padded to four bytes.
    static CoveragePlane cleared(int width, int height);
};

/// How the shadow plane of a large shape is made from the plane of a smaller one. Along a straight edge
/// of the outline every column of the coverage is the same, and so is every column the blur takes from
/// such columns alone: the plane of a wide card is the plane of a narrow one with one of those columns
/// repeated, and likewise down the rows of a shape as opaque at its bottom as at its top. A card of any
/// size then blurs only a plane about the size of its corners.
struct PlaneStretch {
    /// The columns the smaller plane lacks, and the column of it repeated in their place: the full
    /// plane's columns up to `column` are the smaller one's, the next `columns` repeat it, and the rest
    /// are the smaller one's from `column + 1` on.
    int columns = 0;
    int column = 0;
    /// The same down the rows.
    int rows = 0;
    int row = 0;

    /// The full plane from the smaller `plane`.
    CoveragePlane applied(const CoveragePlane& plane) const;
    friend bool operator==(const PlaneStretch&, const PlaneStretch&) = default;
};

/// The stretch for the shadow of `shape` filling `frame` (in points) moved by `x`, `y` points, in a
/// plane of `width` by `height` pixels at `scale` pixels per point, each value blurred from `blurReach`
/// pixels on either side. Rows stretch only when the fill is as opaque at the bottom as at the top
/// (`evenFill`); none does where the straight edges are too short to give a column to spare.
PlaneStretch planeStretch(const Shape& shape, const Rect& frame, double x, double y, double scale, int width,
                          int height, int blurReach, bool evenFill);

/// The shadow planes of the shapes drawn last, so that a shape drawn again with the same outline, size
/// and blur (its new colour under the pointer, the same card in another row, a window opened again)
/// takes its plane instead of blurring anew. Holds planes of at most `capacity` bytes in all; the plane
/// used longest ago goes first, and a plane larger than the whole capacity is handed back unkept. Safe
/// to use from several threads, as each window may draw on a thread of its own.
class ShadowPlanes {
public:
    explicit ShadowPlanes(std::size_t capacity) : capacity_(capacity) {}

    /// The plane kept for `key`, now the one used last; null when none is kept.
    std::shared_ptr<const CoveragePlane> find(const ShadowKey& key);
    /// Keeps `plane` for `key` in place of any plane kept for it, and hands it back.
    std::shared_ptr<const CoveragePlane> keep(const ShadowKey& key, CoveragePlane plane);

    /// The bytes of the planes kept.
    std::size_t size() const;

    /// The planes every shape of the process shares.
    static ShadowPlanes& shared();

private:
    struct Entry {
        ShadowKey key;
        std::shared_ptr<const CoveragePlane> plane;
    };

    mutable std::mutex lock_;
    std::size_t capacity_;
    std::size_t size_ = 0;
    /// The plane used last first.
    std::list<Entry> entries_;
};

} // namespace tessary::ui
