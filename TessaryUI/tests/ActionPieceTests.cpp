/*
 * Exercises confirmations, the danger button, the busy bar and the action bar as plain values,
 * without a window. A confirmation passes through one optional: asking either runs the action at
 * once or fills the optional, and confirming, cancelling or an accepted Return empties it. The
 * action bar decides from its enabled, Return and busy state whether a key or click runs its
 * action, and while busy it yields a busy bar built from its own values. Counters captured by the
 * closures show how often an action ran, and the looks are compared as specs.
 */
#include "TessaryUI/DoingPieces/BusyBar.h"
#include "TessaryUI/DoingPieces/CountedConfirm.h"
#include "TessaryUI/FlowShell/ActionBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace tessary::ui;

namespace {

// The count alone decides whether asking waits; the texts are fixed and say 2 whatever the count
// is.
CountedConfirm confirmation(std::int64_t count, bool returnConfirms, std::function<void()> run)
{
    return CountedConfirm(count, "Move 2 apps to the Trash?", "You can put them back.", "Move to Trash", returnConfirms,
                          std::move(run));
}

} // namespace

TEST(CountedConfirm, OneItemOrNoneRunsAtOnceAndLeavesThePendingValue)
{
    for (const std::int64_t count : {1, 0, -3}) {
        int runs = 0;
        // A confirmation of 5 is already waiting, so the id shows whether asking with 1, 0 or -3
        // replaced it. A negative count is treated like none.
        std::optional<CountedConfirm> pending = confirmation(5, true, nullptr);
        const platform::UUID before = pending->id;
        confirmation(count, true, [&] { ++runs; }).ask(pending);
        EXPECT_EQ(runs, 1) << "count " << count;
        ASSERT_TRUE(pending) << "count " << count;
        EXPECT_EQ(pending->id, before) << "untouched, count " << count;
    }
}

TEST(CountedConfirm, SeveralItemsWaitOnTheCardUntilConfirmed)
{
    int runs = 0;
    std::optional<CountedConfirm> pending;
    const CountedConfirm asked = confirmation(2, true, [&] { ++runs; });
    asked.ask(pending);
    ASSERT_TRUE(pending);
    // The waiting copy keeps the id of the confirmation that asked, so a caller can recognise its
    // own.
    EXPECT_EQ(pending->id, asked.id);
    EXPECT_EQ(runs, 0);

    bool clearedBeforeRun = false;
    // This action looks at the optional that holds it. To pass, confirm has to take the action out
    // and empty the optional before the call; clearing afterwards would let the action see its own
    // card.
    pending->run = [&] {
        clearedBeforeRun = !pending.has_value();
        ++runs;
    };
    ConfirmCount::confirm(pending);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(clearedBeforeRun);
    EXPECT_FALSE(pending);
    ConfirmCount::confirm(pending);
    EXPECT_EQ(runs, 1) << "nothing left to confirm";
}

TEST(CountedConfirm, EachConfirmationIsANewOne)
{
    // Equal arguments still give different ids, which the other tests rely on to tell a replaced
    // confirmation from an untouched one.
    EXPECT_NE(confirmation(2, true, nullptr).id, confirmation(2, true, nullptr).id);
}

TEST(CountedConfirm, AnActionThatAsksAgainGetsItsCard)
{
    std::optional<CountedConfirm> pending;
    std::optional<platform::UUID> second;
    // The action fills the same optional while confirm is still running. If confirm emptied it
    // after the call, the card for 4 items would be lost.
    confirmation(3, true, [&] {
        const CountedConfirm next = confirmation(4, false, nullptr);
        second = next.id;
        next.ask(pending);
    }).ask(pending);
    ConfirmCount::confirm(pending);
    ASSERT_TRUE(pending);
    // An empty second would compare unequal to any id, so this also proves that the first action
    // ran.
    EXPECT_EQ(pending->id, second);
}

TEST(CountedConfirm, CancelClearsAndNeverRuns)
{
    int runs = 0;
    std::optional<CountedConfirm> pending;
    confirmation(2, true, [&] { ++runs; }).ask(pending);
    ConfirmCount::cancel(pending);
    EXPECT_FALSE(pending);
    // Confirming after a cancel finds an empty optional and so runs nothing.
    ConfirmCount::confirm(pending);
    EXPECT_EQ(runs, 0);
}

TEST(CountedConfirm, ReturnConfirmsOnlyWhenTheConfirmationSaysSo)
{
    int runs = 0;
    std::optional<CountedConfirm> pending;
    confirmation(2, false, [&] { ++runs; }).ask(pending);
    // The result tells whether Return was used up. A confirmation that does not take Return stays
    // in place with its action not run.
    EXPECT_FALSE(ConfirmCount::returnPressed(pending));
    EXPECT_TRUE(pending) << "still shown";
    EXPECT_EQ(runs, 0);

    // Asking again while a card waits replaces it: the new confirmation accepts Return, and the
    // single run is its own.
    confirmation(2, true, [&] { ++runs; }).ask(pending);
    EXPECT_TRUE(ConfirmCount::returnPressed(pending));
    EXPECT_FALSE(pending);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ConfirmCount::returnPressed(pending)) << "nothing shown";
}

TEST(ConfirmCard, IsAFixedWidthCardWithCancelOverAScrimThatTakesClicks)
{
    const ConfirmCardSpec card = confirmCardSpec();
    EXPECT_EQ(card.width, 380);
    EXPECT_EQ(card.padding, 24);
    EXPECT_EQ(card.cancelTitle, "Cancel");
    EXPECT_EQ(card.cancelButton.prominent, false);
    EXPECT_EQ(card.cancelButton.large, false);
    EXPECT_EQ(card.titleFont, Font::cardTitle);
    EXPECT_EQ(card.lineColor, Ink::secondary());
    EXPECT_EQ(card.shape, Shape::roundedRectangle(18));
    EXPECT_EQ(card.edge, Surface::cardStroke());
    EXPECT_EQ(card.shadow, (Shadow{Color(0x000000, 0.35), 18, 0, 8}));
    EXPECT_EQ(card.scrim, Color(0x000000, 0.35));
}

TEST(ConfirmCard, ShowsTheLineWholeWhileItFitsAndElseScrollsItKeepingTheButtonsInTheRoom)
{
    const ConfirmCardSpec card = confirmCardSpec();
    // Padding 24 twice, spacing 8 twice and 12 above the buttons: 76 besides the title, line and buttons.
    struct Case {
        // The line may take what is left of the room: 600 - 76 - 20 - 24 = 480, so 480 fits and
        // 481 scrolls at 480. In a room of 100 the rest is -20, so a long line falls back to
        // minimumLine, while a line of 30 is short enough to stay whole.
        const char* what;
        double room, title, line, buttons;
        ConfirmLineFit fit;
    };
    for (const Case& c : std::vector<Case>{
             {"a short line", 600, 20, 40, 24, {40, false}},
             {"a line that just fits", 600, 20, 480, 24, {480, false}},
             {"a point too tall", 600, 20, 481, 24, {480, true}},
             {"thousands of lines", 600, 20, 90'000, 24, {480, true}},
             {"a room too small for the rest", 100, 20, 90'000, 24, {minimumLine, true}},
             {"a small line in a room too small", 100, 20, 30, 24, {30, false}},
             {"no room known yet", 0, 20, 90'000, 24, {minimumLine, true}},
         }) {
        const ConfirmLineFit fit = fitConfirmLine(card, c.room, c.title, c.line, c.buttons);
        EXPECT_EQ(fit, c.fit) << c.what << ": " << fit.height << (fit.scrolls ? " scrolls" : "");
        // The sum holds only where the rest of the room reaches minimumLine. Below that the floor
        // wins and the card is taller than the room. The 76 has to follow the card's padding and
        // spacings.
        if (fit.scrolls && c.room - 76 - c.title - c.buttons >= minimumLine) {
            EXPECT_EQ(76 + c.title + fit.height + c.buttons, c.room) << c.what << ": the buttons end the room";
        }
    }
}

TEST(ConfirmCard, LaysTheLineOutParagraphByParagraph)
{
    using Paragraphs = std::vector<std::string>;
    // An empty text is one empty paragraph, not an empty list.
    EXPECT_EQ(confirmParagraphs(""), Paragraphs{""});
    // Only line breaks split the text, so the full stops in a number or between sentences do not.
    EXPECT_EQ(confirmParagraphs("1.5 MB. You can put them back."), Paragraphs{"1.5 MB. You can put them back."});
    EXPECT_EQ(confirmParagraphs("1.5 MB.\n\nA: 2 items\nB: 1 item"),
              (Paragraphs{"1.5 MB.", "", "A: 2 items", "B: 1 item"}));
    // A break at the end opens one more paragraph, which is empty.
    EXPECT_EQ(confirmParagraphs("ends\n"), (Paragraphs{"ends", ""}));
}

TEST(DangerButton, FadesWhenDisabledAndShrinksWhenPressedUnlessMotionIsReduced)
{
    struct Case {
        bool enabled, pressed, reduce;
        double opacity, scale;
    };
    // Reduced motion keeps the pressed fade of 0.85 but drops the shrinking to 0.97. Being
    // disabled wins over being pressed: the last row has opacity 0.4 and full size.
    for (const Case& c : std::vector<Case>{{true, false, false, 1.0, 1.0},
                                           {true, true, false, 0.85, 0.97},
                                           {true, true, true, 0.85, 1.0},
                                           {false, false, false, 0.4, 1.0},
                                           {false, true, false, 0.4, 1.0}}) {
        const PillSpec danger = DangerButton().spec(c.enabled, c.pressed, c.reduce);
        EXPECT_DOUBLE_EQ(danger.opacity, c.opacity) << c.enabled << c.pressed << c.reduce;
        EXPECT_DOUBLE_EQ(danger.scale, c.scale) << c.enabled << c.pressed << c.reduce;
    }
    const PillSpec danger = DangerButton().spec(true, false, false);
    EXPECT_EQ(danger.fill, Gradient::solid(Ink::danger()));
    EXPECT_EQ(danger.edge, Color(0xFFFFFF, 0.25));
    EXPECT_EQ(danger.font, (FontToken{12, FontWeight::semibold, FontDesign::standard}));
    // The text colour depends on the scheme: black at 0.8 in the dark one, full white in the light
    // one.
    EXPECT_EQ(danger.foreground.tone(ColorScheme::dark), (Color::Tone{0x000000, 0.8}));
    EXPECT_EQ(danger.foreground.tone(ColorScheme::light), (Color::Tone{0xFFFFFF, 1.0}));
    EXPECT_TRUE(danger.shadow.isClear());
    EXPECT_EQ(danger.pressAnimation, Motion::easeOut012);
}

TEST(BusyBar, ShowsProgressOnlyForAKnownFraction)
{
    EXPECT_TRUE((BusyBar{"Installing", 0.4, nullptr}).showsProgress());
    EXPECT_TRUE((BusyBar{"Installing", 7.0, nullptr}).showsProgress()) << "the progress bar clamps it";
    EXPECT_FALSE((BusyBar{"Installing", std::nullopt, nullptr}).showsProgress());
    // Not a number counts as no known fraction, unlike 7.0, which is out of range but still a
    // number.
    EXPECT_FALSE((BusyBar{"Installing", std::numeric_limits<double>::quiet_NaN(), nullptr}).showsProgress());
    EXPECT_FALSE((BusyBar{"Installing", std::nullopt, nullptr}).dashesAccessible());
}

TEST(BusyBar, StopsOnlyWhereTheWorkCanStop)
{
    int stops = 0;
    const BusyBar stoppable{"Installing", std::nullopt, [&] { ++stops; }};
    EXPECT_TRUE(stoppable.hasStop());
    stoppable.pressStop();
    EXPECT_EQ(stops, 1);
    const BusyBar endless{"Installing", std::nullopt, nullptr};
    EXPECT_FALSE(endless.hasStop());
    // Without a stop action the press must do nothing; calling an empty std::function would throw.
    endless.pressStop();
    EXPECT_EQ(BusyBar::stopTitle(), "Stop");

    const Accent accent;
    const BusyBarSpec bar = BusyBar::spec(accent);
    EXPECT_EQ(bar.dashColor, accent.top);
    EXPECT_EQ(bar.track, Surface::control());
    EXPECT_EQ(bar.barHeight, 6);
    EXPECT_EQ(bar.dashCyclesPerSecond, 0.8);
}

TEST(ActionBar, KeysAndClicksRunTheActionOnlyAtRestAndEnabled)
{
    using Key = ActionBar::Key;
    struct Case {
        bool enabled, returnKey, busy;
        bool returnRuns, commandReturnRuns, clickRuns;
    };
    // The Return setting governs the plain key only: in the second row Command-Return and the
    // click still run. Being disabled or busy stops all three ways.
    for (const Case& c : std::vector<Case>{{true, true, false, true, true, true},
                                           {true, false, false, false, true, true},
                                           {false, true, false, false, false, false},
                                           {true, true, true, false, false, false},
                                           {false, false, true, false, false, false}}) {
        int runs = 0;
        ActionBar bar{"Moves 2 apps to the Trash",
                      "Uninstall",
                      c.enabled,
                      c.returnKey,
                      std::nullopt,
                      std::nullopt,
                      [&] { ++runs; }};
        if (c.busy)
            bar.busy = ActionBar::Busy{"Removing", 0.5, nullptr};
        const std::string label = "enabled " + std::to_string(c.enabled) + " return " + std::to_string(c.returnKey) +
                                  " busy " + std::to_string(c.busy);
        // The result of press tells whether the key was taken, and it has to agree with the count
        // of runs.
        EXPECT_EQ(bar.press(Key::plainReturn), c.returnRuns) << label;
        EXPECT_EQ(runs, c.returnRuns ? 1 : 0) << label;
        // The count starts again for each way in, so one that runs too often cannot hide behind
        // another.
        runs = 0;
        EXPECT_EQ(bar.press(Key::commandReturn), c.commandReturnRuns) << label;
        EXPECT_EQ(runs, c.commandReturnRuns ? 1 : 0) << label;
        runs = 0;
        bar.click();
        EXPECT_EQ(runs, c.clickRuns ? 1 : 0) << label;
        EXPECT_EQ(bar.showsButton(), !c.busy) << label;
    }
}

TEST(ActionBar, BusyHandsItsValuesToTheBusyBar)
{
    int stops = 0;
    ActionBar bar{"",           "Install", true, true, ActionBar::Busy{"Installing 2 updates", 0.25, [&] { ++stops; }},
                  std::nullopt, nullptr};
    const std::optional<BusyBar> busy = bar.busyBar();
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->sentence, "Installing 2 updates");
    EXPECT_EQ(busy->value, 0.25);
    // The stop closure travels with the sentence and the fraction, so pressing the busy bar
    // reaches the action given to the action bar.
    busy->pressStop();
    EXPECT_EQ(stops, 1);
    // The busy bar follows the busy value: once that is reset, there is none.
    bar.busy.reset();
    EXPECT_FALSE(bar.busyBar());
}

TEST(ActionBar, ANoteIsALinkInTheAccentsInkOnlyWithAnAction)
{
    const Accent accent;
    ActionBar bar{"",     "Uninstall", true, true, std::nullopt, ActionBar::Note{"3 items stay", "Shows them", nullptr},
                  nullptr};
    EXPECT_FALSE(bar.note->isLink());
    EXPECT_EQ(bar.spec(accent).noteColor, Ink::secondary());
    // The action alone makes the note a link; its texts stay the same while its colour turns from
    // secondary to the accent's ink.
    bar.note->run = [] {};
    EXPECT_TRUE(bar.note->isLink());
    EXPECT_EQ(bar.spec(accent).noteColor, accent.ink);

    const ActionBarSpec spec = bar.spec(accent);
    EXPECT_EQ(spec.minHeight, 72);
    EXPECT_EQ(spec.background, Surface::card().opacity(0.6));
    EXPECT_EQ(spec.hairline, Surface::hairline());
    EXPECT_TRUE(spec.button.prominent);
    EXPECT_TRUE(spec.button.large);
}
