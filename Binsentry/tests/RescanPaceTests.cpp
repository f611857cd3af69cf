#include "Binsentry/RescanPace.h"

#include <gtest/gtest.h>

using binsentry::RescanPace;
using platform::Date;

TEST(RescanPace, TheFirstChangeIsLookedAtOnceAndABurstOncePerHalfSecond)
{
    RescanPace pace;
    const Date start{1000};
    EXPECT_EQ(pace.changed(start), 0.0);
    // Until that rescan runs, later changes are its own.
    EXPECT_EQ(pace.changed(start.adding(0.01)), std::nullopt);
    pace.rescanned(start.adding(0.02));
    EXPECT_NEAR(pace.changed(start.adding(0.12)).value(), 0.4, 1e-9);
    EXPECT_EQ(pace.changed(start.adding(0.3)), std::nullopt);
    pace.rescanned(start.adding(0.52));
    // After a quiet spell, at once again; a clock set back is no reason to wait.
    EXPECT_EQ(pace.changed(start.adding(5)), 0.0);
    pace.rescanned(start.adding(5));
    EXPECT_EQ(pace.changed(start.adding(-60)), 0.0);
}
