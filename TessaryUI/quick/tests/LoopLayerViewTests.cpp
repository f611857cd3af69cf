/*
 * Runs the looping layer view, the item visibility watch and the timer scheduler on a live Qt
 * event loop. Windows are shown, hidden, minimised and closed to move the objects between running
 * and resting. Effects that come later are polled with waitUntil, while runFor lets time pass to
 * show that nothing more happens. Counts of layer adds, reports and timer firings make a needless
 * repeat fail as surely as a missing effect.
 */
#include "EventLoopWait.h"

#include "TessaryUI/quick/LoopLayerView/ItemWindowWatch.h"
#include "TessaryUI/quick/LoopLayerView/LoopLayerView.h"
#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>

using tessary::ui::LayerAnimation;
using tessary::ui::quick::ItemWindowWatch;
using tessary::ui::quick::LoopLayerView;
using tessary::ui::quick::TimerScheduler;

namespace {

// The loop has no end of its own, so when a test sees it stop, something else stopped it: the
// window, reduced motion, the time limit or a cleared loop.
LayerAnimation breath()
{
    LayerAnimation loop = LayerAnimation::basic("opacity", {1}, {0.35}, 0.9);
    loop.autoreverses = true;
    loop.repeatCount = LayerAnimation::withoutEnd;
    return loop;
}

} // namespace

TEST(LoopLayerView, BreathesOnlyWhileItsWindowIsShown)
{
    QQuickWindow window;
    window.resize(60, 60);
    auto* view = new LoopLayerView(window.contentItem());
    view->setSize(QSizeF(20, 20));
    view->setLoop(QVariant::fromValue(breath()));
    runFor(50);
    EXPECT_FALSE(view->running()) << "the window was never shown";

    window.show();
    ASSERT_TRUE(waitUntil([&] { return view->running(); }));
    // The fade starts from 1, so a reading under 0.9 proves that the value itself moves and not
    // only that running() turned true.
    EXPECT_TRUE(waitUntil([&] { return view->layerOpacity() < 0.9; })) << "the opacity moves";
    const auto adds = view->layer().layer().adds;
    runFor(100);
    EXPECT_EQ(view->layer().layer().adds, adds) << "news of a shown window adds nothing again";

    window.hide();
    ASSERT_TRUE(waitUntil([&] { return !view->running(); }));
    EXPECT_EQ(view->layerOpacity(), 1) << "still, at full opacity";

    window.show();
    ASSERT_TRUE(waitUntil([&] { return view->running(); }));
    view->setReduceMotion(true);
    // The motion setting acts inside the setter, so it is read at once; changes of the window need
    // the event loop and are polled.
    EXPECT_FALSE(view->running());
    view->setReduceMotion(false);
    EXPECT_TRUE(view->running());

    // Taken out of the window, the view runs nothing.
    view->setParentItem(nullptr);
    EXPECT_TRUE(waitUntil([&] { return !view->running(); }));
    delete view;
}

TEST(LoopLayerView, StopsForGoodAfterItsLimitUntilTheLoopIsSetAgain)
{
    QQuickWindow window;
    window.resize(60, 60);
    auto* view = new LoopLayerView(window.contentItem());
    view->setStopsAfter(0.2);
    view->setLoop(QVariant::fromValue(breath()));
    window.show();
    ASSERT_TRUE(waitUntil([&] { return view->running(); }));
    ASSERT_TRUE(waitUntil([&] { return view->expired(); }));
    EXPECT_FALSE(view->running());
    // Hiding and showing restarts a loop that merely rested. One that has used up its limit must
    // stay still.
    window.hide();
    window.show();
    runFor(100);
    EXPECT_FALSE(view->running());

    // Setting a loop clears the expiry even when the new loop equals the old one.
    view->setLoop(QVariant::fromValue(breath()));
    EXPECT_TRUE(view->running());
    EXPECT_FALSE(view->expired());
    view->setLoop(QVariant());
    EXPECT_FALSE(view->running());
}

TEST(ItemWindowWatch, ReportsTheWindowComingAndGoingLater)
{
    QQuickWindow window;
    window.resize(40, 40);
    QQuickItem item;
    ItemWindowWatch watch(&item);
    int reports = 0;
    watch.onChange([&] { ++reports; });
    EXPECT_FALSE(watch.canBeSeen());

    item.setParentItem(window.contentItem());
    // Read before the event loop runs again, so a report made straight from setParentItem would
    // already count here.
    EXPECT_EQ(reports, 0) << "never from inside the change";
    window.show();
    ASSERT_TRUE(waitUntil([&] { return watch.canBeSeen(); }));
    EXPECT_GT(reports, 0);
    window.showMinimized();
    window.hide();
    EXPECT_TRUE(waitUntil([&] { return !watch.canBeSeen(); }));
    window.show();
    ASSERT_TRUE(waitUntil([&] { return watch.canBeSeen(); }));
    window.close();
    EXPECT_TRUE(waitUntil([&] { return !watch.canBeSeen(); }));
}

TEST(ItemWindowWatch, AHiddenItemCannotBeSeenInAShownWindow)
{
    QQuickWindow window;
    window.resize(40, 40);
    QQuickItem parent(window.contentItem());
    QQuickItem item(&parent);
    ItemWindowWatch watch(&item);
    int reports = 0;
    watch.onChange([&] { ++reports; });
    window.show();
    ASSERT_TRUE(waitUntil([&] { return watch.canBeSeen(); }));

    // The three cases hide the item, its parent and the window's content item, so the watch has to
    // follow the whole chain of ancestors.
    const std::function<void(bool)> hides[] = {[&](bool hide) { item.setVisible(!hide); },
                                               [&](bool hide) { parent.setVisible(!hide); },
                                               [&](bool hide) { window.contentItem()->setVisible(!hide); }};
    for (const auto& hide : hides) {
        reports = 0;
        hide(true);
        // The answer is up to date at once, and only the report waits for the event loop.
        EXPECT_FALSE(watch.canBeSeen());
        EXPECT_EQ(reports, 0) << "never from inside the change";
        EXPECT_TRUE(waitUntil([&] { return reports > 0; })) << "the change is told";
        hide(false);
        EXPECT_TRUE(watch.canBeSeen());
    }
}

TEST(TimerScheduler, FiresOnceAndNotWhenCancelled)
{
    TimerScheduler scheduler;
    int fired = 0, cancelled = 0;
    scheduler.after(0.01, [&] { ++fired; });
    scheduler.cancel(scheduler.after(0.01, [&] { ++cancelled; }));
    // A delay that is not a number still fires, which brings the count to 2 together with the
    // first timer.
    scheduler.after(NAN, [&] { ++fired; });
    EXPECT_TRUE(waitUntil([&] { return fired == 2; }));
    // Three times the 10 ms delay, so a cancelled timer that was still alive would have fired by
    // now.
    runFor(30);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(scheduler.pending(), 0u);
}
