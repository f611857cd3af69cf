/*
 * Checks how a test host is detected and when a scripted run may use the screen. Both rules take
 * their environment as an argument, so the tests need not change the process's own.
 */
#include "TessaryKit/testing/TestHost.h"

#include <gtest/gtest.h>

using tessary::ScriptedRun;
using tessary::TestHost;

TEST(TestHost, DetectsOnlyWhenEnabled)
{
    const tessary::Environment xctest{{"XCTestConfigurationFilePath", ""}};
    // The last argument switches detection on at all; with it, either the variable or the middle
    // flag is enough.
    EXPECT_FALSE(TestHost::detect(xctest, true, false));
    EXPECT_TRUE(TestHost::detect(xctest, false, true));
    EXPECT_TRUE(TestHost::detect({}, true, true));
    EXPECT_FALSE(TestHost::detect({{"OTHER", "1"}}, false, true));
    // The product build has both switches off.
    EXPECT_FALSE(TestHost::isActive);
    EXPECT_FALSE(TestHost::blocksDiskProbe);
}

TEST(ScriptedRun, AllowsTheScreenOnExactSwitchesOnly)
{
    struct Case {
        tessary::Environment environment;
        std::vector<std::string> arguments;
        bool forced;
        bool expected;
    };
    // One reason suffices: forced, a variable that is exactly 1, or --state-dir as an argument of
    // its own.
    const Case cases[] = {
        {{}, {}, true, true},
        {{{"TESSARY_TEST_DESKTOP", "1"}}, {}, false, true},
        {{{"TESSARY_NEEDS_SCREEN", "1"}}, {}, false, true},
        {{{"TESSARY_TEST_DESKTOP", "true"}}, {}, false, false},
        {{{"TESSARY_TEST_DESKTOP", "01"}}, {}, false, false},
        {{{"TESSARY_TEST_DESKTOP", "1 "}}, {}, false, false},
        {{}, {"/bin/app", "--state-dir", "/x"}, false, true},
        {{}, {"/bin/app", "--state-dir=/x"}, false, false},
        {{}, {"/bin/app"}, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptedRun::allowsScreen(c.environment, c.arguments, c.forced), c.expected);
}
