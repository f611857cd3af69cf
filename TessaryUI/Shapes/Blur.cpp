#include "TessaryUI/Shapes/Blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tessary::ui {

double shadowSigma(double radius) { return std::max(0.0, radius) / 2; }

int shadowReach(const Shadow& shadow)
{
    const double offset = std::max(std::abs(shadow.x), std::abs(shadow.y));
    return static_cast<int>(std::ceil(3 * shadowSigma(shadow.radius) + offset));
}

namespace {

/// The half widths of three boxes whose repeated averaging approximates a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma)
{
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m =
        (12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) / (-4.0 * lower - 4);
    const int smaller = static_cast<int>(std::lround(m));
    std::array<int, 3> radii{};
    for (int pass = 0; pass < passes; ++pass)
        radii[pass] = ((pass < smaller ? lower : upper) - 1) / 2;
    return radii;
}

/// The average of a box of `window` values for every sum they can make, rounded to the nearest: looked
/// up rather than divided for each value.
struct Averages {
    explicit Averages(int window) : of(static_cast<std::size_t>(255) * window + 1)
    {
        for (std::size_t sum = 0; sum < of.size(); ++sum)
            of[sum] = static_cast<std::uint8_t>((sum + window / 2) / window);
    }
    std::vector<std::uint8_t> of;
};

/// One box average along a row of `count` values, with a running sum. Values beyond the row's ends count
/// as 0.
void boxRow(std::uint8_t* row, int count, int radius, const Averages& averages, std::vector<std::uint8_t>& original)
{
    original.assign(row, row + count);
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += original[i];
    for (int i = 0; i < count; ++i) {
        row[i] = averages.of[sum];
        const int entering = i + radius + 1, leaving = i - radius;
        if (entering < count)
            sum += original[entering];
        if (leaving >= 0)
            sum -= original[leaving];
    }
}

/// The same average down every column at once: one running sum per column, the rows taken in the
/// order they lie in memory rather than a column at a time across them all. Each row is written over as
/// the pass reaches it; the last `radius + 1` rows' own values wait in a ring until the sums drop them.
void boxColumns(std::uint8_t* plane, int width, int height, int stride, int radius, const Averages& averages,
                std::vector<int>& sums, std::vector<std::uint8_t>& ring)
{
    const int ringRows = radius + 1;
    ring.resize(static_cast<std::size_t>(ringRows) * width);
    const auto rowAt = [&](int row) { return plane + static_cast<std::size_t>(row) * stride; };
    const auto keptRow = [&](int row) { return ring.data() + static_cast<std::size_t>(row % ringRows) * width; };
    sums.assign(width, 0);
    for (int row = 0; row <= std::min(radius, height - 1); ++row)
        for (int x = 0; x < width; ++x)
            sums[x] += rowAt(row)[x];
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = rowAt(row);
        std::copy(out, out + width, keptRow(row));
        for (int x = 0; x < width; ++x)
            out[x] = averages.of[sums[x]];
        const int entering = row + radius + 1, leaving = row - radius;
        if (entering < height)
            for (int x = 0; x < width; ++x)
                sums[x] += rowAt(entering)[x];
        if (leaving >= 0)
            for (int x = 0; x < width; ++x)
                sums[x] -= keptRow(leaving)[x];
    }
}

} // namespace

int blurReach(double sigma)
{
    if (sigma < 0.5)
        return 0;
    int reach = 0;
    for (int radius : boxRadii(sigma))
        reach += std::max(radius, 0);
    return reach;
}

void blurCoverage(std::span<std::uint8_t> plane, int width, int height, int stride, double sigma)
{
    if (sigma < 0.5 || width <= 0 || height <= 0 || stride < width ||
        plane.size() < static_cast<std::size_t>(stride) * (height - 1) + width)
        return;
    // Scratch the passes share: a row's own values along the rows, the ring down the columns.
    std::vector<int> sums;
    std::vector<std::uint8_t> scratch;
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        const Averages averages(2 * radius + 1);
        for (int row = 0; row < height; ++row)
            boxRow(plane.data() + static_cast<std::size_t>(row) * stride, width, radius, averages, scratch);
        boxColumns(plane.data(), width, height, stride, radius, averages, sums, scratch);
    }
}

} // namespace tessary::ui
