/*
 * Tests the card shown when a job is done: its rolling number, its list of skipped items, the copy
 * action, the way back and the next step. A helper builds a card with fixed text, and each test
 * then changes the fields it is about and reads the results straight from the card. Copying goes
 * to a recording pasteboard, which keeps the order of its steps as well as the final contents.
 * Optional callbacks and the pasteboard are also left out on purpose, to show that the card works
 * without them.
 */
#include "TessaryUI/FlowShell/DoneCard.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tessary::ui;

namespace {

DoneCard cardWith(std::vector<DoneCard::Skipped> skipped, std::shared_ptr<Pasteboard> pasteboard = nullptr)
{
    DoneCard card;
    card.value = 3;
    // The cast drops the fraction, so a number still rolling at 2.7 reads as 2. It also needs a
    // finite value, since converting NaN or infinity to int is undefined; target() keeps those
    // out.
    card.text = [](double shown) { return std::to_string(static_cast<int>(shown)) + " items"; };
    card.line = "Moved to the Trash";
    card.skipped = std::move(skipped);
    card.pasteboard = std::move(pasteboard);
    return card;
}

} // namespace

TEST(DoneCard, CopyEmptiesThePasteboardThenWritesTheSkippedRows)
{
    auto pasteboard = std::make_shared<RecordingPasteboard>();
    pasteboard->setString("what was there");
    // Forgets the step made by the setup, so that only the steps of copy() are compared.
    pasteboard->steps.clear();
    const DoneCard card = cardWith({{"A", "in use"}, {"B", "protected"}}, pasteboard);

    EXPECT_TRUE(card.showsSkipped());
    EXPECT_EQ(card.skippedHeader(), "Skipped: 2");
    EXPECT_EQ(card.skippedRows(), (std::vector<std::string>{"A: in use", "B: protected"}));

    card.copy();
    // A nullopt entry is the recorder's mark for emptying the pasteboard, and a string is a write.
    // Comparing the whole list fixes both the order and the number of steps.
    const std::vector<std::optional<std::string>> steps{std::nullopt, "A: in use\nB: protected"};
    EXPECT_EQ(pasteboard->steps, steps) << "cleared first, then the rows with no line feed after the last";
    EXPECT_EQ(pasteboard->contents, "A: in use\nB: protected");
}

TEST(DoneCard, ShowingSomeOfTheSkippedCountsAndCopiesThemAll)
{
    auto pasteboard = std::make_shared<RecordingPasteboard>();
    DoneCard card = cardWith({{"A", "in use"}, {"B", "protected"}}, pasteboard);
    int produced = 0;
    // Pairs the full count with a function that makes the full text. The header takes the count
    // from here, while the visible rows still come from the two given.
    card.skippedAll = DoneCard::SkippedAll{12, [&] {
                                               ++produced;
                                               return std::string("all twelve");
                                           }};

    EXPECT_EQ(card.skippedHeader(), "Skipped: 12");
    EXPECT_EQ(card.skippedRows().size(), 2u) << "only the rows given are shown";
    card.copy();
    // The text is produced once, for the copy; reading the header and the rows did not ask for it.
    EXPECT_EQ(produced, 1);
    EXPECT_EQ(pasteboard->contents, "all twelve");
}

TEST(DoneCard, NothingSkippedShowsNoListEvenWithAFullCount)
{
    DoneCard card = cardWith({});
    // A full count alone does not open the list: there are neither rows on the card nor an owner's
    // list.
    card.skippedAll = DoneCard::SkippedAll{12, [] { return std::string("x"); }};
    EXPECT_FALSE(card.showsSkipped());
}

TEST(DoneCard, AnOwnersListShowsItsRowsCountsThemAndCopiesThroughTheWholeList)
{
    auto pasteboard = std::make_shared<RecordingPasteboard>();
    DoneCard card = cardWith({}, pasteboard);
    // Here the rows belong to an outside list and the card knows only how many there are. It can
    // therefore count 50,000 rows without building one, but it needs skippedAll to have any text
    // to copy.
    card.listRows = 50'000;
    EXPECT_TRUE(card.showsSkipped()) << "the rows are the list's, made as they show";
    EXPECT_EQ(card.skippedHeader(), "Skipped: 50000");
    EXPECT_TRUE(card.skippedRows().empty()) << "none made by the card";
    card.skippedAll = DoneCard::SkippedAll{50'000, [] { return std::string("every row"); }};
    card.copy();
    EXPECT_EQ(pasteboard->contents, "every row");

    // The full text set above is still in place, so the hidden list shows that the row count
    // decides and not skippedAll.
    card.listRows = 0;
    EXPECT_FALSE(card.showsSkipped()) << "an empty list shows nothing";
}

TEST(DoneCard, CopyWithoutAPasteboardOrARowIsHarmless)
{
    // Has a row to copy but no pasteboard to put it on; the next card has the pasteboard but no
    // row.
    cardWith({{"A", "in use"}}).copy();
    auto pasteboard = std::make_shared<RecordingPasteboard>();
    cardWith({}, pasteboard).copy();
    EXPECT_EQ(pasteboard->contents, "");
}

TEST(DoneCard, WayBackKeepsItsPlaceWithoutPutBack)
{
    DoneCard card = cardWith({});
    EXPECT_FALSE(card.wayBack().visible()) << "invisible and unread, yet laid out";
    EXPECT_FALSE(card.wayBack().isLink());
    // Clicking with no putBack set must do nothing, as calling an empty std::function would throw.
    card.wayBack().click();

    int putBacks = 0;
    card.putBack = [&] { ++putBacks; };
    // The card is asked again after putBack was set, and the answer follows the field as it is
    // now.
    EXPECT_TRUE(card.wayBack().visible());
    EXPECT_TRUE(card.wayBack().isLink());
    card.wayBack().click();
    EXPECT_EQ(putBacks, 1);
}

TEST(DoneCard, CounterRollsOverSixTenthsOfASecondOrJumpsUnderReducedMotion)
{
    // The first argument is reduced motion and the second says that the card is drawn still.
    // Either one gives nullopt, meaning no roll.
    EXPECT_EQ(DoneCard::counter(true), std::nullopt) << "the number shows at once";
    EXPECT_EQ(DoneCard::counter(false, true), std::nullopt) << "drawn still where nobody sees it";
    EXPECT_EQ(DoneCard::counter(false), Motion::easeOut060);

    DoneCard card = cardWith({});
    EXPECT_EQ(card.target(), 3);
    EXPECT_EQ(card.numberText(card.target()), "3 items");
    card.value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(card.target(), 0) << "a value that is not a number never reaches the roll";
    card.value = std::numeric_limits<double>::infinity();
    EXPECT_EQ(card.target(), 0);
    // Without a formatter the number has no text at all; the check for null has to come before the
    // call.
    card.text = nullptr;
    EXPECT_EQ(card.numberText(1), "");
}

TEST(DoneCard, MovingOnRunsTheNextStepOncePerPress)
{
    DoneCard card = cardWith({});
    int runs = 0;
    card.next = {"Done", [&] { ++runs; }};
    card.moveOn(); // Return
    card.moveOn(); // Escape
    // Each call runs the step, with no guard against a second one, so a step that must happen once
    // has to see to that itself.
    EXPECT_EQ(runs, 2);
    // With its callback removed, moving on has to pass quietly.
    card.next.run = nullptr;
    card.moveOn();
}

TEST(DoneCard, LooksInTheTokensAndTheAccentInk)
{
    const Accent accent;
    const DoneCardLook look = doneCardLook(accent);
    EXPECT_EQ(look.numberFont, Font::bigNumber);
    EXPECT_EQ(look.numberColor, Ink::primary());
    EXPECT_EQ(look.lineColor, Ink::secondary());
    EXPECT_EQ(look.rowFont, Font::captionText);
    EXPECT_EQ(look.rowColor, Ink::tertiary());
    EXPECT_EQ(look.putBackFont, (FontToken{13, FontWeight::semibold, FontDesign::standard}));
    EXPECT_EQ(look.putBackColor, accent.ink);
}
