#include "TessaryUI/WindowPieces/OverflowToolRow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tessary::ui;

namespace {

// Title widths chosen so that each button is a round number wide: a title of width w makes a button of
// ceil(w) + 50 points. "More" makes an 80-point button.
double rowTitleWidth(std::string_view title)
{
    static const std::map<std::string, double, std::less<>> widths = {
        {"Wide", 50}, {"Wider", 50}, {"Pin", 30}, {"More", 30}, {"Huge", 150}, {"Tiny", 0}, {"Giant", 350},
    };
    const auto found = widths.find(title);
    return found == widths.end() ? 0 : found->second;
}

} // namespace

TEST(OverflowToolRow, ButtonWidthRoundsTheTitleUpThenAddsSymbolGapAndPaddings)
{
    EXPECT_EQ(OverflowToolRow::buttonWidth(50), 100);
    EXPECT_EQ(OverflowToolRow::buttonWidth(50.01), 101);
    EXPECT_EQ(OverflowToolRow::buttonWidth(0), 50);
}

TEST(OverflowToolRow, FitsTheLeadingToolsThatLeaveRoomForTheMenu)
{
    using Titles = std::vector<std::string>;
    struct Case {
        Titles tools;
        Titles pinned;
        double width;
        std::size_t shown;
    };
    const Case cases[] = {
        // 100 + 4 + 100 + 4 beside 80 + 4 and the 8-point spacer: exactly 300; no room kept for More.
        {{"Wide", "Wider"}, {"Pin"}, 300, 2},
        // A point short: More's 84 is kept, and one tool fits beside it.
        {{"Wide", "Wider"}, {"Pin"}, 299, 1},
        // Pinned tools wider than the row: nothing fits, the menu takes every tool.
        {{"Wide", "Wider"}, {"Giant", "Giant"}, 400, 0},
        // A long first tool that does not fit stops the walk: the short one after it is not tried.
        {{"Huge", "Tiny"}, {}, 240, 0},
        {{}, {"Pin"}, 10, 0},
        {{}, {}, 0, 0},
        {{"Wide"}, {}, std::nan(""), 0},
        {{"Wide"}, {}, -50, 0},
    };
    for (const auto& [tools, pinned, width, shown] : cases)
        EXPECT_EQ(OverflowToolRow::fitCount(tools, pinned, width, rowTitleWidth), shown)
            << tools.size() << " tools, " << pinned.size() << " pinned, width " << width;
}

TEST(OverflowToolRow, TheMenuIsReadAsItsToolsTitlesInAList)
{
    const std::vector<std::string> titles = {"Crop", "Rotate", "Print"};
    EXPECT_EQ(OverflowToolRow::menuValue(titles), "Crop, Rotate, and Print");
    EXPECT_EQ(OverflowToolRow::moreTitle(), "More");
}

TEST(RowIconButton, IsDimmedWhenDisabled)
{
    EXPECT_EQ(rowIconButtonLook(true).opacity, 1);
    EXPECT_LT(rowIconButtonLook(false).opacity, 1);
}
