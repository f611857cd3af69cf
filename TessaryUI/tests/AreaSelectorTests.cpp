/*
 * Runs the area selector over made-up screens and a clock moved by hand, so that a whole pick
 * happens without a display. A pick opens one panel for each screen; press, drag and release
 * arrive as points in the coordinates shared by the screens, and each panel gets the selection in
 * its own. The end of the pick closes the panels, then hands the activation back and last tells
 * the caller the area or nothing. The final test checks the drawing of one panel by itself, as
 * geometry computed from sizes and a text measure.
 */
#include "TessaryUI/AreaSelector/AreaSelector.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tessary::ui;

namespace {

// Records what the selector asks for. The second screen starts at x 1440, where the first ends,
// and the pointer at (2000, 500) is on the second.
struct FakeSelectionScreens : SelectionScreens {
    std::vector<tessary::Rect> screens{tessary::Rect(0, 0, 1440, 900), tessary::Rect(1440, 0, 1920, 1080)};
    tessary::Point at{2000, 500};
    std::vector<SelectionPanel> shown;
    bool open_ = false;
    int focusGivenBack = 0;
    std::optional<FrontProgram> front;
    std::optional<std::string> own = "com.example.self";
    std::vector<FrontProgram> activated;

    std::vector<tessary::Rect> frames() const override { return screens; }
    tessary::Point pointer() const override { return at; }
    void open(const std::vector<SelectionPanel>& panels, const AreaLook&) override
    {
        shown = panels;
        open_ = true;
    }
    // Throws for an index without an open panel, and close empties the list, so an update after
    // the end of a pick would not pass unnoticed.
    void update(std::size_t index, const SelectionPanel& panel) override { shown.at(index) = panel; }
    void close() override
    {
        open_ = false;
        shown.clear();
    }
    std::optional<FrontProgram> frontmost() const override { return front; }
    std::optional<std::string> ownIdentifier() const override { return own; }
    void activate(const FrontProgram& program) override { activated.push_back(program); }
    void giveBackFocus() override { ++focusGivenBack; }
};

struct AreaSelectorTest : testing::Test {
    std::shared_ptr<FakeSelectionScreens> screens = std::make_shared<FakeSelectionScreens>();
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    // Held in an optional so that a test can destroy the selector in the middle of a pick.
    std::optional<AreaSelector> selector{std::in_place, screens, clock};
    std::vector<std::optional<tessary::Rect>> results;

    void pick()
    {
        selector->pick(AreaLook{.hint = "Drag over an area"},
                       [this](std::optional<tessary::Rect> area) { results.push_back(area); });
    }
};

// Badges whose text is 8 points a character and 15 high.
tessary::Size selectorTextSize(const std::string& text, const FontToken&) { return {8.0 * double(text.size()), 15}; }

} // namespace

TEST_F(AreaSelectorTest, ADragAcrossTwoScreensGivesItsAreaAfterThePanelsAreGone)
{
    pick();
    ASSERT_TRUE(screens->open_);
    ASSERT_EQ(screens->shown.size(), 2u);
    EXPECT_FALSE(screens->shown[0].showsHint);
    EXPECT_TRUE(screens->shown[1].showsHint) << "the hint shows on the screen under the pointer only";

    selector->begin({1400, 100});
    EXPECT_FALSE(screens->shown[1].showsHint) << "and goes at the press";
    selector->update({1500, 50});
    // From (1400, 100) to (1500, 50) the area starts at the smaller x and y and measures 100 by
    // 50. The second panel sees it from its own corner: 1400 - 1440 = -40.
    EXPECT_EQ(screens->shown[0].selection, tessary::Rect(1400, 50, 100, 50));
    EXPECT_EQ(screens->shown[1].selection, tessary::Rect(-40, 50, 100, 50));
    selector->end({1500, 50});
    EXPECT_FALSE(screens->open_);
    EXPECT_TRUE(results.empty()) << "never from inside the release";
    // The caller is still waiting after 0.08 seconds and has heard by 0.09, so the pause after
    // closing the panels ends between the two.
    clock->advance(0.08);
    EXPECT_TRUE(results.empty());
    clock->advance(0.01);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], tessary::Rect(1400, 50, 100, 50));
    // No program was in front, so the focus is given back instead of a program being activated.
    EXPECT_EQ(screens->focusGivenBack, 1);

    // The reverse drag gives the same area.
    pick();
    selector->begin({1500, 50});
    // No update came before the release: the end point alone completes the area.
    selector->end({1400, 100});
    clock->advance(1);
    EXPECT_EQ(results.at(1), tessary::Rect(1400, 50, 100, 50));
}

TEST_F(AreaSelectorTest, TheProgramInFrontWhenThePickBeganHasTheActivationBackBeforeTheCallerHears)
{
    struct Case {
        std::optional<FrontProgram> front;
        std::optional<std::string> own;
        bool activated;
    };
    // The activation goes to the front program unless its identifier equals this program's own.
    // Two missing identifiers count as equal, one missing does not.
    const Case cases[] = {
        {FrontProgram{.identifier = "org.example.editor", .window = 7}, "com.example.self", true},
        {FrontProgram{.identifier = std::nullopt, .window = 7}, "com.example.self", true},
        {FrontProgram{.identifier = "org.example.editor", .window = 7}, std::nullopt, true},
        // This program itself: its own window that had the keys has them back.
        {FrontProgram{.identifier = "com.example.self", .window = 7}, "com.example.self", false},
        {FrontProgram{.identifier = std::nullopt, .window = 7}, std::nullopt, false},
        // Nothing was in front.
        {std::nullopt, "com.example.self", false},
    };
    for (const Case& c : cases) {
        const std::string label = c.front ? c.front->identifier.value_or("(none)") : "nothing in front";
        screens->front = c.front;
        screens->own = c.own;
        screens->activated.clear();
        screens->focusGivenBack = 0;
        std::size_t heard = 0;
        selector->pick({}, [&](std::optional<tessary::Rect>) {
            // The sum is taken inside the callback, so it shows what had happened by then: one
            // activation or one return of the focus, never both.
            heard = screens->activated.size() + std::size_t(screens->focusGivenBack);
        });
        // The front may change while the panels show: what counts is the program of the pick's start.
        screens->front = FrontProgram{.identifier = "org.example.other", .window = 9};
        selector->begin({10, 10});
        selector->end({100, 100});
        clock->advance(1);
        EXPECT_EQ(heard, 1u) << label << ": the activation goes back before the caller hears";
        if (c.activated)
            EXPECT_EQ(screens->activated, std::vector<FrontProgram>{*c.front}) << label;
        else
            EXPECT_TRUE(screens->activated.empty()) << label;
        EXPECT_EQ(screens->focusGivenBack, c.activated ? 0 : 1) << label;
    }
    // A cancel gives it back as well.
    screens->front = FrontProgram{.identifier = "org.example.editor", .window = 7};
    screens->activated.clear();
    pick();
    selector->cancel();
    // A cancelled pick needs no pause: work that is due at once is enough.
    clock->advance(0);
    EXPECT_EQ(screens->activated.size(), 1u);
}

TEST_F(AreaSelectorTest, SmallAreasCancelsAndStrayEventsGiveNothing)
{
    const std::function<void(AreaSelector&)> endings[] = {
        [](AreaSelector& s) {
            // This drag covers 2 by 3 points, too little to count as an area.
            s.begin({10, 10}), s.end({12, 13});
        },
        [](AreaSelector& s) {
            // A release without a press ends the pick too, with nothing.
            s.end({500, 500});
        },
        [](AreaSelector& s) {
            s.begin({10, 10}), s.cancel();
        },
        // Off every screen.
        [](AreaSelector& s) {
            // The area is 400 by 400, large enough, but it touches neither screen.
            s.begin({-500, -500}), s.end({-100, -100});
        },
    };
    for (const auto& ending : endings) {
        results.clear();
        pick();
        ending(*selector);
        EXPECT_FALSE(screens->open_);
        // Nothing waits for the panels to go.
        clock->advance(0);
        // Moving the clock by zero is enough here, while a real area has to wait out the pause.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], std::nullopt);
    }
    // After the pick, events change nothing and call nobody.
    selector->begin({0, 0});
    // The panel list is empty by now, so passing this on to the screens would throw.
    selector->update({100, 100});
    selector->end({100, 100});
    selector->cancel();
    clock->advance(1);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(screens->shown.empty());
}

TEST_F(AreaSelectorTest, ASecondPickGetsNothingAtOnceAndTheFirstGoesOn)
{
    pick();
    std::vector<std::optional<tessary::Rect>> second;
    selector->pick({}, [&](std::optional<tessary::Rect> area) { second.push_back(area); });
    // The second caller is answered from within its own pick, without the clock moving, and the
    // panels of the first stay open.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], std::nullopt);
    EXPECT_TRUE(selector->isPicking());
    selector->begin({100, 100});
    selector->end({200, 200});
    clock->advance(1);
    // The first pick kept its own callback and still gets its area.
    EXPECT_EQ(results.at(0), tessary::Rect(100, 100, 100, 100));
}

TEST_F(AreaSelectorTest, ASelectorReleasedWhilePickingEndsThePickWithNothingOnce)
{
    pick();
    selector->begin({100, 100});
    selector.reset();
    // The destructor closes the panels and tells the caller directly, as no later step could rely
    // on a selector that is gone.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_FALSE(screens->open_);
    // Moving the clock afterwards must not tell the caller a second time.
    clock->advance(1);
    EXPECT_EQ(results.size(), 1u);
}

TEST(SelectionDrawing, EachScreenDrawsItsPartAndASizeBadgeInsideItsEdges)
{
    const AreaLook look{.hint = "Drag"};
    // The left screen, 1440 by 900, holds most of the selection; its badge is pushed in from the right.
    const auto left = selectionDrawing({1440, 900}, {.frame = {}, .selection = tessary::Rect(1400, 50, 100, 50)}, look,
                                       selectorTextSize);
    // The cutout is clipped to the screen, 1440 - 1400 = 40 wide. The border is not clipped and
    // lies half a point outside the selection on each side.
    EXPECT_EQ(left.cutout, tessary::Rect(1400, 50, 40, 50));
    EXPECT_EQ(left.border, tessary::Rect(1399.5, 49.5, 101, 51));
    ASSERT_TRUE(left.size);
    EXPECT_EQ(left.size->text, "100 × 50");
    // The measure counts bytes, and the multiplication sign takes two in UTF-8: 9 bytes give 72,
    // and 8 of padding on each side make 88.
    const double width = 8.0 * std::string("100 × 50").size() + 16;
    // The badge starts at 1440 - 8 - 88 = 1344. It is 15 + 8 = 23 high and ends at 42, which is 8
    // above the selection.
    EXPECT_EQ(left.size->frame, tessary::Rect(1440 - 8 - width, 19, width, 23));
    EXPECT_EQ(left.size->textOrigin, (tessary::Point{1440 - 8 - width + 8, 23}));
    // The look has a hint text, but a panel draws it only when its own flag is set.
    EXPECT_FALSE(left.hint);

    // The right screen holds a sliver at its left edge; its badge is held 8 points in from the left.
    const auto right =
        selectionDrawing({1920, 1080}, {.frame = {}, .selection = tessary::Rect(-40, 50, 100, 50), .showsHint = true},
                         look, selectorTextSize);
    // Of the 100 points, 40 lie left of this screen, so 60 remain from its edge.
    EXPECT_EQ(right.cutout, tessary::Rect(0, 50, 60, 50));
    ASSERT_TRUE(right.size);
    EXPECT_EQ(right.size->frame.minX(), 8);
    ASSERT_TRUE(right.hint);
    // Four characters measure 32 by 15; the padding makes that 64 by 33, centred on the screen.
    EXPECT_EQ(right.hint->frame, tessary::Rect((1920 - 64) / 2.0, (1080 - 33) / 2.0, 64, 33));

    // A selection wholly on another screen cuts nothing out, yet its badge still shows here.
    const auto away = selectionDrawing({1920, 1080}, {.frame = {}, .selection = tessary::Rect(-600, 50, 100, 50)}, look,
                                       selectorTextSize);
    EXPECT_FALSE(away.cutout);
    EXPECT_TRUE(away.size);
    // Before the first press: the dimming alone.
    const auto bare = selectionDrawing({1920, 1080}, {}, AreaLook{}, selectorTextSize);
    EXPECT_FALSE(bare.cutout || bare.border || bare.size || bare.hint);
}
