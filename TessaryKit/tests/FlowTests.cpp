/*
 * Checks which moves a staged flow permits and how a step counter behaves at its ends. The first
 * test holds its own table of permitted moves and compares after() with it for each pairing of
 * stage and move, so a transition changed in the code has to be changed here too. The second walks
 * a counter to both ends and also gives it step counts too small to use.
 */
#include "TessaryKit/flow/FlowStage.h"
#include "TessaryKit/flow/Onboarding.h"

#include <gtest/gtest.h>

#include <map>

using tessary::FlowMove;
using tessary::FlowStage;
using tessary::Onboarding;

TEST(FlowStage, MovesLeadOnlyWhereTheTableAllows)
{
    // Twelve of the 48 pairings of six stages and eight moves are listed; the other 36 must lead
    // nowhere.
    const std::map<std::pair<FlowStage, FlowMove>, FlowStage> allowed{
        {{FlowStage::start, FlowMove::scan}, FlowStage::scanning},
        {{FlowStage::scanning, FlowMove::finish}, FlowStage::results},
        {{FlowStage::scanning, FlowMove::stop}, FlowStage::results},
        {{FlowStage::results, FlowMove::scan}, FlowStage::scanning},
        {{FlowStage::results, FlowMove::review}, FlowStage::review},
        {{FlowStage::results, FlowMove::startOver}, FlowStage::start},
        {{FlowStage::review, FlowMove::back}, FlowStage::results},
        {{FlowStage::review, FlowMove::run}, FlowStage::working},
        {{FlowStage::working, FlowMove::finish}, FlowStage::done},
        {{FlowStage::working, FlowMove::stop}, FlowStage::done},
        {{FlowStage::done, FlowMove::back}, FlowStage::results},
        {{FlowStage::done, FlowMove::next}, FlowStage::results},
    };
    // The loops below cover only what these two arrays list, so the sizes are pinned first.
    ASSERT_EQ(tessary::allFlowStages.size(), 6u);
    ASSERT_EQ(tessary::allFlowMoves.size(), 8u);
    EXPECT_EQ(tessary::allFlowStages.front(), FlowStage::start);
    EXPECT_EQ(tessary::allFlowMoves.back(), FlowMove::startOver);
    for (FlowStage stage : tessary::allFlowStages)
        for (FlowMove move : tessary::allFlowMoves) {
            const auto found = allowed.find({stage, move});
            const std::optional<FlowStage> expected =
                found == allowed.end() ? std::nullopt : std::optional<FlowStage>(found->second);
            EXPECT_EQ(tessary::after(stage, move), expected)
                << static_cast<int>(stage) << " " << static_cast<int>(move);
        }
}

TEST(Onboarding, CountsStepsAndStopsAtTheEnds)
{
    // The step runs 0, 1, 2. The third next() reports the end and leaves the step at 2, so back()
    // then gives 1.
    Onboarding three(3);
    EXPECT_EQ(three.next(), Onboarding::Outcome::moved);
    EXPECT_EQ(three.next(), Onboarding::Outcome::moved);
    EXPECT_EQ(three.next(), Onboarding::Outcome::finished);
    EXPECT_EQ(three.step, 2);
    three.back();
    EXPECT_EQ(three.step, 1);

    // Counts below one are raised to one. With a single step next() finishes at once, and back()
    // cannot go below 0.
    for (int steps : {0, -4, 1}) {
        Onboarding one(steps);
        EXPECT_EQ(one.steps, 1);
        EXPECT_EQ(one.next(), Onboarding::Outcome::finished);
        EXPECT_EQ(one.step, 0);
        one.back();
        EXPECT_EQ(one.step, 0);
    }
    EXPECT_EQ(Onboarding(2), Onboarding(2));
    EXPECT_NE(Onboarding(2), Onboarding(3));
}
