// The panel motion on a real window: its content grows about the anchor and the window is ordered out
// when the fade-out is over. Window opacity needs a compositor, so what shows of it is not checked here.
#include "EventLoopWait.h"

#include "TessaryUI/PanelMotion/PanelMotion.h"
#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"
#include "TessaryUI/quick/PanelMotion/PanelWindowHost.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using tessary::ui::PanelMotion;
using tessary::ui::UnitPoint;
using tessary::ui::quick::PanelWindowHost;
using tessary::ui::quick::TimerScheduler;

namespace {

// Drives show and hide on a motion and reads the result back from the host and the window, with a
// fresh set of all four objects for each test. The motion schedules on the shared clock, so a
// pending count of zero shows that nothing is left to run. Animations advance only while the event
// loop turns, so checks placed straight after show or hide see the starting state, and later
// states need waitUntil. The window is declared first and so destroyed last, after the motion and
// the fixture's own reference to the host, which points at it.
struct PanelWindowHostTest : testing::Test {
    QQuickWindow window;
    std::shared_ptr<TimerScheduler> clock = std::make_shared<TimerScheduler>();
    std::shared_ptr<PanelWindowHost> host = std::make_shared<PanelWindowHost>(&window);
    PanelMotion motion{clock};

    void SetUp() override { window.resize(320, 200); }
};

} // namespace

TEST_F(PanelWindowHostTest, AShownPanelGrowsAboutTheTopCentreToFullSize)
{
    motion.show(*host, false, false, 0.96, UnitPoint{0.5, 0});
    EXPECT_TRUE(window.isVisible());
    // The anchor is a fraction of the window's size: 0.5 of 320 gives 160, and 0 of 200 gives 0.
    EXPECT_EQ(window.contentItem()->transformOriginPoint(), QPointF(160, 0));
    // No event has run since show, so the scale must still lie between the starting 0.96 and just
    // under 1.
    EXPECT_LT(host->contentScale(), 1);
    EXPECT_GE(host->contentScale(), 0.96);
    EXPECT_TRUE(host->hasAnimation(PanelMotion::fadeInKey));
    ASSERT_TRUE(waitUntil(
        [&] { return !host->hasAnimation(PanelMotion::growKey) && !host->hasAnimation(PanelMotion::fadeInKey); }));
    EXPECT_EQ(host->contentScale(), 1);
    EXPECT_EQ(host->presentedOpacity(), 1);
    EXPECT_DOUBLE_EQ(window.opacity(), 1);
}

TEST_F(PanelWindowHostTest, UnderReducedMotionThePanelOnlyFades)
{
    motion.show(*host, false, true, 0.96, UnitPoint{0.5, 0});
    // With the third argument true the 0.96 passed to show has no effect, and the scale is 1 from
    // the start.
    EXPECT_FALSE(host->hasAnimation(PanelMotion::growKey));
    EXPECT_EQ(host->contentScale(), 1);
    EXPECT_TRUE(waitUntil([&] { return !host->hasAnimation(PanelMotion::fadeInKey); }));
}

TEST_F(PanelWindowHostTest, HideOrdersThePanelOutAfterTheFadeAndLeavesNoAnimation)
{
    motion.show(*host, false, false, 0.96, UnitPoint{0.5, 0});
    // Only the growth is waited for, so the fade-in may still be running when hide is called; the
    // checks at the end cover that key too.
    ASSERT_TRUE(waitUntil([&] { return !host->hasAnimation(PanelMotion::growKey); }));
    motion.hide(host, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(host->hasAnimation(PanelMotion::fadeOutKey));
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
    EXPECT_FALSE(host->hasAnimation(PanelMotion::fadeOutKey));
    EXPECT_FALSE(host->hasAnimation(PanelMotion::fadeInKey));
    EXPECT_FALSE(host->hasAnimation(PanelMotion::growKey));
    EXPECT_EQ(clock->pending(), 0u);
}

TEST_F(PanelWindowHostTest, ShowingAgainDuringTheFadeOutKeepsThePanelOnScreen)
{
    motion.show(*host, false, false, 0.96, UnitPoint{0.5, 0});
    ASSERT_TRUE(waitUntil([&] { return !host->hasAnimation(PanelMotion::growKey); }));
    motion.hide(host, false);
    // The condition never holds, so this is a plain pause, up to the limit of 80, that lets the
    // fade-out get partway.
    waitUntil([] { return false; }, 80);
    const double reached = host->presentedOpacity().value_or(-1);
    motion.show(*host, false, false, 0.96, UnitPoint{0.5, 0});
    EXPECT_FALSE(host->hasAnimation(PanelMotion::fadeOutKey));
    // The second show must start from the opacity reached: if that was 0.6, anything from 0.55 to
    // 0.65 passes, while a jump to 0 or 1 fails.
    EXPECT_NEAR(host->presentedOpacity().value_or(-1), reached, 0.05);
    // The fade in goes on from there to the whole panel, which stays on screen.
    EXPECT_TRUE(waitUntil([&] { return host->presentedOpacity() == 1; }))
        << "at " << host->presentedOpacity().value_or(-1);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PanelWindowHostTest, AWindowThatIsGoneIsLeftAlone)
{
    auto gone = std::make_unique<QQuickWindow>();
    auto orphan = std::make_shared<PanelWindowHost>(gone.get());
    // The host outlives the window it was given, so the show and hide below must neither touch the
    // window nor schedule work.
    gone.reset();
    motion.show(*orphan, true, false, 0.96, UnitPoint{0.5, 0});
    motion.hide(orphan, false);
    EXPECT_FALSE(orphan->hasContent());
    EXPECT_EQ(clock->pending(), 0u);
}
