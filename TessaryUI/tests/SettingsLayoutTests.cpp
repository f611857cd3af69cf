/*
 * Pins the arithmetic behind the settings window: how tall a tab may grow, when its content
 * scrolls and how many separators a card draws. The budget comes from the screen heights, and
 * layout sets it against the content's measured height to decide on scrolling, fading and the
 * height to use.
 */
#include "TessaryUI/Settings/SettingsLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessary::ui;

TEST(TabScroll, TheBudgetLeavesRoomOnTheSmallestScreenUpToSixHundredPoints)
{
    struct Case {
        std::vector<double> screens;
        double budget;
    };
    // The budget is the smallest screen less 160 points, at most 600: 759 gives 599, while 760 is
    // the first to reach the full 600. With no screens it stays at 600.
    for (const Case& c : {Case{{900}, 600}, Case{{700}, 540}, Case{{}, 600}, Case{{1200, 700, 900}, 540},
                          Case{{760}, 600}, Case{{761}, 600}, Case{{759}, 599}}) {
        EXPECT_EQ(TabScroll::budget(c.screens), c.budget) << c.screens.size() << " screens";
    }
}

TEST(TabScroll, ContentWithinTheBudgetNeitherScrollsNorFades)
{
    const TabScroll::Layout fits = TabScroll::layout(600, 300);
    EXPECT_EQ(fits, (TabScroll::Layout{false, 0, false, false, 300, 0}));
    EXPECT_EQ(TabScroll::layout(600, 600).overflows, false);
    EXPECT_EQ(TabScroll::layout(600, 600).height, 600);
}

TEST(TabScroll, ContentBeyondTheBudgetScrollsWithRoomBelowAndFadesOut)
{
    const TabScroll::Layout over = TabScroll::layout(600, 800);
    EXPECT_EQ(over, (TabScroll::Layout{true, 32, true, true, 600, 24}));
    EXPECT_TRUE(TabScroll::layout(600, 600.5).overflows);
}

TEST(TabScroll, UnmeasuredContentTakesOnePoint)
{
    // The height never falls below one point, even for a negative measure.
    for (double height : {0.0, 0.5, 1.0, -3.0})
        EXPECT_EQ(TabScroll::layout(600, height).height, 1) << height;
    EXPECT_EQ(TabScroll::layout(-60, 10).height, 1) << "a screen too small for any budget";
}

TEST(SettingsCard, OneSeparatorBetweenEachTwoRows)
{
    EXPECT_EQ(SettingsCardLook::separators(3), 2);
    EXPECT_EQ(SettingsCardLook::separators(2), 1);
    EXPECT_EQ(SettingsCardLook::separators(1), 0);
    EXPECT_EQ(SettingsCardLook::separators(0), 0);
}
