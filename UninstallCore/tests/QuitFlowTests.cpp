/*
 * Drives QuitFlow by hand, with plain names in place of real apps. answer() takes a choice and
 * update() takes the names still open. Together they lead from running through waiting to
 * stillRunning, or to quit once no name is left that was not skipped.
 */
#include "UninstallCore/removal/QuitFlow.h"

#include <gtest/gtest.h>

using namespace uninstall;
using FlowState = QuitFlow::State;
using Ask = QuitFlow::Ask;

TEST(QuitFlow, NothingRunningMayGoOnAtOnce)
{
    const QuitFlow flow({});
    EXPECT_EQ(flow.state(), FlowState::quit());
    EXPECT_TRUE(flow.skipped().empty());
    EXPECT_FALSE(flow.forced());
}

TEST(QuitFlow, QuitsThenForcesWhatStaysOpen)
{
    QuitFlow flow({"A", "B"});
    EXPECT_EQ(flow.state(), FlowState::running({"A", "B"}));
    flow.answer(Ask::quit());
    EXPECT_EQ(flow.state(), FlowState::waiting());
    EXPECT_FALSE(flow.forced());
    flow.update({"A"});
    EXPECT_EQ(flow.state(), FlowState::stillRunning({"A"}));
    flow.answer(Ask::forceQuit());
    EXPECT_EQ(flow.state(), FlowState::waiting());
    EXPECT_TRUE(flow.forced());
    // An empty report ends the wait. The forced flag is separate from the state and outlasts it.
    flow.update({});
    EXPECT_EQ(flow.state(), FlowState::quit());
    // Forcing is not taken back by a later plain quit.
    flow.answer(Ask::quit());
    EXPECT_TRUE(flow.forced());
}

TEST(QuitFlow, ASkipTakesEffectAtTheNextUpdate)
{
    QuitFlow flow({"A", "B"});
    flow.answer(Ask::skip("A"));
    EXPECT_EQ(flow.state(), FlowState::running({"A", "B"}));
    EXPECT_EQ(flow.skipped(), std::set<std::string>{"A"});
    flow.answer(Ask::quit());
    // Names keep the order the owner reports; a name that was never running still counts.
    flow.update({"C", "A", "B"});
    EXPECT_EQ(flow.state(), FlowState::stillRunning({"C", "B"}));
    flow.answer(Ask::skip("B"));
    flow.answer(Ask::skip("C"));
    // All three names are still open, but each has been skipped by now, so the flow no longer
    // waits for them.
    flow.update({"B", "A", "C"});
    EXPECT_EQ(flow.state(), FlowState::quit());
}

TEST(QuitFlow, StatesAndAnswersCompareByCaseAndNames)
{
    EXPECT_NE(FlowState::running({"A"}), FlowState::stillRunning({"A"}));
    // The order of the names is part of equality, which is why the tests above can check the order
    // too.
    EXPECT_NE(FlowState::running({"A", "B"}), FlowState::running({"B", "A"}));
    EXPECT_EQ(FlowState::running({"A"}).kind(), FlowState::Case::running);
    EXPECT_TRUE(FlowState::waiting().names().empty());
    EXPECT_EQ(Ask::skip("A"), Ask::skip("A"));
    EXPECT_NE(Ask::skip("A"), Ask::skip("B"));
    EXPECT_EQ(Ask::skip("A").name(), "A");
    EXPECT_EQ(Ask::forceQuit().kind(), Ask::Case::forceQuit);
}
