/*
 * Pins the window rules that can be computed without showing a window: fitted height, closing on
 * Escape, framing, edge hit test and drag direction, along with panel size, step dots and insets.
 * The functions under test are called with plain values and give back plain values, so most tests
 * are tables of cases run in one loop. The hit test and the direction table belong together: the
 * edges found under a press are what the direction number is derived from.
 */
#include "TessaryUI/GlassWindow/GlassWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

using namespace tessary::ui;

TEST(GlassWindow, FitsItsHeightToTheContentWithinTheVisibleFrame)
{
    // A Rect is x, y, width, height, with y growing upward here, so this window's top edge lies at
    // 200 + 300 = 500.
    const tessary::Rect frame(100, 200, 400, 300);
    // Reaches from 50 up to 850. In the last check a window top at 900 comes down to 850, so a
    // height of 300 gives y = 850 - 300 = 550.
    const tessary::Rect visible(0, 50, 1440, 800);
    struct Case {
        bool resizable;
        double content;
        std::optional<tessary::Rect> visible;
        std::optional<tessary::Rect> fitted;
    };
    // Heights round up and the top edge at 500 is kept. A content of 500.4 becomes 501, which puts
    // y at -1, and that is raised to 50. A content of 300.4 becomes 301 with y = 199, while 299.6
    // becomes the present 300 and changes nothing. Without a screen 2000 gives y = 500 - 2000 =
    // -1500. A resizable window, or a content height that is zero, negative or not finite, yields
    // no frame, so the window keeps the one it has.
    const Case cases[] = {
        // Taller: the top edge stays, then the window is moved up into the visible frame.
        {false, 500.4, visible, tessary::Rect(100, 50, 400, 501)},
        {false, 350, visible, tessary::Rect(100, 150, 400, 350)},
        {false, 200, visible, tessary::Rect(100, 300, 400, 200)},
        // Within half a point of the rounded height: no change; within half a point of the content alone,
        // the window still takes the whole point.
        {false, 299.6, visible, std::nullopt},
        {false, 300.4, visible, tessary::Rect(100, 199, 400, 301)},
        // Taller than the screen: exactly the visible height, at its bottom edge.
        {false, 2000, visible, tessary::Rect(100, 50, 400, 800)},
        // Without a screen nothing limits or moves it.
        {false, 2000, std::nullopt, tessary::Rect(100, -1500, 400, 2000)},
        {true, 500, visible, std::nullopt},
        {false, 0, visible, std::nullopt},
        {false, -20, visible, std::nullopt},
        {false, std::nan(""), visible, std::nullopt},
        {false, INFINITY, visible, std::nullopt},
    };
    for (const auto& [resizable, content, screen, fitted] : cases)
        EXPECT_EQ(GlassWindow::fittedFrame(resizable, frame, content, screen), fitted)
            << "content " << content << (resizable ? ", resizable" : "");
    // A top edge above the visible frame comes down into it.
    EXPECT_EQ(GlassWindow::fittedFrame(false, tessary::Rect(0, 700, 300, 200), 300, visible),
              tessary::Rect(0, 550, 300, 300));
}

TEST(GlassWindow, EscapeClosesOnlyWithoutModifiers)
{
    using M = GlassWindow::Modifiers;
    // Both flags have to be set; either one being false is enough to keep the window open.
    EXPECT_TRUE(GlassWindow::escapeCloses(true, true, M{}));
    EXPECT_FALSE(GlassWindow::escapeCloses(false, true, M{}));
    EXPECT_FALSE(GlassWindow::escapeCloses(true, false, M{}));
    // Each modifier is held alone, keypad and function included, so a single one is enough to
    // block closing.
    for (const M held : {M{.shift = true}, M{.control = true}, M{.option = true}, M{.command = true}, M{.keypad = true},
                         M{.function = true}})
        EXPECT_FALSE(GlassWindow::escapeCloses(true, true, held));
}

TEST(GlassWindow, KeepsTheSystemsFrameOnceThePlatformRefusesADrag)
{
    using A = GlassWindow::PlatformAnswers;
    const GlassWindow::Framing own{.frameless = true, .ownControls = true, .resizesByEdges = false};
    const GlassWindow::Framing ownResizing{.frameless = true, .ownControls = true, .resizesByEdges = true};
    const GlassWindow::Framing system{.frameless = false, .ownControls = false, .resizesByEdges = false};
    struct Case {
        bool resizable;
        A answers;
        GlassWindow::Framing framing;
    };
    // The three fields fall back together: no case mixes the system's frame with the window's own
    // controls or edge resizing.
    const Case cases[] = {
        {false, A{}, own},
        {true, A{}, ownResizing},
        {false, A{.moveRefused = true}, system},
        {true, A{.moveRefused = true}, system},
        // A window that cannot be resized needs no resizing from the platform.
        {false, A{.resizeRefused = true}, own},
        {true, A{.resizeRefused = true}, system},
        {true, A{.moveRefused = true, .resizeRefused = true}, system},
    };
    for (const auto& [resizable, answers, framing] : cases)
        EXPECT_EQ(GlassWindow::framing(resizable, answers), framing)
            << (resizable ? "resizable" : "fixed") << ", move refused " << answers.moveRefused << ", resize refused "
            << answers.resizeRefused;
}

TEST(GlassWindow, APressNearAnEdgeOrCornerPullsItAndOneInsidePullsNothing)
{
    using E = GlassWindow::Edges;
    const tessary::Size size{400, 300};
    struct Case {
        tessary::Point point;
        E edges;
    };
    // Here y grows downward, so {200, 0} is the top. The band along an edge is 6 points: 5.9 is
    // inside and 6 is not, and on the far side 394 = 400 - 6 is inside and 393.9 is not. A corner
    // reaches 16 points along the edge: at x = 2, y = 15 still pulls both sides and y = 16 only
    // the left, and from the far side it begins at 384 = 400 - 16. A NaN coordinate pulls nothing.
    const Case cases[] = {
        {{200, 150}, E{}},
        {{6, 150}, E{}},
        {{5.9, 150}, E{.left = true}},
        {{399, 150}, E{.right = true}},
        {{394, 150}, E{.right = true}},
        {{393.9, 150}, E{}},
        {{200, 0}, E{.top = true}},
        {{200, 299.5}, E{.bottom = true}},
        // Corners, from the band of either edge as far as the corner reaches along it.
        {{0, 0}, E{.left = true, .top = true}},
        {{2, 15}, E{.left = true, .top = true}},
        {{2, 16}, E{.left = true}},
        {{15, 2}, E{.left = true, .top = true}},
        {{16, 2}, E{.top = true}},
        {{398, 298}, E{.right = true, .bottom = true}},
        {{384, 297}, E{.right = true, .bottom = true}},
        {{383.9, 297}, E{.bottom = true}},
        {{397, 284}, E{.right = true, .bottom = true}},
        {{397, 283.9}, E{.right = true}},
        {{398, 3}, E{.top = true, .right = true}},
        {{3, 290}, E{.left = true, .bottom = true}},
        // Outside the window, on its edge lines included.
        {{-1, 150}, E{}},
        {{400, 150}, E{}},
        {{200, 300}, E{}},
        {{NAN, 10}, E{}},
    };
    for (const auto& [point, edges] : cases)
        EXPECT_EQ(GlassWindow::resizeEdges(true, size, point), edges) << "at " << point.x << ", " << point.y;
    EXPECT_EQ(GlassWindow::resizeEdges(false, size, {0, 0}), E{}) << "a window the edges do not resize";

    // Narrower than two bands: the nearer edge alone, never both sides.
    EXPECT_EQ(GlassWindow::resizeEdges(true, {8, 300}, {2, 150}), E{.left = true});
    // With a width of 8 the point x = 5 is in both bands, 5 from the left and 3 from the right, so
    // the right edge wins.
    EXPECT_EQ(GlassWindow::resizeEdges(true, {8, 300}, {5, 150}), E{.right = true});
    // A height of 20 puts the bottom band at 20 - 6 = 14, so y = 14 is its first point.
    EXPECT_EQ(GlassWindow::resizeEdges(true, {400, 20}, {200, 14}), E{.bottom = true});
    EXPECT_EQ(GlassWindow::resizeEdges(true, {400, 20}, {1, 3}), (E{.left = true, .top = true}));
}

TEST(GlassWindow, ADragIsHandedToTheWindowManagerByTheEdgesItPulls)
{
    using E = GlassWindow::Edges;
    // The numbers run clockwise from the top left corner, 0 to 7, and 8 stands for a drag that
    // pulls no edge. They are handed to the window manager, so they cannot be renumbered on this
    // side alone.
    const std::pair<E, int> cases[] = {
        {E{.left = true, .top = true}, 0},
        {E{.top = true}, 1},
        {E{.top = true, .right = true}, 2},
        {E{.right = true}, 3},
        {E{.right = true, .bottom = true}, 4},
        {E{.bottom = true}, 5},
        {E{.left = true, .bottom = true}, 6},
        {E{.left = true}, 7},
        {E{}, 8},
    };
    for (const auto& [edges, direction] : cases)
        EXPECT_EQ(GlassWindow::handedDirection(edges), direction)
            << edges.left << edges.top << edges.right << edges.bottom;
}

TEST(HostedPanel, FittingSizeRoundsUpAndKeepsTheMinimum)
{
    // 100.2 rounds up to 101, and the height of 50 is raised to the minimum of 60. The smallest
    // size is 100 by 60, which is also what measures that are not finite come to.
    EXPECT_EQ(HostedPanel::fittingSize({100.2, 50}), (tessary::Size{101, 60}));
    EXPECT_EQ(HostedPanel::fittingSize({20, 20}), (tessary::Size{100, 60}));
    EXPECT_EQ(HostedPanel::fittingSize({320.5, 200}), (tessary::Size{321, 200}));
    EXPECT_EQ(HostedPanel::fittingSize({NAN, INFINITY}), (tessary::Size{100, 60}));
}

TEST(StepDots, TheCurrentDotIsWideAndTheOthersTellWhereTheyLie)
{
    const Accent accent;
    EXPECT_TRUE(StepDots::dots(0, 0, accent).empty());
    EXPECT_TRUE(StepDots::dots(-3, 0, accent).empty());

    const auto dots = StepDots::dots(4, 1, accent);
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[0].place, StepDot::Place::before);
    EXPECT_EQ(dots[1].place, StepDot::Place::current);
    EXPECT_EQ(dots[1].width, 22);
    EXPECT_EQ(dots[1].fill, accent.gradient());
    EXPECT_EQ(dots[2].place, StepDot::Place::after);
    EXPECT_EQ(dots[3].width, 7);
    EXPECT_NE(dots[0].fill, dots[3].fill);
    // The index counts from 0 and the spoken step from 1.
    EXPECT_EQ(StepDots::label(4, 1), "Step 2 of 4");

    // An index equal to the count means that all steps are done: no dot is current, so none is
    // wide.
    for (const auto& dot : StepDots::dots(3, 3, accent)) {
        EXPECT_EQ(dot.place, StepDot::Place::before);
        EXPECT_EQ(dot.width, 7);
    }
}

TEST(WindowInsets, AtLeast18PointsAndTheTopOnlyUnderARule)
{
    // 10 is raised to the floor of 18, and without a rule the top inset is 0 and there is no rule
    // colour.
    EXPECT_EQ(WindowInsets::of(false, 10), (WindowInsets{18, 0, 18, false, std::nullopt}));
    const auto ruled = WindowInsets::of(true, 24);
    EXPECT_EQ(ruled.horizontal, 24);
    // The given 24 applies to the sides and the bottom only; the top stays at 18.
    EXPECT_EQ(ruled.top, 18);
    EXPECT_EQ(ruled.bottom, 24);
    EXPECT_TRUE(ruled.rule);
    EXPECT_EQ(ruled.ruleColor, Surface::hairline());
}
