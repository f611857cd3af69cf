/*
 * Tests two bridges to system controls through fakes: links from colour wells to one shared colour
 * panel, and a model that feeds a date control. Each fake records what it was told and lets a test
 * play the user by changing its value and firing the change. For colours, the panel tells every
 * registered link, and the link opened last is the one that passes the colour on. For dates, an
 * update pushes the settings to the control and a change carries the picked date back to the
 * latest callback.
 */
#include "TessaryUI/FieldPieces/ColorLink.h"
#include "TessaryUI/FieldPieces/DateField.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace tessary::ui;
using namespace std::chrono_literals;

namespace {

/// The shared panel as the links see it: it keeps its observers and tells them of a change the user
/// makes by `pick`.
class FakePanel : public ColorPanel {
public:
    RGBA shown;
    bool showsAlpha = false;
    int orderedFront = 0;
    int registrations = 0;
    std::map<Token, std::function<void()>> observers;

    void setShowsAlpha(bool shows) override { showsAlpha = shows; }
    void setColor(const RGBA& color) override { shown = color; }
    RGBA color() const override { return shown; }
    void orderFront() override { ++orderedFront; }
    Token observe(std::function<void()> changed) override
    {
        // Counts calls and is not lowered by removeObserver, so a second registration would show
        // even if the first had been removed.
        ++registrations;
        observers.emplace(++last_, std::move(changed));
        return last_;
    }
    void removeObserver(Token token) override { observers.erase(token); }

    void pick(const RGBA& color)
    {
        shown = color;
        // Walks a copy, because a callback may add or remove observers, and erasing the entry
        // being visited would break a loop over the live map.
        const auto now = observers;
        for (const auto& [token, changed] : now)
            changed();
    }

private:
    Token last_ = 0;
};

// One colour well: its link and the colours that reached it. The callback given to the link
// captures this object, so a well must stay at its address while its link can still deliver.
struct Well {
    std::shared_ptr<ColorLink> link;
    std::vector<RGBA> received;

    explicit Well(ColorPanel& panel) : link(std::make_shared<ColorLink>(panel)) {}
    void open(const RGBA& color, bool opacity = false)
    {
        link->open(color, opacity, [this](const RGBA& picked) { received.push_back(picked); });
    }
};

constexpr RGBA red{1, 0, 0, 1};
constexpr RGBA green{0, 1, 0, 1};
constexpr RGBA blue{0, 0, 1, 0.5};

class ColorLinks : public testing::Test {
protected:
    // The current link is kept for the whole process, so it is cleared here to keep one test's
    // link from counting as current in the next.
    void TearDown() override { ColorLink::current().reset(); }
    FakePanel panel;
};

} // namespace

TEST_F(ColorLinks, OnlyTheWellOpenedLastReceivesThePanelsChanges)
{
    Well one(panel), two(panel);
    one.open(red);
    EXPECT_EQ(panel.shown, red);
    EXPECT_EQ(panel.orderedFront, 1);
    two.open(green, true);
    EXPECT_EQ(panel.shown, green);
    EXPECT_TRUE(panel.showsAlpha);
    EXPECT_EQ(ColorLink::current().lock(), two.link);
    // Both wells are registered and both observers fire. The first stays empty because its link
    // finds that it is no longer the current one.
    panel.pick(blue);
    EXPECT_TRUE(one.received.empty());
    ASSERT_EQ(two.received.size(), 1u);
    EXPECT_EQ(two.received[0], blue);
}

TEST_F(ColorLinks, OpeningTwiceRegistersOnceAndDeliversOnce)
{
    Well one(panel);
    one.open(red);
    one.open(green);
    EXPECT_EQ(panel.registrations, 1);
    EXPECT_EQ(panel.orderedFront, 2);
    // Two registrations would have delivered this colour twice, so the single entry confirms the
    // count above.
    panel.pick(blue);
    EXPECT_EQ(one.received.size(), 1u);
}

TEST_F(ColorLinks, DetachingTheCurrentWellLeavesThePanelOpenAndReachesNobody)
{
    Well one(panel), two(panel);
    one.open(red);
    two.open(green);
    two.link->detach();
    EXPECT_FALSE(two.link->registered());
    // Detaching the current link does not hand the role back to the well opened before it, so a
    // later pick reaches nobody.
    EXPECT_EQ(ColorLink::current().lock(), nullptr);
    EXPECT_EQ(panel.observers.size(), 1u) << "the first well is still registered, not current";
    EXPECT_EQ(panel.orderedFront, 2) << "nothing closes the panel";
    panel.pick(blue);
    EXPECT_TRUE(one.received.empty());
    EXPECT_TRUE(two.received.empty());

    one.link->detach();
    // The second call finds nothing registered and must change nothing.
    one.link->detach();
    EXPECT_TRUE(panel.observers.empty());
}

TEST_F(ColorLinks, DetachingAnotherWellKeepsTheCurrentOne)
{
    Well one(panel), two(panel);
    one.open(red);
    two.open(green);
    // This link is not the current one, so only its registration goes and the other keeps its
    // place.
    one.link->detach();
    EXPECT_EQ(ColorLink::current().lock(), two.link);
    panel.pick(blue);
    EXPECT_EQ(two.received.size(), 1u);
}

TEST_F(ColorLinks, AReleasedLinksRegistrationFindsNobody)
{
    // Held by pointer so that the well and its link can be destroyed while the panel lives on.
    auto well = std::make_unique<Well>(panel);
    well->open(red);
    well.reset();
    // Nobody detached the link, so its observer stays in the panel. That observer must hold the
    // link weakly: it neither keeps it alive nor touches it once it has gone.
    EXPECT_EQ(panel.observers.size(), 1u);
    EXPECT_EQ(ColorLink::current().lock(), nullptr);
    panel.pick(blue); // must not reach the released well
}

namespace {

/// The date control as the model sees it, counting what it is told.
class FakeDateControl : public DateControl {
public:
    Date shown{};
    int dateSets = 0;
    std::uint32_t elements = 0;
    std::optional<Date> minimum;
    std::string label;

    Date date() const override { return shown; }
    void setDate(Date date) override
    {
        shown = date;
        // Counts equal dates too, so the test can see whether the model held back a needless set.
        ++dateSets;
    }
    void setElements(std::uint32_t value) override { elements = value; }
    void setMinimum(std::optional<Date> value) override { minimum = value; }
    void setAccessibilityLabel(const std::string& value) override { label = value; }
};

constexpr Date day{1'700'000'000'000ms};

} // namespace

TEST(DateField, ElementsFollowTheTimeFlag)
{
    EXPECT_EQ(DateFieldModel::elements(false), 0xE0u);
    // The time flag adds the bits 0x0C to 0xE0, which gives 0xEC; the date bits stay as they were.
    EXPECT_EQ(DateFieldModel::elements(true), 0xECu);
}

TEST(DateField, AnUpdateHandsOverOnlyADifferentDate)
{
    FakeDateControl control;
    DateFieldModel model;
    Date stored{};
    model.changed(control); // before any update, a pick goes nowhere

    // The control starts at Date{}, which differs from day, so this first update does set the
    // date.
    model.update(control, {"Remind on", day, day - 24h, true}, [&](Date date) { stored = date; });
    EXPECT_EQ(control.dateSets, 1);
    EXPECT_EQ(control.shown, day);
    EXPECT_EQ(control.elements, 0xECu);
    EXPECT_EQ(control.minimum, day - 24h);
    EXPECT_EQ(control.label, "Remind on");

    // Only the date is compared before it is set. The minimum and the elements follow the new
    // settings, and a missing minimum clears the old one.
    model.update(control, {"Remind on", day, std::nullopt, false}, [&](Date date) { stored = date; });
    EXPECT_EQ(control.dateSets, 1) << "an equal date sets nothing, so an edit in progress stays";
    EXPECT_EQ(control.minimum, std::nullopt);
    EXPECT_EQ(control.elements, 0xE0u);

    // Changes the field directly, as a user's edit would, so dateSets is not touched; changed()
    // then reads the date from the control.
    control.shown = day + 48h; // the user edits
    model.changed(control);
    EXPECT_EQ(stored, day + 48h);
}

TEST(DateField, EachUpdateRebindsWherePickedDatesGo)
{
    FakeDateControl control;
    DateFieldModel model;
    Date first{}, second{};
    model.update(control, {"Day", day, std::nullopt, false}, [&](Date date) { first = date; });
    // The date is equal, so the control is left alone, but the new callback must still replace the
    // old one. Skipping the whole update would send the pick to first.
    model.update(control, {"Day", day, std::nullopt, false}, [&](Date date) { second = date; });
    control.shown = day + 1h;
    model.changed(control);
    EXPECT_EQ(first, Date{});
    EXPECT_EQ(second, day + 1h);
}
