/*
 * Tests whether a window's content is wholly hidden by the windows above it. coveredWhole() gets
 * the content's area, the screen, the window's id and the stack listed from the bottom up; the
 * answer depends on what is left of the area once it is cut to the screen and the covering windows
 * are taken away. The first test varies the stack and the second the shapes of the windows in it.
 */
#include "TessaryUI/LoopLayerView/WindowCover.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessary::ui;
// The kit's geometry, not the shapes' rectangle of the same name.
using Box = tessary::Rect;

// The window 2 shows its content at 100,100 to 300,250 on a screen of 1000 by 800; the windows listed
// after it lie above it.
TEST(WindowCover, AWindowIsCoveredOnlyWhenOpaqueMappedWindowsAboveItHideAllOfItOnTheScreen)
{
    const Box screen(0, 0, 1000, 800);
    const Box area(100, 100, 200, 150);
    // The frame is larger than the content, by 24 points at the top and 4 on the other sides. Only
    // the content has to be hidden: a window exactly as large as the area is enough.
    const StackedWindow own = {.id = 2, .frame = Box(96, 76, 208, 178), .mapped = true, .opaque = true};
    const auto over = [](std::uint32_t id, Box frame) {
        return StackedWindow{.id = id, .frame = frame, .mapped = true, .opaque = true};
    };
    const StackedWindow whole = over(7, Box(0, 0, 1000, 800));
    // Two copies of the window over the screen, each with one flag cleared, show that a window
    // must be both mapped and opaque to hide anything.
    StackedWindow hidden = whole;
    hidden.mapped = false;
    StackedWindow seeThrough = whole;
    seeThrough.opaque = false;
    struct Case {
        const char* what;
        // Cut to the screen before it is looked at: an area from -100 to 100 only needs covering
        // from 0 to 100.
        Box area;
        std::vector<StackedWindow> stack;
        // False when window 2 is not in the stack or not mapped, even with a window over the whole
        // screen. True when the area lies wholly off the screen, as nothing of it shows.
        bool covered;
    };
    // Edges that meet leave no gap: pieces ending and starting at 200 cover, but a start at 201
    // leaves a strip one point wide. The four pieces leave a hole from 150,150 to 250,200, which
    // the last window fills exactly. Adding up areas would not do: two windows over the same 120
    // by 150 points come to 36000, more than the content's 30000, yet the part from 220 to 300
    // still shows.
    const Case cases[] = {
        {"alone", area, {own}, false},
        {"under a window over the screen", area, {own, whole}, true},
        {"above that window", area, {whole, own}, false},
        {"under a window taken off the screen", area, {own, hidden}, false},
        {"under a window the compositor blends", area, {own, seeThrough}, false},
        {"under a window just as large", area, {own, over(7, area)}, true},
        {"under a window one point short", area, {own, over(7, Box(100, 100, 199, 150))}, false},
        {"under two halves that meet",
         area,
         {own, over(7, Box(0, 0, 200, 800)), over(8, Box(200, 90, 500, 200))},
         true},
        {"under two halves with a gap",
         area,
         {own, over(7, Box(0, 0, 200, 800)), over(8, Box(201, 90, 500, 200))},
         false},
        {"under four pieces around a hole, the hole covered last",
         area,
         {own, over(3, Box(0, 0, 1000, 150)), over(4, Box(0, 200, 1000, 600)), over(5, Box(0, 0, 150, 800)),
          over(6, Box(250, 0, 750, 800)), over(8, Box(150, 150, 100, 50))},
         true},
        {"under four pieces around a hole",
         area,
         {own, over(3, Box(0, 0, 1000, 150)), over(4, Box(0, 200, 1000, 600)), over(5, Box(0, 0, 150, 800)),
          over(6, Box(250, 0, 750, 800))},
         false},
        {"under two windows over the same part, together larger than the window",
         area,
         {own, over(7, Box(0, 0, 220, 800)), over(8, Box(0, 0, 220, 800))},
         false},
        {"half off the screen, the rest covered", Box(-100, 100, 200, 150), {own, over(7, Box(0, 0, 100, 800))}, true},
        {"wholly off the screen", Box(1100, 100, 200, 150), {own}, true},
        {"not among the stacked windows", area, {whole}, false},
        {"not mapped", area, {StackedWindow{.id = 2, .frame = own.frame}, whole}, false},
    };
    for (const Case& row : cases)
        EXPECT_EQ(coveredWhole(row.area, screen, 2, row.stack), row.covered) << row.what;

    // A screen of small windows 12 points apart, each 8 by 8, and then one over them all.
    std::vector<StackedWindow> grid = {own};
    // Makes 66 × 83 = 5478 windows with 4-point gaps between them. Their ids start at 10, so none
    // is 2, the window asked about, or 9, the one added last.
    for (int row = 0; row < 66; ++row)
        for (int column = 0; column < 83; ++column)
            grid.push_back(over(std::uint32_t(10 + row * 83 + column), Box(12.0 * column, 12.0 * row, 8, 8)));
    EXPECT_FALSE(coveredWhole(area, screen, 2, grid)) << "under a screen of small windows";
    // Reaches from 90,90 to 310,260, past the content on every side, and lies on top because it is
    // added last.
    grid.push_back(over(9, Box(90, 90, 220, 170)));
    EXPECT_TRUE(coveredWhole(area, screen, 2, grid)) << "and one over them";
}

// A shaped window is drawn only on its shape: what lies under the rest of its frame shows. Its shape is
// measured from its own origin, inside its border, and is cut to its frame.
TEST(WindowCover, AShapedWindowCoversOnlyItsShape)
{
    const Box screen(0, 0, 1000, 800);
    const Box area(100, 100, 200, 150);
    const StackedWindow own = {.id = 2, .frame = Box(96, 76, 208, 178), .mapped = true, .opaque = true};
    // An empty list here means a shape with nothing in it, which covers nothing. A window whose
    // shape is never set, like window 8 below, covers its whole frame.
    const auto shaped = [](Box frame, double border, std::vector<Box> shape) {
        return StackedWindow{.id = 7, .frame = frame, .border = border, .mapped = true, .opaque = true, .shape = shape};
    };
    const Box whole(0, 0, 1000, 800);
    struct Case {
        const char* what;
        std::vector<StackedWindow> stack;
        bool covered;
    };
    // With a frame at 80,80 and a border of 10 the shape is measured from 90,90, so a rectangle at
    // 10,10 lands exactly on the content at 100,100; at 11,10 it leaves the first column of points
    // bare. A shape 1000 wide in a frame 250 wide counts up to 250 only, so the content from there
    // to 300 needs another window.
    const Case cases[] = {
        {"a square of 4 by 4 over the screen", {own, shaped(whole, 0, {Box(0, 0, 4, 4)})}, false},
        {"a square of 4 by 4 over the window", {own, shaped(whole, 0, {Box(150, 150, 4, 4)})}, false},
        {"shaped to the whole screen", {own, shaped(whole, 0, {whole})}, true},
        {"shaped to no rectangle at all", {own, shaped(whole, 0, {})}, false},
        {"two rectangles that meet over the window",
         {own, shaped(whole, 0, {Box(0, 0, 200, 800), Box(200, 0, 800, 800)})},
         true},
        {"two rectangles with a gap over the window",
         {own, shaped(whole, 0, {Box(0, 0, 200, 800), Box(201, 0, 799, 800)})},
         false},
        {"its shape measured inside a border of 10",
         {own, shaped(Box(80, 80, 240, 190), 10, {Box(10, 10, 200, 150)})},
         true},
        {"its shape one point off, inside a border of 10",
         {own, shaped(Box(80, 80, 240, 190), 10, {Box(11, 10, 200, 150)})},
         false},
        {"a shape reaching past its frame counts only within it",
         {own, shaped(Box(0, 0, 250, 800), 0, {Box(0, 0, 1000, 800)})},
         false},
        {"a shape reaching past its frame, the rest covered by another",
         {own, shaped(Box(0, 0, 250, 800), 0, {Box(0, 0, 1000, 800)}),
          StackedWindow{.id = 8, .frame = Box(250, 0, 750, 800), .mapped = true, .opaque = true}},
         true},
    };
    for (const Case& row : cases)
        EXPECT_EQ(coveredWhole(area, screen, 2, row.stack), row.covered) << row.what;
}
