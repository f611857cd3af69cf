#include "Uninstall/views/Access/AccessLaunch.h"

#include <gtest/gtest.h>

using uninstall::views::AccessLaunch;
using uninstall::views::accessLaunch;

TEST(AccessLaunch, FollowsTheLaunchRule)
{
    struct Row {
        bool asked, granted, seen;
        AccessLaunch expected;
    };
    const Row rows[] = {
        {.asked = false, .granted = false, .seen = false, .expected = {.showStep = true, .again = false}},
        {.asked = false, .granted = false, .seen = true, .expected = {.showStep = true, .again = true}},
        {.asked = false, .granted = true, .seen = false, .expected = {.showStep = false, .again = false}},
        {.asked = false, .granted = true, .seen = true, .expected = {.showStep = false, .again = false}},
        {.asked = true, .granted = false, .seen = true, .expected = {.showStep = true, .again = true}},
        {.asked = true, .granted = false, .seen = false, .expected = {.showStep = false, .again = false}},
        {.asked = true, .granted = true, .seen = false, .expected = {.showStep = false, .again = false}},
        {.asked = true, .granted = true, .seen = true, .expected = {.showStep = false, .again = false}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(accessLaunch(row.asked, row.granted, row.seen), row.expected)
            << "asked " << row.asked << ", granted " << row.granted << ", seen " << row.seen;
}
