/*
 * Tests the record of the windows on the screen, kept from the bottom up and changed by one call
 * for each kind of event. The first test gives each event a fresh stack of three and compares the
 * order; the second follows one stack through several calls and looks at what each window keeps.
 * The two helpers build a window from its id and read the order back as ids.
 */
#include "TessaryUI/LoopLayerView/WindowStack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessary::ui;
using Box = tessary::Rect;

namespace {

StackedWindow window(std::uint32_t id, bool mapped = true)
{
    // The left edge comes from the id, so no two of these windows have the same frame: window 2
    // lies at 20, window 3 at 30.
    return {.id = id, .frame = Box(10.0 * id, 0, 100, 100), .mapped = mapped, .opaque = true};
}

std::vector<std::uint32_t> order(const WindowStack& stack)
{
    std::vector<std::uint32_t> ids;
    for (const StackedWindow& one : stack.windows())
        ids.push_back(one.id);
    return ids;
}

} // namespace

// The stack starts as 1, 2, 3 from the bottom up, each event changing it as the X server does.
TEST(WindowStack, FollowsTheServersEventsBelowTheRoot)
{
    struct Case {
        const char* what;
        // Gives true when the call answered as expected. Calls without an answer return true
        // themselves, and the row in which configure() must fail turns its answer round.
        std::function<bool(WindowStack&)> event;
        std::vector<std::uint32_t> order;
    };
    // The last argument of configure() is the window to lie right above, and 0 means the bottom.
    // It answers false only when that window is unknown, and the order then stays as it was. An
    // unknown window being configured is passed over and still answers true.
    const Case cases[] = {
        {"a window made goes on top",
         [](WindowStack& stack) {
             // A window that is not mapped takes its place in the order too, so it is already
             // right when the window is shown.
             stack.add(window(4, false));
             return true;
         },
         {1, 2, 3, 4}},
        {"a window made twice stays where it is",
         [](WindowStack& stack) {
             stack.add(window(1));
             return true;
         },
         {1, 2, 3}},
        {"a window destroyed goes",
         [](WindowStack& stack) {
             stack.remove(2);
             return true;
         },
         {1, 3}},
        {"an unknown window destroyed changes nothing",
         [](WindowStack& stack) {
             stack.remove(9);
             return true;
         },
         {1, 2, 3}},
        {"restacked right above another",
         [](WindowStack& stack) { return stack.configure(3, Box(0, 0, 5, 5), 0, 1); },
         {1, 3, 2}},
        {"restacked to the bottom",
         [](WindowStack& stack) { return stack.configure(2, Box(0, 0, 5, 5), 0, 0); },
         {2, 1, 3}},
        {"restacked above the top one",
         [](WindowStack& stack) { return stack.configure(1, Box(0, 0, 5, 5), 0, 3); },
         {2, 3, 1}},
        {"moved where it lay", [](WindowStack& stack) { return stack.configure(2, Box(0, 0, 5, 5), 0, 1); }, {1, 2, 3}},
        {"said to lie above itself",
         [](WindowStack& stack) { return stack.configure(2, Box(0, 0, 5, 5), 0, 2); },
         {1, 2, 3}},
        {"above a window never heard of: the order is lost",
         [](WindowStack& stack) { return !stack.configure(2, Box(0, 0, 5, 5), 0, 9); },
         {1, 2, 3}},
        {"an unknown window configured changes nothing",
         [](WindowStack& stack) { return stack.configure(9, Box(0, 0, 5, 5), 0, 1); },
         {1, 2, 3}},
        {"circulated to the top",
         [](WindowStack& stack) {
             // true raises the window to the top and false, below, sinks it to the bottom; the
             // others keep their order.
             stack.circulate(1, true);
             return true;
         },
         {2, 3, 1}},
        {"circulated to the bottom",
         [](WindowStack& stack) {
             stack.circulate(3, false);
             return true;
         },
         {3, 1, 2}},
    };
    for (const Case& row : cases) {
        WindowStack stack;
        stack.reset({window(1), window(2), window(3)});
        EXPECT_TRUE(row.event(stack)) << row.what;
        EXPECT_EQ(order(stack), row.order) << row.what;
    }
}

TEST(WindowStack, KeepsEachWindowsPlaceMapStateAndShape)
{
    WindowStack stack;
    StackedWindow shaped = window(2);
    shaped.shape = std::vector<Box>{Box(0, 0, 4, 4)};
    stack.reset({window(1), shaped});
    // Changes the frame and the border, and the 0 also puts window 2 under window 1, which the
    // order at the end relies on.
    ASSERT_TRUE(stack.configure(2, Box(40, 50, 120, 130), 3, 0));
    stack.setMapped(2, false);
    const StackedWindow* moved = stack.find(2);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->frame, Box(40, 50, 120, 130));
    EXPECT_EQ(moved->border, 3);
    EXPECT_FALSE(moved->mapped);
    EXPECT_TRUE(moved->opaque);
    EXPECT_EQ(moved->shape, (std::vector<Box>{Box(0, 0, 4, 4)})) << "a move keeps the shape, measured from the window";

    // Only the corner changes; the size of 120 by 130 from the configure() above stays.
    stack.move(2, 7, 8);
    EXPECT_EQ(stack.find(2)->frame, Box(7, 8, 120, 130)) << "a gravity move keeps the size";
    stack.setMapped(1, false);
    // A map event for an unknown window must not add it: find(9) still gives null and the order
    // has no 9.
    stack.setMapped(9, true);
    EXPECT_FALSE(stack.find(1)->mapped);
    EXPECT_EQ(stack.find(9), nullptr);
    EXPECT_EQ(order(stack), (std::vector<std::uint32_t>{2, 1}));
}
