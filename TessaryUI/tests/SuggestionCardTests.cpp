/*
 * Checks what a SuggestionCard says and does without drawing it: its spoken and shown texts, and
 * whether clicks reach the closures set on it. Each test starts from card() and sets the optional
 * fields it is about.
 */
#include "TessaryUI/SuggestionCard/SuggestionCard.h"

#include <gtest/gtest.h>

using namespace tessary::ui;

namespace {
SuggestionCard card()
{
    SuggestionCard card;
    card.title = "Title";
    card.reason = "Reason";
    card.symbol = "shippingbox";
    return card;
}
} // namespace

TEST(SuggestionCard, ScreenReadersHearTheTitleTheSizeWhenThereIsOneAndTheReason)
{
    SuggestionCard sized = card();
    // Sizes are in decimal units: 1,200,000 / 1,000,000 gives 1.2 MB, where units of 1024 would
    // give 1.1.
    sized.size = 1'200'000;
    EXPECT_EQ(sized.accessibilityLabel(), "Title, 1.2 MB. Reason");
    EXPECT_EQ(sized.sizeText(), "1.2 MB");
    const SuggestionCard plain = card();
    EXPECT_EQ(plain.accessibilityLabel(), "Title. Reason");
    EXPECT_EQ(plain.sizeText(), std::nullopt);
    SuggestionCard literal = card();
    literal.title = "100%@ free";
    EXPECT_EQ(literal.accessibilityLabel(), "100%@ free. Reason") << "a title is put in as it is";
}

TEST(SuggestionCard, WithoutAnOpenTitleThereIsNoButtonAndNoChevron)
{
    int opened = 0;
    SuggestionCard closed = card();
    // The chevron and the action are both set, so it is the missing openTitle alone that hides the
    // button and stops the click.
    closed.chevron = true;
    closed.open = [&] { ++opened; };
    EXPECT_FALSE(closed.hasButton());
    EXPECT_FALSE(closed.chevronShown());
    closed.clickOpen();
    EXPECT_EQ(opened, 0);

    SuggestionCard openable = closed;
    openable.openTitle = "Open";
    EXPECT_TRUE(openable.chevronShown());
    EXPECT_EQ(openable.buttonAccessibilityLabel(), "Open, Title");
    openable.clickOpen();
    EXPECT_EQ(opened, 1);
}

TEST(SuggestionCard, TheTickBoxIsNamedByItsLabelOrTheTitleAndTogglesOnlyWhenEnabled)
{
    int toggled = 0;
    SuggestionCard tickable = card();
    tickable.tick = SuggestionCard::Tick{tessary::TickState::mixed, true, std::nullopt, [&] { ++toggled; }};
    EXPECT_EQ(tickable.tickLabel(), "Title");
    tickable.clickTick();
    tickable.tick->label = "Tick Title";
    // The click before this line counted and the one after it does not, which leaves `toggled` at
    // 1. The label is still given while disabled.
    tickable.tick->enabled = false;
    tickable.clickTick();
    EXPECT_EQ(tickable.tickLabel(), "Tick Title");
    EXPECT_EQ(toggled, 1);
}

TEST(SuggestionCard, AnEmptyDetailShowsNoLine)
{
    SuggestionCard c = card();
    EXPECT_FALSE(c.showsDetail());
    c.detail = "";
    EXPECT_FALSE(c.showsDetail());
    c.detail = "~/Library";
    EXPECT_TRUE(c.showsDetail());
}
