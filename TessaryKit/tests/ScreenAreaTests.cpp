/*
 * Checks the geometry behind selecting part of the screen: a drag becomes a rectangle, is flipped
 * between upward and downward coordinates, cut to the displays, judged for size and labelled.
 * Negative sizes are accepted throughout and read in standard form.
 */
#include "TessaryKit/screen/ScreenArea.h"

#include <gtest/gtest.h>

#include <limits>

using tessary::Point;
using tessary::Rect;
namespace ScreenArea = tessary::ScreenArea;

TEST(ScreenArea, SpansADragEitherWay)
{
    EXPECT_EQ(ScreenArea::rect({100, 80}, {20, 10}), Rect(20, 10, 80, 70));
    EXPECT_EQ(ScreenArea::rect({20, 10}, {100, 80}), Rect(20, 10, 80, 70));
    EXPECT_EQ(ScreenArea::rect({5, 5}, {5, 5}), Rect(5, 5, 0, 0));

    const Rect area(0, 0, 100, 50);
    // The new y is the height less the far edge: 900 - (0 + 50) = 850. Applying it twice restores
    // the rectangle, as the next check shows.
    EXPECT_EQ(ScreenArea::flipped(area, 900), Rect(0, 850, 100, 50));
    EXPECT_EQ(ScreenArea::flipped(ScreenArea::flipped(Rect(12, 30, 40, 20), 900), 900), Rect(12, 30, 40, 20));
    // With height -20 the area spans 50 to 70, so the flipped y is 100 - 70 = 30.
    EXPECT_EQ(ScreenArea::flipped(Rect(10, 70, 40, -20), 100), Rect(10, 30, 40, 20));
}

TEST(ScreenArea, KeepsThePartOnTheScreens)
{
    const Rect left(0, 0, 1440, 900);
    const Rect right(1440, 0, 1440, 900);
    // Taller than its neighbour, so a selection over both can include a region on no display:
    // below, x 2800 to 2880 and y 900 to 1100 is part of the bounding rectangle though neither
    // display covers it.
    const Rect tall(2880, 0, 1080, 1920);
    EXPECT_EQ(ScreenArea::visiblePart({}, Rect(10, 10, 100, 100)), std::nullopt);
    EXPECT_EQ(ScreenArea::visiblePart({left}, Rect(2000, 10, 100, 100)), std::nullopt);
    // Touching the edge meets the screen in a line, which holds nothing.
    EXPECT_EQ(ScreenArea::visiblePart({left}, Rect(1440, 10, 100, 100)), std::nullopt);
    EXPECT_EQ(ScreenArea::visiblePart({left}, Rect(-50, -50, 100, 100)), Rect(0, 0, 50, 50));
    // Across two displays of one height: the rectangle cut to their outer edges.
    EXPECT_EQ(ScreenArea::visiblePart({left, right}, Rect(1000, 800, 1000, 300)), Rect(1000, 800, 1000, 100));
    // Across displays of different heights: the pieces' bounding rectangle.
    EXPECT_EQ(ScreenArea::visiblePart({right, tall}, Rect(2800, 800, 200, 300)), Rect(2800, 800, 200, 300));
    EXPECT_EQ(ScreenArea::visiblePart({left, right}, Rect(1500, 10, -200, 20)), Rect(1300, 10, 200, 20));
}

TEST(ScreenArea, NamesAndJudgesTheSelectionsSize)
{
    // Both sides must reach 4, whatever their sign.
    EXPECT_TRUE(ScreenArea::isUsable(Rect(0, 0, 4, 4)));
    EXPECT_TRUE(ScreenArea::isUsable(Rect(0, 0, -4, 10)));
    EXPECT_FALSE(ScreenArea::isUsable(Rect(0, 0, 3.9, 100)));
    EXPECT_FALSE(ScreenArea::isUsable(Rect(0, 0, 100, 3.9)));

    // Sizes lose their sign and round to the nearest whole number, with halves going up: 479.5
    // gives 480 and -10.5 gives 11. Infinity, NaN and 1e19, which exceeds a signed 64-bit integer,
    // give empty text, while 9.2e18 still fits.
    const std::pair<Rect, const char*> cases[] = {
        {Rect(0, 0, 640.4, 479.5), "640 \u00D7 480"},
        {Rect(0, 0, 0, 0), "0 \u00D7 0"},
        {Rect(50, 50, -10.5, 0.49), "11 \u00D7 0"},
        {Rect(0, 0, std::numeric_limits<double>::infinity(), 10), ""},
        {Rect(0, 0, 10, 1e19), ""},
        {Rect(0, 0, std::numeric_limits<double>::quiet_NaN(), 10), ""},
        {Rect(0, 0, 9.2e18, 1), "9200000000000000000 \u00D7 1"},
    };
    for (const auto& [rect, text] : cases)
        EXPECT_EQ(ScreenArea::sizeText(rect), text) << rect.size.width << " by " << rect.size.height;
}
