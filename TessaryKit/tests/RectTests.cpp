/*
 * Pins down how rectangles with negative sizes, empty ones and the null one are read, compared and
 * combined. Readers, equality and set operations work on the standard form, while null stays
 * distinct from empty: it is the answer when nothing meets, and it adds nothing to a union.
 */
#include "TessaryKit/geometry/Rect.h"

#include <gtest/gtest.h>

#include <limits>

using tessary::Rect;

TEST(Rect, ReadsNegativeSizesInTheirStandardForm)
{
    // Spans 6 to 10 across and 14 to 20 upwards, so the origin given is the far corner.
    const Rect flipped(10, 20, -4, -6);
    EXPECT_EQ(flipped.width(), 4);
    EXPECT_EQ(flipped.height(), 6);
    EXPECT_EQ(flipped.minX(), 6);
    EXPECT_EQ(flipped.maxY(), 20);
    EXPECT_EQ(flipped.standardized().origin, (tessary::Point{6, 14}));
    EXPECT_EQ(flipped, Rect(6, 14, 4, 6));
    EXPECT_NE(flipped, Rect(10, 20, 4, 6));
    EXPECT_FALSE(flipped.isEmpty());
    EXPECT_TRUE(Rect(3, 3, 0, 5).isEmpty());
    EXPECT_FALSE(Rect(3, 3, 0, 5).isNull());
}

TEST(Rect, TellsTheNullRectangleFromAnEmptyOne)
{
    const Rect null = Rect::null();
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_EQ(null.width(), 0);
    EXPECT_EQ(null.height(), 0);
    // One infinite origin coordinate is enough for null, even with a size of 5 by 5.
    EXPECT_EQ(null, Rect(std::numeric_limits<double>::infinity(), 0, 5, 5));
    EXPECT_NE(null, Rect());
    EXPECT_EQ(null.standardized(), null);
}

TEST(Rect, IntersectsAndUnites)
{
    const Rect a(0, 0, 10, 10);
    EXPECT_EQ(a.intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    // The second rectangle covers 5 to 15 and -5 to 5; cut to 0 to 10 both ways, that leaves 5 by
    // 5 at (5, 0).
    EXPECT_EQ(a.intersection(Rect(15, 5, -10, -10)), Rect(5, 0, 5, 5));
    EXPECT_TRUE(a.intersection(Rect(20, 0, 5, 5)).isNull());
    EXPECT_TRUE(a.intersection(Rect::null()).isNull());
    // Touching along an edge meets in a line: empty, yet not null.
    const Rect edge = a.intersection(Rect(10, 2, 5, 5));
    EXPECT_FALSE(edge.isNull());
    EXPECT_TRUE(edge.isEmpty());
    EXPECT_EQ(edge, Rect(10, 2, 0, 5));

    EXPECT_EQ(a.united(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15));
    EXPECT_EQ(a.united(Rect::null()), a);
    EXPECT_EQ(Rect::null().united(Rect(4, 4, -2, -2)), Rect(2, 2, 2, 2));
    EXPECT_TRUE(Rect::null().united(Rect::null()).isNull());
}
