/*
 * Checks an inbox that takes actions before there is a model to run them on. Until attach they
 * wait and are counted; attach runs them in the order they came, and from then on run passes an
 * action straight to the model. The model here only logs names, so the log shows both the order
 * and any repeat.
 */
#include "Uninstall/views/Intents/WayInInbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct InboxTestModel {
    std::vector<std::string> done;
};

using InboxUnderTest = uninstall::views::BasicWayInInbox<InboxTestModel>;

} // namespace

TEST(WayInInbox, ActionsBeforeAttachWaitAndRunOnceInOrder)
{
    auto inbox = std::make_shared<InboxUnderTest>();
    inbox->run([](InboxTestModel& model) { model.done.push_back("first"); });
    inbox->run([](InboxTestModel& model) { model.done.push_back("second"); });
    EXPECT_EQ(inbox->waitingCount(), 2u);

    auto model = std::make_shared<InboxTestModel>();
    inbox->attach(model);
    EXPECT_EQ(model->done, (std::vector<std::string>{"first", "second"}));
    inbox->attach(model);
    EXPECT_EQ(model->done.size(), 2u) << "a second attach runs nothing again";

    inbox->run([](InboxTestModel& attached) { attached.done.push_back("third"); });
    EXPECT_EQ(model->done.back(), "third") << "once attached, an action runs at once";
    EXPECT_EQ(inbox->waitingCount(), 0u);
}

TEST(WayInInbox, AnActionQueuedDuringAttachRunsAfterTheOnesBeforeIt)
{
    auto inbox = std::make_shared<InboxUnderTest>();
    inbox->run([inbox](InboxTestModel& model) {
        model.done.push_back("outer");
        // The model is attached by now, so this runs at once, inside the outer action.
        inbox->run([](InboxTestModel& inner) { inner.done.push_back("inner"); });
    });
    inbox->run([](InboxTestModel& model) { model.done.push_back("later"); });
    auto model = std::make_shared<InboxTestModel>();
    inbox->attach(model);
    // The inner action was sent last but comes second, because it does not line up behind the one
    // still waiting.
    EXPECT_EQ(model->done, (std::vector<std::string>{"outer", "inner", "later"}));
}
