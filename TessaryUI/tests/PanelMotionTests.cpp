/*
 * Runs the showing and hiding of panels against a fake panel and a clock that moves only when a
 * test advances it. Showing orders the panel front and adds a fade and, unless motion is reduced,
 * a growth; hiding swaps these for a fade out and orders the panel out later through a timer. The
 * tests set the presented opacity by hand to place the panel in the middle of a fade, then check
 * that the next call carries on from there. Several of them overlap calls to show that a timer
 * from an earlier hide cannot take away a panel that has since been shown or hidden again.
 */
#include "TessaryUI/PanelMotion/PanelMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace tessary::ui;

namespace {

// A panel that keeps what the motion does to it. The presented opacity is what a test says the content
// shows at that moment; as on a real panel, a fade shows its start at once and its removal shows the
// content's own opacity again.
struct FakePanelHost : PanelHost {
    bool content = true;
    bool visible = false;
    Size size{320, 200};
    double model = 1;
    // Stays empty until a fade is added or a test sets it, which stands for a panel with no
    // opacity on screen to read yet.
    std::optional<double> presented;
    // Starts at neither 0 nor 1, so a test can tell that showing really wrote the window's
    // opacity.
    double windowOpacity = 0.5;
    std::map<std::string, PanelFade> fades;
    std::map<std::string, PanelGrow> grows;
    std::vector<std::string> calls;

    bool hasContent() const override { return content; }
    bool isVisible() const override { return visible; }
    Size contentSize() const override { return size; }
    double modelOpacity() const override { return model; }
    std::optional<double> presentedOpacity() const override { return presented; }
    void setWindowOpacity(double opacity) override { windowOpacity = opacity; }
    void orderFront(bool makeKey) override
    {
        visible = true;
        calls.push_back(makeKey ? "front key" : "front");
    }
    void orderOut() override
    {
        visible = false;
        calls.push_back("out");
    }
    // Resets only the content's own opacity; the presented one stays, so a fade can still start
    // from what was on screen.
    void settle() override { model = 1; }
    bool hasAnimation(const std::string& key) const override { return fades.contains(key) || grows.contains(key); }
    void addFade(const std::string& key, const PanelFade& fade) override
    {
        // A fade added under a key already in use replaces the earlier one, so `from` is that of
        // the latest.
        fades[key] = fade;
        presented = fade.from;
    }
    void addGrow(const std::string& key, const PanelGrow& grow) override { grows[key] = grow; }
    void removeAnimation(const std::string& key) override
    {
        // Only removing a fade that exists changes the presented opacity. It then jumps to the
        // model value, so the motion has to read the presented opacity before it removes a running
        // fade, or it would start the next one from 1.
        if (fades.erase(key))
            presented = model;
        grows.erase(key);
    }
    bool still() const { return fades.empty() && grows.empty(); }
};

struct PanelMotionTest : testing::Test {
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    std::shared_ptr<FakePanelHost> panel = std::make_shared<FakePanelHost>();
    // Declared after `clock` because members are initialised in order and the motion takes the
    // clock when it is made.
    PanelMotion motion{clock};

    // Shows the panel as key, growing from 0.96 about the middle of its top edge; only reduced
    // motion varies between tests.
    void show(bool reduced = false) { motion.show(*panel, true, reduced, 0.96, UnitPoint{0.5, 0}); }
};

} // namespace

TEST_F(PanelMotionTest, AHiddenPanelFadesInAndGrowsAboutTheTopCentre)
{
    show();
    EXPECT_EQ(panel->calls, std::vector<std::string>{"front key"});
    EXPECT_EQ(panel->windowOpacity, 1);
    EXPECT_EQ(panel->fades.at(PanelMotion::fadeInKey), (PanelFade{0, 1, tessary::motion::easeOut018, false}));
    EXPECT_DOUBLE_EQ(panel->fades.at(PanelMotion::fadeInKey).timing.duration, 0.18);
    // The unit point is scaled by the content size: 0.5 of 320 gives 160, and 0 of 200 gives 0.
    EXPECT_EQ(panel->grows.at(PanelMotion::growKey), (PanelGrow{0.96, {160, 0}, tessary::motion::spring030}));
    EXPECT_EQ(panel->grows.at(PanelMotion::growKey).spring.response, 0.3);
    EXPECT_EQ(panel->grows.at(PanelMotion::growKey).spring.damping, 0.72);
    EXPECT_EQ(motion.generation(), 1);
}

TEST_F(PanelMotionTest, ReducedMotionFadesInOverATenthOfASecondWithoutGrowing)
{
    show(true);
    const PanelFade& fade = panel->fades.at(PanelMotion::fadeInKey);
    EXPECT_EQ(fade.from, 0);
    EXPECT_DOUBLE_EQ(fade.timing.duration, 0.1);
    EXPECT_EQ(fade.timing.curve, tessary::motion::Curve::easeOut());
    EXPECT_TRUE(panel->grows.empty());
}

TEST_F(PanelMotionTest, AShownPanelIsOnlyBroughtForward)
{
    panel->visible = true;
    panel->presented = 1;
    // The panel is already visible and presents full opacity, so there is nothing to fade; without
    // the request for key it is ordered plainly front.
    motion.show(*panel, false, false, 0.96, UnitPoint{0.5, 0});
    EXPECT_EQ(panel->calls, std::vector<std::string>{"front"});
    EXPECT_TRUE(panel->still());
}

TEST_F(PanelMotionTest, AShownPanelWhoseContentIsNotOpaqueFadesInAgain)
{
    panel->visible = true;
    panel->model = 0.4;
    panel->presented = 0.4;
    // Visible is not enough to skip the fade: at 0.4 the content is settled to 1 and the fade
    // covers the rest, from 0.4.
    show(true);
    EXPECT_EQ(panel->model, 1);
    EXPECT_EQ(panel->fades.at(PanelMotion::fadeInKey).from, 0.4);
}

TEST_F(PanelMotionTest, APanelWithoutContentIsNeitherOrderedNorAnimated)
{
    panel->content = false;
    show();
    EXPECT_TRUE(panel->calls.empty());
    EXPECT_TRUE(panel->still());
    // The generation moves on even when nothing could be shown.
    EXPECT_EQ(motion.generation(), 1);
}

TEST_F(PanelMotionTest, HideFadesOutAndOrdersOutWhenTheFadeIsOver)
{
    show();
    // Stands for the fade in having reached its end, since the fake does not move the opacity by
    // itself.
    panel->presented = 1;
    motion.hide(panel, false);
    EXPECT_FALSE(panel->hasAnimation(PanelMotion::growKey));
    EXPECT_FALSE(panel->hasAnimation(PanelMotion::fadeInKey));
    const PanelFade out = panel->fades.at(PanelMotion::fadeOutKey);
    EXPECT_EQ(out, (PanelFade{1, 0, tessary::motion::easeIn020, true}));
    EXPECT_DOUBLE_EQ(out.timing.duration, 0.2);
    // The fade lasts 0.2 s but the panel is still there at 0.21 s and gone by 0.23 s, so ordering
    // out comes a little after the fade rather than cutting off its end.
    clock->advance(0.21);
    EXPECT_TRUE(panel->visible);
    clock->advance(0.02);
    EXPECT_FALSE(panel->visible);
    EXPECT_TRUE(panel->still());
    EXPECT_EQ(panel->calls.back(), "out");
}

TEST_F(PanelMotionTest, ShowDuringTheFadeOutCarriesOnFromThePresentedOpacity)
{
    panel->visible = true;
    panel->presented = 1;
    motion.hide(panel, false);
    clock->advance(0.1);
    panel->presented = 0.55;
    show();
    EXPECT_FALSE(panel->hasAnimation(PanelMotion::fadeOutKey));
    EXPECT_EQ(panel->fades.at(PanelMotion::fadeInKey).from, 0.55);
    // Runs well past the moment the earlier hide would have ordered the panel out, which was about
    // 0.1 s away when the panel was shown again.
    clock->advance(1);
    EXPECT_TRUE(panel->visible);
    EXPECT_TRUE(panel->hasAnimation(PanelMotion::fadeInKey));
    EXPECT_EQ(std::count(panel->calls.begin(), panel->calls.end(), "out"), 0);
}

TEST_F(PanelMotionTest, OfTwoHidesOnlyTheSecondOrdersOut)
{
    panel->visible = true;
    panel->presented = 1;
    motion.hide(panel, false);
    clock->advance(0.15);
    panel->presented = 0.3;
    motion.hide(panel, false);
    EXPECT_EQ(panel->fades.at(PanelMotion::fadeOutKey).from, 0.3);
    // This is 0.25 s after the first hide but only 0.1 s after the second. The next step brings
    // the second to 0.22 s, when its own timer is due.
    clock->advance(0.1);
    EXPECT_TRUE(panel->visible) << "the first hide's timer came due and did nothing";
    clock->advance(0.12);
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(std::count(panel->calls.begin(), panel->calls.end(), "out"), 1);
}

TEST_F(PanelMotionTest, HideOrdersOutAtOnceWhenAskedOrWhenNothingShows)
{
    struct Case {
        bool visible;
        bool content;
        bool immediately;
    };
    // In turn: hiding at once was asked for, the panel is not visible, and there is no content to
    // fade.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        auto hidden = std::make_shared<FakePanelHost>();
        hidden->visible = c.visible;
        hidden->content = c.content;
        motion.hide(hidden, c.immediately);
        EXPECT_EQ(hidden->calls, std::vector<std::string>{"out"});
        EXPECT_TRUE(hidden->still());
    }
    // None of the three left a timer behind, as each panel was ordered out within the call.
    EXPECT_EQ(clock->pending(), 0u);
}

TEST_F(PanelMotionTest, ATimerThatOutlivesItsPanelOrItsMotionDoesNothing)
{
    auto gone = std::make_shared<FakePanelHost>();
    gone->visible = true;
    motion.hide(gone, false);
    // Lets go of the test's reference while the hide's timer is still waiting.
    gone.reset();
    {
        PanelMotion brief(clock);
        panel->visible = true;
        // The motion ends with this block, before its timer is due. The panel outlives it and
        // stays visible, because nothing is left to order it out.
        brief.hide(panel, false);
    }
    clock->advance(1);
    EXPECT_TRUE(panel->visible);
}

TEST_F(PanelMotionTest, HideDuringTheFadeInFadesOutFromWhereItStands)
{
    show();
    panel->presented = 0.5;
    motion.hide(panel, false);
    EXPECT_EQ(panel->fades.at(PanelMotion::fadeOutKey).from, 0.5);
    EXPECT_FALSE(panel->hasAnimation(PanelMotion::fadeInKey));
}
