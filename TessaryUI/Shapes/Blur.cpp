#include "TessaryUI/Shapes/Blur.h"

#include <algorithm>
#include <array>
#include <cmath>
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

/// One box average along a line of `count` values `stride` apart, with a running sum.
void boxLine(std::uint8_t* line, int count, int stride, int radius, std::vector<int>& scratch)
{
    scratch.assign(count, 0);
    for (int i = 0; i < count; ++i)
        scratch[i] = line[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += scratch[i];
    for (int i = 0; i < count; ++i) {
        line[i * stride] = static_cast<std::uint8_t>((sum + window / 2) / window);
        const int entering = i + radius + 1, leaving = i - radius;
        if (entering < count)
            sum += scratch[entering];
        if (leaving >= 0)
            sum -= scratch[leaving];
    }
}

} // namespace

void blurCoverage(std::span<std::uint8_t> plane, int width, int height, int stride, double sigma)
{
    if (sigma < 0.5 || width <= 0 || height <= 0 || stride < width ||
        plane.size() < static_cast<std::size_t>(stride) * (height - 1) + width)
        return;
    std::vector<int> scratch;
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        for (int row = 0; row < height; ++row)
            boxLine(plane.data() + static_cast<std::size_t>(row) * stride, width, 1, radius, scratch);
        for (int column = 0; column < width; ++column)
            boxLine(plane.data() + column, height, stride, radius, scratch);
    }
}

} // namespace tessary::ui
