/*
 * Drives the menu bar panel through fakes for the status item, the window and the desktop
 * switches, and through a clock moved by hand. Placement is checked first as plain arithmetic,
 * then through a shown panel. The rest follows the life of one showing: show places the window and
 * starts one watch of the desktops, and whatever hides it ends the watch and reports one close.
 * The fakes are shared with the panel, so a test can change them after it is built and read what
 * it did to them.
 */
#include "TessaryUI/MenuBarPanel/MenuBarPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

using namespace tessary::ui;

namespace {

struct FakeStatusItem : StatusItem {
    // The button sits on the top edge of the visible frame, with y counted upwards, and close to
    // its right edge, so the panel cannot be centred under it and has to move left.
    std::optional<tessary::Rect> button = tessary::Rect(1400, 875, 24, 22);
    std::optional<tessary::Rect> visible = tessary::Rect(0, 0, 1440, 875);
    std::optional<tessary::Rect> buttonFrame() const override { return button; }
    std::optional<tessary::Rect> visibleFrame() const override { return visible; }
};

// A panel window that keeps its frame and whether it is on screen; its animations end at once.
struct FakeMenuPanel : MenuPanelWindow {
    tessary::Size wanted{320, 200};
    tessary::Rect placed;
    bool visible = false;
    bool key = false;
    std::set<std::string> animations;

    tessary::Size wantedSize() const override { return wanted; }
    tessary::Rect frame() const override { return placed; }
    void setFrame(const tessary::Rect& frame) override { placed = frame; }
    bool hasContent() const override { return true; }
    bool isVisible() const override { return visible; }
    tessary::ui::Size contentSize() const override { return {wanted.width, wanted.height}; }
    double modelOpacity() const override { return 1; }
    // Follows visibility directly, so no fade is ever seen halfway.
    std::optional<double> presentedOpacity() const override { return visible ? 1.0 : 0.0; }
    void setWindowOpacity(double) override {}
    void orderFront(bool makeKey) override
    {
        visible = true;
        key = makeKey;
    }
    void orderOut() override { visible = false; }
    void settle() override {}
    bool hasAnimation(const std::string& name) const override { return animations.count(name) > 0; }
    // Only the name is kept; adding the same animation again leaves one entry.
    void addFade(const std::string& name, const PanelFade&) override { animations.insert(name); }
    void addGrow(const std::string& name, const PanelGrow&) override { animations.insert(name); }
    void removeAnimation(const std::string& name) override { animations.erase(name); }
};

struct FakeDesktopSwitches : DesktopSwitches {
    std::function<void()> switched;
    // Counts the calls that start watching and is not lowered by a stop, so a second start would
    // show.
    int watches = 0;
    void watch(std::function<void()> callback) override
    {
        switched = std::move(callback);
        ++watches;
    }
    // Dropping the callback lets a test tell from it whether the desktops are being watched.
    void stop() override { switched = nullptr; }
};

struct MenuBarPanelTest : testing::Test {
    // These must be declared before the panel, whose initialiser hands them over.
    std::shared_ptr<FakeStatusItem> item = std::make_shared<FakeStatusItem>();
    std::shared_ptr<FakeMenuPanel> window = std::make_shared<FakeMenuPanel>();
    std::shared_ptr<FakeDesktopSwitches> switches = std::make_shared<FakeDesktopSwitches>();
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    MenuBarPanel panel{item, window, switches, clock, [] { return false; }};
    int closes = 0;

    void SetUp() override
    {
        panel.onClose = [this] { ++closes; };
    }
};

} // namespace

TEST(MenuBarPanelPlacement, HangsUnderTheButtonInsideTheVisibleFrame)
{
    const tessary::Rect button(1400, 875, 24, 22);
    const tessary::Rect visible(0, 0, 1440, 875);
    // Centred, the left edge would be 1412 - 160 = 1252. The right limit is 1440 - 8 = 1432, so it
    // moves to 1432 - 320 = 1112. The bottom is 875 - 6 - 200 = 669, a gap of 6 under the button.
    EXPECT_EQ(MenuBarPanel::placement(button, visible, {320, 200}), tessary::Rect(1112, 669, 320, 200));
    // Wider than the screen: the right edge stays 8 points inside, the left runs off.
    EXPECT_EQ(MenuBarPanel::placement(button, visible, {1500, 200}), tessary::Rect(-68, 669, 1500, 200));
    // Centred here would be 14 - 160 = -146, so the left edge stops 8 points inside the frame.
    EXPECT_EQ(MenuBarPanel::placement(tessary::Rect(2, 875, 24, 22), visible, {320, 200}),
              tessary::Rect(8, 669, 320, 200));
    // With room on both sides the panel is centred: 612 - 160 = 452.
    EXPECT_EQ(MenuBarPanel::placement(tessary::Rect(600, 875, 24, 22), visible, {320, 200}),
              tessary::Rect(452, 669, 320, 200));
    // Without a visible frame there is nothing to stay inside, and the centred 1252 stands.
    EXPECT_EQ(MenuBarPanel::placement(button, std::nullopt, {320, 200}), tessary::Rect(1252, 669, 320, 200));
}

TEST_F(MenuBarPanelTest, ShowsKeyUnderTheButtonAndKeepsItsTopAsTheContentGrows)
{
    panel.show();
    EXPECT_TRUE(panel.isShown());
    EXPECT_TRUE(window->visible);
    EXPECT_TRUE(window->key);
    EXPECT_EQ(panel.top(), 869);
    EXPECT_EQ(window->placed, tessary::Rect(1112, 669, 320, 200));
    EXPECT_TRUE(window->hasAnimation(PanelMotion::growKey));

    // The top stays at 669 + 200 = 869, so 60 more points of height move the bottom down to 869 -
    // 260 = 609.
    window->wanted = {320, 260};
    panel.contentResized();
    EXPECT_EQ(window->placed, tessary::Rect(1112, 609, 320, 260));
    // Showing again places it again, and does not watch the desktops twice.
    panel.show();
    EXPECT_EQ(switches->watches, 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(MenuBarPanelTest, EscapeAFocusLossOrADesktopSwitchHidesItOnce)
{
    // The empty focus loss stands for one without a mouse press; the next is a press outside the
    // status button.
    const std::function<void()> ways[] = {
        [&] { panel.dismiss(); },
        [&] { panel.lostFocus({}); },
        [&] { panel.lostFocus({.mouseDown = true, .inStatusButton = false}); },
        [&] { switches->switched(); },
    };
    int expected = 0;
    for (const auto& way : ways) {
        panel.show();
        // Checked before the way is taken, because one of them calls this callback and an empty
        // one would throw.
        ASSERT_TRUE(switches->switched);
        way();
        EXPECT_FALSE(panel.isShown());
        EXPECT_FALSE(switches->switched) << "the desktops are watched only while shown";
        EXPECT_EQ(closes, ++expected);
        // The panel counts as hidden at once, but the window is only required to be gone after the
        // clock has moved on.
        clock->advance(1);
        EXPECT_FALSE(window->visible);
        // Hiding a hidden panel calls nothing.
        panel.hide();
        EXPECT_EQ(closes, expected);
    }
}

TEST_F(MenuBarPanelTest, AClickOnTheStatusButtonLeavesItToTheButton)
{
    panel.show();
    // Pressing the status button also takes the focus away. Hiding is skipped for this one case,
    // so what happens next is up to the button.
    panel.lostFocus({.mouseDown = true, .inStatusButton = true});
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(closes, 0);
}

TEST_F(MenuBarPanelTest, WithoutAButtonNothingShows)
{
    // Taken away after the panel was built, so the frame has to be asked for on each show.
    item->button = std::nullopt;
    panel.show();
    EXPECT_FALSE(panel.isShown());
    EXPECT_FALSE(window->visible);
    // No watch may start for a panel that did not appear, since no hide would follow to end it.
    EXPECT_EQ(switches->watches, 0);
}
