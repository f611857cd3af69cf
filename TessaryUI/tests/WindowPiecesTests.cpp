#include "TessaryUI/WindowPieces/OnScreen.h"
#include "TessaryUI/WindowPieces/OverflowToolRow.h"
#include "TessaryUI/WindowPieces/StatusGlyph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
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

TEST(StatusGlyph, ThePauseSignStandsInTheCutOfA16PointGlyph)
{
    const auto badge = StatusGlyph::badge(StatusGlyph::Mark::paused, 16);
    ASSERT_EQ(badge.marks.size(), 2u);
    const double s = 16.0 / 18;
    const double xs[] = {10.22, 12.89};
    for (std::size_t index = 0; index < 2; ++index) {
        const auto& bar = badge.marks[index];
        EXPECT_NEAR(bar.frame.minX(), xs[index], 0.005);
        EXPECT_NEAR(bar.frame.width(), 1.6, 0.005);
        EXPECT_NEAR(bar.frame.height(), 4.89, 0.005);
        EXPECT_NEAR(bar.frame.minY(), 0.89, 0.005);
        EXPECT_NEAR(bar.radius, 0.8, 0.005);
        EXPECT_FALSE(bar.oval);
        // Each bar lies inside the cleared oval, so the sign stands on clear ground.
        const double cx = badge.cut.minX() + badge.cut.width() / 2, cy = badge.cut.minY() + badge.cut.height() / 2;
        for (const double x : {bar.frame.minX(), bar.frame.maxX()})
            for (const double y : {bar.frame.minY(), bar.frame.maxY()})
                EXPECT_LT(std::hypot(x - cx, y - cy), badge.cut.width() / 2) << x << ", " << y;
    }
    EXPECT_EQ(badge.cut, tessary::Rect(9.5 * s, -0.5 * s, 9 * s, 9 * s));
}

TEST(StatusGlyph, TheAttentionDotIsAnOvalAndTheMarksAreRead)
{
    const auto badge = StatusGlyph::badge(StatusGlyph::Mark::attention, 18);
    ASSERT_EQ(badge.marks.size(), 1u);
    EXPECT_TRUE(badge.marks[0].oval);
    EXPECT_EQ(badge.marks[0].frame, tessary::Rect(11.5, 1, 5.5, 5.5));
    EXPECT_EQ(StatusGlyph::description("Uninstall", StatusGlyph::Mark::paused), "Uninstall, paused");
    EXPECT_EQ(StatusGlyph::description("", StatusGlyph::Mark::attention), ", needs attention");
}

TEST(OnScreen, ReportsOnlyChangesStartingFromNotOnScreen)
{
    auto watch = std::make_shared<ManualWindowWatch>();
    std::vector<bool> reports;
    {
        OnScreen watcher(watch, [&](bool onScreen) { reports.push_back(onScreen); });
        // A hidden window says nothing: the state already was "not on screen".
        watch->set(false);
        EXPECT_TRUE(reports.empty());
        watch->set(true);
        watch->set(true);
        watch->set(false);
        watch->set(false);
        EXPECT_EQ(reports, (std::vector<bool>{true, false}));
        // A new callback takes the next report, and the state is not told again.
        std::vector<bool> later;
        watcher.setChanged([&](bool onScreen) { later.push_back(onScreen); });
        EXPECT_TRUE(later.empty());
        watch->set(true);
        EXPECT_EQ(later, std::vector<bool>{true});
        EXPECT_TRUE(watcher.last());
    }
    // Gone, it stops listening.
    EXPECT_FALSE(watch->watched());
}
