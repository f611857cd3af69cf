/*
 * Fixes the motion values and what is derived from them: the lists of timings and springs, their
 * reduced forms, spring forces, text descriptions and the stagger between items. A reduced form is
 * optional, and an empty one means that no motion is left. Everything is computed from plain
 * values, so the tests share no state and can run in any order.
 */
#include "TessaryKit/motion/MotionSpec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace motion = tessary::motion;
using motion::Curve;
using motion::Spring;
using motion::Timing;

TEST(MotionSpec, ListsTheTokensInOrder)
{
    // The assertion stops the test before a shorter list could be indexed out of range.
    ASSERT_EQ(motion::timings.size(), 8u);
    EXPECT_EQ(motion::timings[0], (Timing{0.12, Curve::easeOut()}));
    EXPECT_EQ(motion::timings[3], (Timing{0.32, Curve::bezier(0.16, 1, 0.3, 1)}));
    EXPECT_EQ(motion::timings[4], (Timing{0.2, Curve::easeIn()}));
    EXPECT_EQ(motion::timings[7], (Timing{0.8, Curve::easeInOut()}));
    ASSERT_EQ(motion::springs.size(), 5u);
    EXPECT_EQ(motion::springs[0], (Spring{0.35, 0.8}));
    EXPECT_EQ(motion::springs[2], (Spring{0.3, 0.72}));
    EXPECT_EQ(motion::springs[4], (Spring{0.36, 0.9}));
    EXPECT_NE(Curve::bezier(0.16, 1, 0.3, 1), Curve::bezier(0.16, 1, 0.3, 0.9));
}

TEST(MotionSpec, ReducesTimingsToShortEaseInOut)
{
    // Reducing caps the duration at 0.15 and switches the curve to ease-in-out, so 0.12 stays and
    // 0.28 becomes 0.15. The exception is an ease-out of exactly 0.6, which gives nothing: another
    // curve of that length, or a length of 0.6000001, is shortened as usual.
    const std::pair<Timing, std::optional<Timing>> cases[] = {
        {motion::easeOut012, Timing{0.12, Curve::easeInOut()}},
        {motion::easeInOut028, Timing{0.15, Curve::easeInOut()}},
        {motion::glide032, Timing{0.15, Curve::easeInOut()}},
        {motion::easeOut060, std::nullopt},
        {Timing{0.6, Curve::easeInOut()}, Timing{0.15, Curve::easeInOut()}},
        {Timing{0.6, Curve::easeIn()}, Timing{0.15, Curve::easeInOut()}},
        {Timing{0.6000001, Curve::easeOut()}, Timing{0.15, Curve::easeInOut()}},
        {Timing{0, Curve::easeOut()}, Timing{0, Curve::easeInOut()}},
    };
    for (const auto& [timing, reduced] : cases)
        EXPECT_EQ(timing.reduced(), reduced) << timing;
}

TEST(MotionSpec, ReducesSpringsToShortEaseInOutButLeavesOutTheSlowOne)
{
    for (const Spring& spring : motion::springs) {
        if (spring == motion::spring070)
            EXPECT_EQ(spring.reduced(), std::nullopt);
        else
            EXPECT_EQ(spring.reduced(), (Timing{0.15, Curve::easeInOut()})) << spring;
    }
    // A response of 0.7 alone does not make a spring the slow one. The damping has to match as
    // well.
    EXPECT_EQ((Spring{0.7, 0.72}).reduced(), (Timing{0.15, Curve::easeInOut()}));
}

TEST(MotionSpec, DerivesSpringForces)
{
    // With a mass of one, stiffness is (2π / response)² and damping is 4π * fraction / response.
    // For 0.35 and 0.8 that gives 17.952² = 322.27 and 28.72.
    EXPECT_NEAR(motion::spring035.stiffness(), 322.27, 0.01);
    EXPECT_NEAR(motion::spring035.dampingCoefficient(), 28.72, 0.01);
    EXPECT_NEAR(motion::spring030.stiffness(), 438.65, 0.01);
    EXPECT_NEAR(motion::spring030.dampingCoefficient(), 30.16, 0.01);
}

TEST(MotionSpec, DescribesSpringsInShortestDecimals)
{
    EXPECT_EQ(motion::spring035.description(), "spring(0.35, 0.8)");
    EXPECT_EQ((Spring{1, 1}).description(), "spring(1.0, 1.0)");
    // The sum of 0.1 and 0.2 is not the double nearest 0.3, so it takes all 17 digits to read back
    // as the same value.
    EXPECT_EQ((Spring{0.1 + 0.2, 12}).description(), "spring(0.30000000000000004, 12.0)");
    // Never in exponent form, however large or small.
    const std::pair<Spring, const char*> cases[] = {
        {{1e6, 1}, "spring(1000000.0, 1.0)"},
        {{1e21, 0.5}, "spring(1000000000000000000000.0, 0.5)"},
        {{1e-7, 2.5e-5}, "spring(0.0000001, 0.000025)"},
        {{123456789.125, -0.0}, "spring(123456789.125, -0.0)"},
    };
    for (const auto& [spring, text] : cases)
        EXPECT_EQ(spring.description(), text);
    // This is the smallest positive double, so its one significant digit comes after 323 zeros.
    EXPECT_EQ((Spring{5e-324, 1}).description(), "spring(0." + std::string(323, '0') + "5, 1.0)");
    // The largest doubles take all their digits, and still read back the same.
    for (double response : {1e300, std::numeric_limits<double>::max()}) {
        const std::string text = Spring{response, 1}.description();
        // The text before the number, "spring(", is seven characters long, so the number runs from
        // there to the comma.
        const std::string number = text.substr(7, text.find(',') - 7);
        EXPECT_EQ(number.find('e'), std::string::npos);
        EXPECT_EQ(number.substr(number.size() - 2), ".0");
        EXPECT_EQ(std::strtod(number.c_str(), nullptr), response);
    }
}

TEST(MotionSpec, StaggersItemsUpToSix)
{
    // Each item adds 0.03, so the third waits 0.09. Indexes above six keep the delay of 0.18, and
    // negative ones give no delay.
    const std::pair<int, double> cases[] = {{-1, 0}, {0, 0}, {1, 0.03}, {3, 0.09}, {6, 0.18}, {7, 0.18}, {1000, 0.18}};
    for (auto [index, delay] : cases)
        EXPECT_DOUBLE_EQ(motion::stagger(index), delay) << index;
}
