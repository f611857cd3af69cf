/*
 * Pins down the drawing helpers behind controls and their shadows with hand-worked numbers. The
 * first tests build outlines for a frame and compare their elements, hit tests and stroke insets.
 * The blur tests run in place on 8-bit coverage planes, where a value sits at row times stride
 * plus column, so the stride may exceed the width. The last tests cover what saves blurring:
 * stretching a small plane to a larger size, and a byte-limited store that looks planes up by key
 * and hands out shared results.
 */
#include "TessaryUI/Shapes/Blur.h"
#include "TessaryUI/Shapes/ShadowPlanes.h"
#include "TessaryUI/Shapes/Shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

using namespace tessary::ui;

namespace {

/// Every point the outline passes through or pulls towards.
std::vector<Point> points(const Path& path)
{
    std::vector<Point> all;
    for (const PathElement& element : path) {
        // A close element draws back to the start, so its own point is left out and cannot upset
        // the bounds check.
        if (element.kind == PathElement::Kind::close)
            continue;
        if (element.kind == PathElement::Kind::cubic) {
            all.push_back(element.control1);
            all.push_back(element.control2);
        }
        all.push_back(element.to);
    }
    return all;
}

} // namespace

TEST(Shape, ContinuousCornersReachFurtherAlongTheEdgesThanCircles)
{
    // The frame starts away from zero with different x and y, so a path that forgets the origin or
    // swaps the axes fails.
    const Rect frame{10, 20, 200, 100};
    const Path continuous = Shape::roundedRectangle(20).path(frame);
    const Path circular = Shape::roundedRectangle(20, Shape::Corners::circular).path(frame);
    ASSERT_FALSE(continuous.empty());
    EXPECT_EQ(continuous.front().kind, PathElement::Kind::move);
    EXPECT_EQ(continuous.back().kind, PathElement::Kind::close);
    // This comes to about 40.57, while the circular outline leaves the same corner at 10 + 20 =
    // 30.
    EXPECT_NEAR(continuous.front().to.x, 10 + 20 * 1.52866483, 1e-9);
    EXPECT_EQ(circular.front().to, (Point{30, 20}));
    // A cubic curve stays within the hull of its end and control points, so checking those points
    // bounds the whole outline. The negative inset grows the frame by a hair to forgive rounding.
    for (const Path* path : {&continuous, &circular})
        for (Point p : points(*path))
            EXPECT_TRUE(frame.insetBy(-1e-9).contains(p)) << p;
    // The corner's outermost point along the diagonal lies further out on the circle than on the
    // continuous curve, which bends more gently.
    EXPECT_EQ(continuous.size(), 1 + 4 * 6 + 1u);
    // One move, two elements for each of the four corners and one close make 10; the continuous
    // outline spends six per corner and has 26.
    EXPECT_EQ(circular.size(), 1 + 4 * 2 + 1u);
}

TEST(Shape, SmallFramesAndCapsulesUseHalfCircles)
{
    const Rect pill{0, 0, 100, 30};
    const Path capsule = Shape::capsule().path(pill);
    // Half of the shorter side, 30 / 2 = 15, is the radius, so the top edge starts at x = 15.
    EXPECT_EQ(capsule.front().to, (Point{15, 0}));
    // A radius too large for a continuous corner falls back to quarter circles of half the height.
    EXPECT_EQ(Shape::roundedRectangle(40).path(pill), capsule);
    // Radius 0 drops the corner pieces: six elements instead of the ten of a circular outline, and
    // the second one ends right on the corner.
    const Path square = Shape::roundedRectangle(0).path(pill);
    EXPECT_EQ(square.size(), 6u);
    EXPECT_EQ(square[1].to, (Point{100, 0}));
}

TEST(Shape, CapsuleTakesClicksOnlyInsideItsOutline)
{
    const Rect pill{0, 0, 100, 30};
    const Shape capsule = Shape::capsule();
    // The left cap is centred on (15, 15) with radius 15. The point (3, 4) is inside the rectangle
    // but sqrt(12² + 11²), about 16.3, from that centre, so it misses; (1, 15) is 14 away and
    // hits.
    const std::pair<Point, bool> cases[] = {
        {{50, 15}, true},  {{1, 15}, true}, {{15, 1}, true},    {{99, 15}, true},  {{1, 1}, false},
        {{99, 29}, false}, {{3, 4}, false}, {{101, 15}, false}, {{50, -1}, false},
    };
    for (auto [point, inside] : cases)
        EXPECT_EQ(capsule.contains(pill, point), inside) << point;
    EXPECT_TRUE(Shape::roundedRectangle(0).contains(pill, {0.5, 0.5}));
}

TEST(Shape, StrokesInsideTheEdge)
{
    const Shape card = Shape::roundedRectangle(24);
    // A stroke is centred on its path, so a width of 1 moves the path in by 0.5 on each side to
    // keep the outer half within the frame. The radius shrinks by the same 0.5.
    EXPECT_EQ(card.strokeFrame({0, 0, 100, 50}, 1), (Rect{0.5, 0.5, 99, 49}));
    EXPECT_EQ(card.strokeShape(1).radius, 23.5);
    // The radius stops at 0 rather than becoming -0.5.
    EXPECT_EQ(Shape::roundedRectangle(0).strokeShape(1).radius, 0);
    // Insetting a width of 4 by 5 on both sides would give -6; the result collapses to an empty
    // rectangle at the centre instead.
    EXPECT_EQ((Rect{0, 0, 4, 4}).insetBy(5), (Rect{2, 2, 0, 0}));
}

TEST(Blur, SpreadsCoverageEvenlyAndKeepsItsAmount)
{
    const int size = 41;
    std::vector<std::uint8_t> plane(size * size, 0);
    // The square covers 15 to 25 on both axes and is centred on 20, which makes 12 and 28 mirror
    // positions in the checks below.
    for (int y = 15; y < 26; ++y)
        for (int x = 15; x < 26; ++x)
            plane[y * size + x] = 255;
    const long before = std::accumulate(plane.begin(), plane.end(), 0L);
    blurCoverage(plane, size, size, size, 3);
    const long after = std::accumulate(plane.begin(), plane.end(), 0L);
    // The total is 11 * 11 * 255 = 30855 and results are rounded to bytes, so a drift of up to
    // about 617 is accepted.
    EXPECT_NEAR(after, before, before * 0.02);
    EXPECT_LT(plane[20 * size + 20], 255) << "the centre lost some of its coverage";
    EXPECT_GT(plane[20 * size + 12], 0) << "coverage reached beyond the square";
    EXPECT_EQ(plane[20 * size + 12], plane[20 * size + 28]) << "symmetric";
    EXPECT_EQ(plane[12 * size + 20], plane[20 * size + 12]) << "the same along both axes";
    EXPECT_EQ(plane[0], 0);

    std::vector<std::uint8_t> sharp(plane);
    blurCoverage(sharp, size, size, size, 0.2);
    EXPECT_EQ(sharp, plane) << "too small a blur changes nothing";
}

TEST(Blur, LeavesTheBytesBetweenRowsAlone)
{
    // Image rows are often padded; whatever the padding holds must neither spread nor change.
    const int width = 10, height = 6, stride = 12;
    // Columns 10 and 11 of each row are padding, filled with high values so that any leak into the
    // image is easy to see.
    std::vector<std::uint8_t> plane(stride * height, 0);
    for (int row = 0; row < height; ++row) {
        plane[row * stride + 10] = 200;
        plane[row * stride + 11] = 255;
    }
    plane[2 * stride + 1] = 255;
    blurCoverage(plane, width, height, stride, 1.5);
    for (int row = 0; row < height; ++row) {
        EXPECT_EQ(plane[row * stride + 10], 200);
        EXPECT_EQ(plane[row * stride + 11], 255);
        // Column 9 touches the padding, and the one covered value lies eight columns away, so a
        // result of 10 or more could hardly come from the image itself.
        EXPECT_LT(plane[row * stride + 9], 10) << "row " << row << " took nothing from the padding";
    }
    // A diagonal neighbour gained coverage, which shows that the blur really ran, and along both
    // axes.
    EXPECT_GT(plane[3 * stride + 2], 0);
}

TEST(Blur, ShadowReachCoversThreeDeviationsAndTheOffset)
{
    EXPECT_EQ(shadowSigma(10), 5);
    // Sigma is half the blur radius: 10 gives 5, three deviations are 15, and the offset of 3
    // makes 18.
    EXPECT_EQ(shadowReach(Shadow{Color(0, 1), 10, 0, 3}), 18);
    EXPECT_EQ(shadowReach(Shadow{Color(0, 1), 8, 0, 2}), 14);
    EXPECT_EQ(shadowReach(Shadow{}), 0);
}

namespace {

// Makes a single unpadded row, so the byte count given is exactly what the plane adds to the
// store's size.
CoveragePlane planeOf(int bytes, std::uint8_t value = 0)
{
    return CoveragePlane{bytes, 1, bytes, std::vector<std::uint8_t>(static_cast<std::size_t>(bytes), value)};
}

} // namespace

TEST(Blur, NoValueFartherThanItsReachFromTheCoverageIsTouched)
{
    for (const double sigma : {0.3, 1.5, 5.0, 12.0}) {
        const int reach = blurReach(sigma);
        const int size = 2 * reach + 41;
        std::vector<std::uint8_t> plane(static_cast<std::size_t>(size) * size, 0);
        // The line is 2 * reach + 1 values tall, so the middle row has full coverage as far as the
        // blur can look up and down. Sideways there are 20 spare columns beyond the reach, where
        // an overrun would show.
        for (int y = 20; y <= 20 + 2 * reach; ++y)
            plane[static_cast<std::size_t>(y) * size + 20 + reach] = 255;
        blurCoverage(plane, size, size, size, sigma);
        const std::size_t middle = static_cast<std::size_t>(20 + reach) * size;
        int first = size, last = -1;
        for (int x = 0; x < size; ++x)
            if (plane[middle + x] > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        EXPECT_GE(first, 20) << sigma;
        EXPECT_LE(last, 20 + 2 * reach) << sigma;
        // Reach is zero just for sigmas below 0.5, which here means 0.3 alone.
        EXPECT_EQ(reach == 0, sigma < 0.5) << sigma;
    }
}

TEST(ShadowPlanes, AStretchRepeatsOneColumnAndOneRowOfTheSmallerPlane)
{
    // 3 rows of 4 values, each row padded to 5 bytes.
    const CoveragePlane small{4, 3, 5, {1, 2, 3, 4, 0, 5, 6, 7, 8, 0, 9, 10, 11, 12, 0}};
    // The counts are extra copies, so value 2 in column 1 appears three times: width 4 + 2 = 6,
    // height 3 + 1 = 4.
    const CoveragePlane full = PlaneStretch{.columns = 2, .column = 1, .rows = 1, .row = 1}.applied(small);
    EXPECT_EQ(full.width, 6);
    EXPECT_EQ(full.height, 4);
    // The stride is worked out anew from the width, 6 padded to 8, and the source's stride of 5 is
    // not carried over.
    EXPECT_EQ(full.stride, 8);
    const std::vector<std::uint8_t> expected{1, 2,  2,  2,  3,  4,  0, 0, //
                                             5, 6,  6,  6,  7,  8,  0, 0, //
                                             5, 6,  6,  6,  7,  8,  0, 0, //
                                             9, 10, 10, 10, 11, 12, 0, 0};
    EXPECT_EQ(full.bytes, expected);

    const CoveragePlane taller = PlaneStretch{.rows = 2, .row = 2}.applied(small);
    EXPECT_EQ(taller.width, 4);
    EXPECT_EQ(taller.height, 5);
    // Comparing from the start of row 4 to the end also proves that a width of 4 gets no padding.
    EXPECT_EQ(std::vector<std::uint8_t>(taller.bytes.begin() + 4 * taller.stride, taller.bytes.end()),
              (std::vector<std::uint8_t>{9, 10, 11, 12}));
}

TEST(ShadowPlanes, AShapeDrawnAgainAlikeTakesItsPlaneAndAnyDifferenceBlursAnew)
{
    const ShadowKey key{Shape::roundedRectangle(12), {320, 200.5}, 2, 0, 3, 10, 255, 230};
    ShadowPlanes planes(1024);
    EXPECT_EQ(planes.find(key), nullptr);
    const auto kept = planes.keep(key, planeOf(16, 7));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(planes.find(key), kept);
    EXPECT_EQ(planes.find(ShadowKey(key)), kept) << "an equal key made anew";

    const std::vector<std::pair<const char*, void (*)(ShadowKey&)>> changes{
        {"kind", [](ShadowKey& k) { k.shape = Shape::capsule(); }},
        {"corner radius", [](ShadowKey& k) { k.shape.radius = 11; }},
        {"corners", [](ShadowKey& k) { k.shape.corners = Shape::Corners::circular; }},
        {"width", [](ShadowKey& k) { k.size.width = 321; }},
        {"height", [](ShadowKey& k) { k.size.height = 200.25; }},
        {"scale", [](ShadowKey& k) { k.scale = 1; }},
        {"x", [](ShadowKey& k) { k.x = 1; }},
        {"y", [](ShadowKey& k) { k.y = 2; }},
        {"blur", [](ShadowKey& k) { k.radius = 8; }},
        {"top alpha", [](ShadowKey& k) { k.alphaTop = 254; }},
        {"bottom alpha", [](ShadowKey& k) { k.alphaBottom = 255; }},
    };
    // One field changes on a fresh copy each time, so a comparison that skips a field finds the
    // kept plane and the failure names that field.
    for (const auto& [field, change] : changes) {
        ShadowKey other = key;
        change(other);
        EXPECT_EQ(planes.find(other), nullptr) << field;
    }
}

TEST(ShadowPlanes, HoldAtMostTheirCapacityAndLetThePlaneUsedLongestAgoGoFirst)
{
    const auto keyOf = [](double width) { return ShadowKey{Shape::capsule(), {width, 20}}; };
    ShadowPlanes planes(100);
    planes.keep(keyOf(1), planeOf(40));
    planes.keep(keyOf(2), planeOf(40));
    // Finding a plane counts as using it. This lookup makes plane 2 the oldest, so when a third 40
    // bytes would bring the total to 120, plane 2 goes and 80 remain.
    EXPECT_NE(planes.find(keyOf(1)), nullptr);
    planes.keep(keyOf(3), planeOf(40));
    EXPECT_EQ(planes.find(keyOf(2)), nullptr) << "used longest ago";
    EXPECT_NE(planes.find(keyOf(1)), nullptr);
    EXPECT_NE(planes.find(keyOf(3)), nullptr);
    EXPECT_EQ(planes.size(), 80u);

    // A plane kept again for the same shape takes the old one's place.
    const auto replaced = planes.keep(keyOf(3), planeOf(30, 9));
    EXPECT_EQ(planes.find(keyOf(3)), replaced);
    // The replaced 40 bytes are taken off before the new 30 are counted: 80 - 40 + 30 = 70.
    EXPECT_EQ(planes.size(), 70u);

    // Too large to keep at all: handed back whole, and nothing else goes for it.
    const auto large = planes.keep(keyOf(4), planeOf(101, 5));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->bytes.size(), 101u);
    EXPECT_EQ(planes.find(keyOf(4)), nullptr);
    EXPECT_NE(planes.find(keyOf(1)), nullptr);
    EXPECT_EQ(planes.size(), 70u);

    // A plane that is handed out stays whole after it is let go.
    const auto held = planes.find(keyOf(1));
    // A plane of exactly the capacity is still kept, which forces out all the others; the held
    // pointer keeps its 40 bytes alive.
    planes.keep(keyOf(5), planeOf(100));
    EXPECT_EQ(planes.find(keyOf(1)), nullptr);
    EXPECT_EQ(held->bytes.size(), 40u);
}
