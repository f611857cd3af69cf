/*
 * Pins down where a popup opens relative to the button or point it comes from, within the part of
 * a window that shows. `PopupPlace::place` takes that visible room, the source rectangle, the
 * wanted size and the options, and returns the final rectangle with a flag that is true when the
 * popup went above. Coordinates grow downwards and to the right.
 */
#include "TessaryKit/screen/PopupPlace.h"

#include <gtest/gtest.h>

using tessary::Rect;
using tessary::Size;
namespace PopupPlace = tessary::PopupPlace;

// A window of 1000 by 700 whose lower part hangs below the screens: 400 points of it show.
TEST(PopupPlace, OpensBelowAboveOrWhereThereIsMoreRoomInsideWhatShows)
{
    // With a margin of 4, popups must lie between 4 and 996 across and between 4 and 396 down.
    const Rect shown(0, 0, 1000, 400);
    const PopupPlace::Options chip{.gap = 4, .margin = 4};
    // Below, a popup starts at 50 + 26 + 4 = 80, and a height of 316 just reaches 396. Above, it
    // ends one gap over the button: 300 - 4 - 200 = 96. If neither side fits, the larger is used
    // and the height cut: 396 - 180 = 216 below beats 150 - 4 - 4 = 142 above. Across, it is moved
    // before it is cut: 996 - 150 = 846, and only 1200 shrinks to 992. With `endAligned` the right
    // edges meet, at 930 - 150 = 780. A button under the room puts the popup's foot at 396.
    const struct {
        const char* what;
        Rect from;
        Size size;
        PopupPlace::Options options;
        PopupPlace::Placed placed;
    } cases[] = {
        {"room below", Rect(100, 50, 80, 26), Size{150, 200}, chip, {Rect(100, 80, 150, 200), false}},
        {"just room below", Rect(100, 50, 80, 26), Size{150, 316}, chip, {Rect(100, 80, 150, 316), false}},
        {"no room below: above", Rect(100, 300, 80, 26), Size{150, 200}, chip, {Rect(100, 96, 150, 200), true}},
        {"room on neither side: the larger, cut",
         Rect(100, 150, 80, 26),
         Size{150, 300},
         chip,
         {Rect(100, 180, 150, 216), false}},
        {"more room above, cut", Rect(100, 250, 80, 26), Size{150, 300}, chip, {Rect(100, 4, 150, 242), true}},
        {"a click's point, no gap",
         Rect(600, 390, 0, 0),
         Size{180, 120},
         {.margin = 4},
         {Rect(600, 270, 180, 120), true}},
        {"past the right edge: moved back",
         Rect(900, 50, 80, 26),
         Size{150, 100},
         chip,
         {Rect(846, 80, 150, 100), false}},
        {"ending where the button ends",
         Rect(900, 50, 30, 26),
         Size{150, 100},
         {.gap = 4, .margin = 4, .endAligned = true},
         {Rect(780, 80, 150, 100), false}},
        {"past the left edge: moved back", Rect(-40, 50, 80, 26), Size{150, 100}, chip, {Rect(4, 80, 150, 100), false}},
        {"wider than the room: cut", Rect(100, 50, 80, 26), Size{1200, 100}, chip, {Rect(4, 80, 992, 100), false}},
        {"from below what shows: at its foot",
         Rect(100, 600, 80, 26),
         Size{150, 200},
         chip,
         {Rect(100, 196, 150, 200), true}},
        {"from below what shows, taller than it",
         Rect(100, 600, 80, 26),
         Size{150, 500},
         chip,
         {Rect(100, 4, 150, 392), true}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(PopupPlace::place(shown, each.from, each.size, each.options), each.placed) << each.what;
}

TEST(PopupPlace, KeepsToARoomThatDoesNotStartAtTheWindowsCorner)
{
    // The window's top and left hang past the screens: what shows starts 300 points in and 200 down.
    const Rect shown(300, 200, 700, 500);
    const PopupPlace::Options chip{.gap = 4, .margin = 4};
    // The room inside the margin starts at 304, 204. Below the button would be 130, so the popup
    // is moved to that corner, and it still counts as below.
    EXPECT_EQ(PopupPlace::place(shown, Rect(100, 100, 80, 26), Size{150, 100}, chip),
              (PopupPlace::Placed{Rect(304, 204, 150, 100), false}));
    // Only 696 - 680 = 16 points remain below, so it goes above, at 650 - 4 - 100 = 546.
    EXPECT_EQ(PopupPlace::place(shown, Rect(500, 650, 80, 26), Size{150, 100}, chip),
              (PopupPlace::Placed{Rect(500, 546, 150, 100), true}));
}

TEST(PopupPlace, LeavesThePopupBelowWithoutARoom)
{
    const PopupPlace::Options chip{.gap = 4, .margin = 4};
    const Rect from(100, 50, 80, 26);
    const PopupPlace::Placed below{Rect(100, 80, 150, 200), false};
    // A null room, one 6 high with margins of 4 on both sides, and one of no width leave no space
    // to fit into. The popup then keeps its full size and its plain position below, without being
    // moved or cut.
    EXPECT_EQ(PopupPlace::place(Rect::null(), from, Size{150, 200}, chip), below);
    EXPECT_EQ(PopupPlace::place(Rect(0, 0, 1000, 6), from, Size{150, 200}, chip), below);
    EXPECT_EQ(PopupPlace::place(Rect(0, 0, 0, 700), from, Size{150, 200}, chip), below);
}
