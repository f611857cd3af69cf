/*
 * Steps a LoopLayer through showing, hiding, reduced motion and time limits with a clock and a
 * window watch that move only when the test moves them, so nothing here waits in real time. The
 * layer's adds counter tells a loop that went on from one that started over, and the clock's
 * pending count shows whether a deadline is armed. The last tests take the clock, the animation's
 * arithmetic and the layer model by themselves.
 */
#include "TessaryUI/LoopLayerView/LoopLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tessary::ui;

namespace {

// Fades from 1 to 0.35 in 0.9 seconds and back again, so a full round takes 1.8 seconds.
LayerAnimation breath()
{
    LayerAnimation loop = LayerAnimation::basic("opacity", {1}, {0.35}, 0.9);
    loop.autoreverses = true;
    loop.repeatCount = LayerAnimation::withoutEnd;
    return loop;
}

/// A loop layer over a window and a clock moved by hand.
struct Looping {
    // The clock and window must be declared before the layer, whose initialiser uses them.
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    std::shared_ptr<ManualWindowWatch> window = std::make_shared<ManualWindowWatch>();
    LoopLayer layer{breath(), false, clock, window};
    int changes = 0;

    Looping()
    {
        layer.onLayerChange([this] { ++changes; });
    }
};

} // namespace

TEST(LoopLayer, RunsOnlyWhileItsWindowCanBeSeen)
{
    Looping view;
    EXPECT_FALSE(view.layer.isRunning()) << "no window, or one not exposed";
    EXPECT_TRUE(view.window->watched());

    view.window->set(true);
    EXPECT_TRUE(view.layer.isRunning());
    // adds does not go down when the loop is taken off, so repeated news leaves it at 1 while
    // hiding and showing makes it 2.
    EXPECT_EQ(view.layer.layer().adds, 1u);
    EXPECT_EQ(*view.layer.layer().animation(LoopLayer::loopKey), breath());

    // News that changes nothing does not start the loop over.
    view.window->set(true);
    view.layer.refresh(false);
    EXPECT_EQ(view.layer.layer().adds, 1u);

    view.window->set(false);
    EXPECT_FALSE(view.layer.isRunning());
    view.window->set(true);
    EXPECT_TRUE(view.layer.isRunning());
    EXPECT_EQ(view.layer.layer().adds, 2u);
    EXPECT_EQ(view.changes, 3);
}

TEST(LoopLayer, ReducedMotionTakesTheLoopOffAndAnEqualValueRefreshesNothing)
{
    Looping view;
    view.window->set(true);
    view.layer.setReduceMotion(true);
    EXPECT_FALSE(view.layer.isRunning());
    const int changes = view.changes;
    view.layer.setReduceMotion(true);
    EXPECT_EQ(view.changes, changes);
    view.layer.setReduceMotion(false);
    EXPECT_TRUE(view.layer.isRunning());
    EXPECT_EQ(view.layer.layer().adds, 2u);
}

TEST(LoopLayer, NoLoopRunsNothing)
{
    auto window = std::make_shared<ManualWindowWatch>();
    LoopLayer layer(std::nullopt, false, std::make_shared<ManualScheduler>(), window);
    window->set(true);
    EXPECT_FALSE(layer.isRunning());
    EXPECT_TRUE(layer.layer().animations.empty());
}

TEST(LoopLayer, TimeLimitStopsTheLoopForGoodEvenAcrossHiding)
{
    Looping view;
    // The deadline is set at the first start and runs on while hidden: started at 0, hidden at 1,
    // shown at 2, still running at 2.999, stopped at 3.001.
    view.layer.setStopsAfter(3);
    view.window->set(true);
    view.clock->advance(1);
    view.window->set(false);
    EXPECT_FALSE(view.layer.isRunning());
    view.clock->advance(1);
    view.window->set(true);
    EXPECT_TRUE(view.layer.isRunning()) << "the first limit still holds";
    EXPECT_EQ(view.clock->pending(), 1u) << "showing again arms no second limit";
    view.clock->advance(0.999);
    EXPECT_TRUE(view.layer.isRunning());
    view.clock->advance(0.002);
    EXPECT_FALSE(view.layer.isRunning());
    EXPECT_TRUE(view.layer.expired());
    EXPECT_FALSE(view.layer.deadlinePending());

    view.window->set(false);
    view.window->set(true);
    view.layer.setReduceMotion(true);
    view.layer.setReduceMotion(false);
    EXPECT_FALSE(view.layer.isRunning()) << "stays off";

    // Setting the loop again, even the same one, clears the expiry and gives a fresh limit.
    view.clock->advance(10);
    view.layer.setLoop(breath());
    EXPECT_TRUE(view.layer.isRunning());
    EXPECT_FALSE(view.layer.expired());
    view.clock->advance(2.9);
    EXPECT_TRUE(view.layer.isRunning());
    view.clock->advance(0.2);
    EXPECT_FALSE(view.layer.isRunning());
}

TEST(LoopLayer, ChangingTheLimitMovesNoPendingDeadline)
{
    Looping view;
    view.layer.setStopsAfter(3);
    view.window->set(true);
    view.clock->advance(1);
    // The deadline armed at 0 stays at 3, so the loop is off at 3.01. Had this call moved it, the
    // loop would still be running.
    view.layer.setStopsAfter(10);
    view.clock->advance(2.01);
    EXPECT_FALSE(view.layer.isRunning());

    // The new limit counts from the next start.
    view.layer.setLoop(breath());
    view.clock->advance(9.9);
    EXPECT_TRUE(view.layer.isRunning());
    view.clock->advance(0.2);
    EXPECT_FALSE(view.layer.isRunning());
}

TEST(LoopLayer, SettingTheLoopRestartsItAndDropsThePendingLimit)
{
    Looping view;
    view.layer.setStopsAfter(3);
    view.window->set(true);
    view.clock->advance(2);
    // Set again at 2, the loop gets a new deadline at 5, so at 4 it has outlived the old one at 3.
    view.layer.setLoop(breath());
    EXPECT_EQ(view.layer.layer().adds, 2u) << "added again from its start";
    EXPECT_EQ(view.clock->pending(), 1u);
    view.clock->advance(2);
    EXPECT_TRUE(view.layer.isRunning()) << "the old limit was dropped";

    // A restart while hidden arms nothing until the loop is added.
    view.window->set(false);
    view.layer.setLoop(breath());
    EXPECT_EQ(view.clock->pending(), 0u);
    view.layer.setLoop(std::nullopt);
    view.window->set(true);
    EXPECT_FALSE(view.layer.isRunning());
}

TEST(LoopLayer, LimitsThatAreNoNumberAreNoLimit)
{
    for (double limit : {double(NAN), double(INFINITY)}) {
        Looping view;
        view.layer.setStopsAfter(limit);
        view.window->set(true);
        // NaN and infinity read back as an empty limit, so no timer is armed.
        EXPECT_FALSE(view.layer.stopsAfter());
        EXPECT_EQ(view.clock->pending(), 0u);
    }
}

TEST(LoopLayer, LateNewsAfterTheLayerIsGoneDoesNothing)
{
    auto clock = std::make_shared<ManualScheduler>();
    auto window = std::make_shared<ManualWindowWatch>();
    {
        // The test holds its own pointers to the clock and window, so both outlive the layer. Its
        // destruction has to cancel the deadline and end the watch, or the calls below would reach
        // a destroyed object.
        LoopLayer layer(breath(), false, clock, window);
        layer.setStopsAfter(1);
        window->set(true);
    }
    EXPECT_EQ(clock->pending(), 0u);
    EXPECT_FALSE(window->watched());
    window->set(false);
    clock->advance(2);
}

TEST(LoopLayer, DrawRunsWhenSetAndOnEveryRedraw)
{
    Looping view;
    int draws = 0;
    view.layer.setDraw([&] { ++draws; });
    view.layer.redraw();
    EXPECT_EQ(draws, 2);
}

TEST(ManualScheduler, FiresInOrderOfTimeIncludingTimersSetWhileFiring)
{
    ManualScheduler clock;
    std::vector<std::pair<int, double>> fired;
    // The NaN timer fires with the clock at 0. Timer 1 sets timer 3 for 1 + 0.5 = 1.5, still
    // inside the first advance, and timer 2 waits for the second. While a timer fires, now() gives
    // its due time, not the end of the advance.
    clock.after(2, [&] { fired.push_back({2, clock.now()}); });
    const auto cancelled = clock.after(1.5, [&] { fired.push_back({-1, clock.now()}); });
    clock.after(1, [&] {
        fired.push_back({1, clock.now()});
        clock.after(0.5, [&] { fired.push_back({3, clock.now()}); });
    });
    clock.after(NAN, [&] { fired.push_back({0, clock.now()}); });
    clock.cancel(cancelled);
    clock.advance(1.75);
    clock.advance(1);
    EXPECT_EQ(fired, (std::vector<std::pair<int, double>>{{0, 0}, {1, 1}, {3, 1.5}, {2, 2}}));
    EXPECT_EQ(clock.now(), 2.75);
    EXPECT_EQ(clock.pending(), 0u);
}

TEST(LayerAnimation, PassShareRunsEachPassAndBackWhenReversing)
{
    LayerAnimation once = LayerAnimation::basic("opacity", {0}, {1}, 2);
    EXPECT_EQ(once.totalDuration(), 2);
    // The share is held between 0 and 1: 0.5 of 2 seconds gives 0.25, and times outside the pass
    // give its nearer end.
    EXPECT_EQ(once.passShare(-1), 0);
    EXPECT_EQ(once.passShare(0.5), 0.25);
    EXPECT_EQ(once.passShare(5), 1);
    EXPECT_TRUE(once.finished(2));

    const LayerAnimation loop = breath();
    EXPECT_TRUE(loop.endless());
    EXPECT_FALSE(loop.finished(1e9));
    // At 1.35 the loop is 0.45 into its way back, so the share is down to 0.5 again; 2.25 is the
    // same point as 0.45, one round later.
    EXPECT_NEAR(loop.passShare(0.45), 0.5, 1e-12);
    EXPECT_NEAR(loop.passShare(0.9), 1, 1e-12);
    EXPECT_NEAR(loop.passShare(1.35), 0.5, 1e-12);
    EXPECT_NEAR(loop.passShare(1.8 + 0.45), 0.5, 1e-12);

    LayerAnimation broken = once;
    broken.duration = NAN;
    EXPECT_EQ(broken.passShare(1), 1) << "a pass of no length ends at once";
    EXPECT_EQ(broken.totalDuration(), 0);
}

TEST(LayerModel, KeysAddedAgainStartOver)
{
    LayerModel layer;
    layer.set("opacity", {1});
    layer.add("fade", LayerAnimation::basic("opacity", {0}, {1}, 0.15));
    const auto first = layer.animations.at("fade").serial;
    layer.add("fade", LayerAnimation::basic("opacity", {0}, {1}, 0.15));
    // Even an equal animation under the same key gets a new serial, so a restart can be told from
    // one still running.
    EXPECT_NE(layer.animations.at("fade").serial, first);
    EXPECT_EQ(layer.adds, 2u);
    // scalar reads the model value, not the fade that starts from 0. Its second argument is the
    // answer for a property that was not set.
    EXPECT_EQ(layer.scalar("opacity", 0), 1);
    EXPECT_EQ(layer.scalar("strokeEnd", 0.5), 0.5);
    EXPECT_TRUE(layer.remove("fade"));
    EXPECT_FALSE(layer.remove("fade"));

    const LayerAnimation spring = LayerAnimation::spring("transform.scale", tessary::motion::spring030, {0.6}, {1});
    // The caller gives a spring no length; it comes from the spring's parameters and must agree
    // with Motion's.
    EXPECT_EQ(spring.duration, Motion::springAnimation("transform.scale", tessary::motion::spring030).duration);
    EXPECT_EQ(spring.curve, LayerCurve::of(tessary::motion::spring030));
}
