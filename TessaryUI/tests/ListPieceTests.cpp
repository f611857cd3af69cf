/*
 * Pins the logic behind the list pieces without drawing them: keys on a selectable list, the bulk
 * bar, the area sidebar, the menu chip and scrolling to a focused control. List tests build a
 * ListSelection, send it one key through pressListKey and then look at two things, the returned
 * flag that tells whether the key was used and the selection left behind. The other tests compare
 * the values that the look and layout functions compute. Colours are mostly compared with the
 * design tokens, so changing a token does not break them.
 */
#include "TessaryKit/look/Contrast.h"
#include "TessaryUI/FlowShell/AreaSidebar.h"
#include "TessaryUI/ListPieces/BulkBar.h"
#include "TessaryUI/ListPieces/SelectableList.h"
#include "TessaryUI/LookPieces/FocusRing.h"
#include "TessaryUI/LookPieces/MenuChip.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

namespace tessary::ui {
namespace {

using Selection = ListSelection<int>;

// The rows are the numbers 1 to count, so a row's value is also its place counted from 1. They
// have to be set before a row can be selected. In a highlight list the current row is then
// selected too, while in a ticks list nothing is ticked yet.
Selection listOf(Selection::Kind kind, int count, int current)
{
    Selection selection(kind);
    std::vector<int> rows(static_cast<std::size_t>(count));
    std::iota(rows.begin(), rows.end(), 1);
    selection.setRows(rows);
    selection.select(current, false);
    return selection;
}

TEST(SelectableList, ArrowsStepByTheLayout)
{
    struct Case {
        const char* name;
        ListLayout layout;
        int from;
        ListKey key;
        bool handled;
        int to;
    };
    // With ten rows in lines of four, down from 2 gives 2 + 4 = 6, and down from 7 would give 11
    // and stops at 10. A grid of no columns steps by one instead of standing still. A key across
    // the layout's direction is reported as not handled, so it stays free for others.
    const Case cases[] = {
        {"grid down a line", ListLayout::grid(4), 2, ListKey::down, true, 6},
        {"grid down clamps to the last row", ListLayout::grid(4), 7, ListKey::down, true, 10},
        {"grid down on the last row", ListLayout::grid(4), 10, ListKey::down, true, 10},
        {"grid right wraps to the next line", ListLayout::grid(4), 4, ListKey::right, true, 5},
        {"grid of no columns steps by one", ListLayout::grid(0), 3, ListKey::down, true, 4},
        {"grid of one column steps by one", ListLayout::grid(1), 3, ListKey::up, true, 2},
        {"column ignores left", ListLayout::column(), 3, ListKey::left, false, 3},
        {"column ignores right", ListLayout::column(), 3, ListKey::right, false, 3},
        {"row strip ignores up", ListLayout::row(), 3, ListKey::up, false, 3},
        {"row strip moves right", ListLayout::row(), 3, ListKey::right, true, 4},
    };
    for (const auto& c : cases) {
        Selection selection = listOf(Selection::Kind::highlight, 10, c.from);
        EXPECT_EQ(pressListKey(selection, c.key, false, false, c.layout, {}), c.handled) << c.name;
        EXPECT_EQ(selection.current(), c.to) << c.name;
        // A highlight follows the current row, and stays on it when the key was ignored.
        EXPECT_EQ(selection.selected(), Selection::RowSet{c.to}) << c.name;
    }
}

TEST(SelectableList, CommandJumpsToTheEnds)
{
    Selection down = listOf(Selection::Kind::highlight, 10, 4);
    // The two flags after the key are Shift and Command, in that order.
    EXPECT_TRUE(pressListKey(down, ListKey::down, false, true, ListLayout::column(), {}));
    EXPECT_EQ(down.current(), 10);
    EXPECT_EQ(down.selected(), Selection::RowSet{10});

    Selection up = listOf(Selection::Kind::highlight, 10, 4);
    // With Shift held as well, the jump extends the highlight from row 4 up to row 1 instead of
    // moving it.
    EXPECT_TRUE(pressListKey(up, ListKey::up, true, true, ListLayout::column(), {}));
    EXPECT_EQ(up.current(), 1);
    EXPECT_EQ(up.selected(), (Selection::RowSet{1, 2, 3, 4}));

    Selection empty(Selection::Kind::highlight);
    // An empty list still takes the arrow key, but there is no row to become current.
    EXPECT_TRUE(pressListKey(empty, ListKey::down, false, false, ListLayout::column(), {}));
    EXPECT_FALSE(empty.current());
}

TEST(SelectableList, SpaceTicksOnlyWhatMayBeTickedButAlwaysUnticks)
{
    ListKeyActions<int> actions;
    actions.tickable = [](int row) { return row != 3; };

    Selection unticked = listOf(Selection::Kind::ticks, 5, 3);
    // A full copy, so the check below covers the current row as well as the ticks: Space is used
    // up and yet changes nothing.
    const Selection before = unticked;
    EXPECT_TRUE(pressListKey(unticked, ListKey::space, false, false, ListLayout::column(), actions));
    EXPECT_EQ(unticked, before);

    Selection ticked = listOf(Selection::Kind::ticks, 5, 3);
    // toggle() does not ask tickable, which is how row 3 can be ticked here. The rule is applied
    // by the key handling, and only to ticking.
    ticked.toggle(3);
    EXPECT_TRUE(pressListKey(ticked, ListKey::space, false, false, ListLayout::column(), actions));
    EXPECT_FALSE(ticked.isSelected(3));

    Selection tickable = listOf(Selection::Kind::ticks, 5, 2);
    EXPECT_TRUE(pressListKey(tickable, ListKey::space, false, false, ListLayout::column(), actions));
    EXPECT_TRUE(tickable.isSelected(2));

    // A highlight list hands Space to the owner, or to the window when the owner takes none.
    Selection highlight = listOf(Selection::Kind::highlight, 5, 2);
    EXPECT_FALSE(pressListKey(highlight, ListKey::space, false, false, ListLayout::column(), {}));
    int spaces = 0;
    actions.onSpace = [&] { ++spaces; };
    EXPECT_TRUE(pressListKey(highlight, ListKey::space, false, false, ListLayout::column(), actions));
    EXPECT_EQ(spaces, 1);
}

TEST(SelectableList, LetterAAndSelectAll)
{
    ListKeyActions<int> actions;
    actions.tickable = [](int row) { return row % 2 == 0; };

    Selection ticks = listOf(Selection::Kind::ticks, 6, 1);
    // A without Command is left unhandled and ticks nothing.
    EXPECT_FALSE(pressListKey(ticks, ListKey::letterA, false, false, ListLayout::column(), actions));
    EXPECT_TRUE(ticks.selected().empty());
    EXPECT_TRUE(pressListKey(ticks, ListKey::letterA, false, true, ListLayout::column(), actions));
    EXPECT_EQ(ticks.selected(), (Selection::RowSet{2, 4, 6}));
    // Shift with Command and A takes back the selection instead of making one.
    EXPECT_TRUE(pressListKey(ticks, ListKey::letterA, true, true, ListLayout::column(), actions));
    EXPECT_TRUE(ticks.selected().empty());

    Selection highlight = listOf(Selection::Kind::highlight, 6, 3);
    EXPECT_TRUE(pressListKey(highlight, ListKey::selectAll, false, false, ListLayout::column(), actions));
    // The same tickable rule filters a highlight, so even the current row 3 drops out.
    EXPECT_EQ(highlight.selected(), (Selection::RowSet{2, 4, 6}));
    EXPECT_TRUE(pressListKey(highlight, ListKey::letterA, true, true, ListLayout::column(), actions));
    // Taking back a highlight does not empty it as it does ticks: it returns to the current row,
    // which is still 3.
    EXPECT_EQ(highlight.selected(), Selection::RowSet{3});
}

TEST(SelectableList, EscapeNarrowsAHighlightAndNeverUnticks)
{
    Selection three = listOf(Selection::Kind::highlight, 6, 2);
    // Extends from row 2 to row 4, which makes three rows with 4 as the current one.
    three.select(4, true);
    ASSERT_EQ(three.selected().size(), 3U);
    EXPECT_TRUE(pressListKey(three, ListKey::escape, false, false, ListLayout::column(), {}));
    EXPECT_EQ(three.selected(), Selection::RowSet{4});
    // One row is left, so there is nothing more to narrow and the key is free for whoever comes
    // next.
    EXPECT_FALSE(pressListKey(three, ListKey::escape, false, false, ListLayout::column(), {}));

    Selection ticks = listOf(Selection::Kind::ticks, 6, 2);
    ticks.toggle(2);
    ticks.toggle(3);
    EXPECT_FALSE(pressListKey(ticks, ListKey::escape, false, false, ListLayout::column(), {}));
    EXPECT_EQ(ticks.selected(), (Selection::RowSet{2, 3}));
}

TEST(SelectableList, ReturnAndDeleteGoToTheOwnerWhenItTakesThem)
{
    Selection selection = listOf(Selection::Kind::highlight, 3, 1);
    // Without an action for it the key is reported as not handled, and the owner's action alone
    // turns that into true.
    EXPECT_FALSE(pressListKey(selection, ListKey::enter, false, false, ListLayout::column(), {}));
    EXPECT_FALSE(pressListKey(selection, ListKey::erase, false, false, ListLayout::column(), {}));
    int returns = 0, deletes = 0;
    ListKeyActions<int> actions;
    actions.onReturn = [&] { ++returns; };
    actions.onDelete = [&] { ++deletes; };
    EXPECT_TRUE(pressListKey(selection, ListKey::enter, false, false, ListLayout::column(), actions));
    EXPECT_TRUE(pressListKey(selection, ListKey::erase, false, false, ListLayout::column(), actions));
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(deletes, 1);
}

TEST(BulkBar, CountsTicksAndTitlesTheUntickButton)
{
    const BulkBar none = BulkBar::counting(0, 10, std::nullopt, BulkBar::Untick::all, nullptr, [] {});
    EXPECT_EQ(none.line, "0 of 10 ticked");
    // With nothing ticked there is nothing to untick, though the title is still filled in.
    EXPECT_FALSE(none.canUntick);
    EXPECT_EQ(none.untickTitle, "Untick All");
    EXPECT_EQ(none.lineLeading(), 0);

    const BulkBar three = BulkBar::counting(
        3, 10, std::nullopt, BulkBar::Untick::shown, [] {}, [] {});
    EXPECT_EQ(three.line, "3 of 10 ticked");
    EXPECT_TRUE(three.canUntick);
    EXPECT_EQ(three.untickTitle, "Untick All Shown");
    EXPECT_EQ(three.lineLeading(), 4);

    EXPECT_EQ(BulkBar::counting(3, 10, "1.2 MB", BulkBar::Untick::all, nullptr, nullptr).line,
              "3 of 10 ticked, 1.2 MB");
}

TEST(BulkBar, SelectedShowsTheLineAndThreeActions)
{
    std::vector<BulkBar::Action> actions;
    // Five actions go in and the bar keeps the first three in their order, so "C" is the last.
    for (const char* title : {"A", "B", "C", "D", "E"})
        actions.push_back({title, [] {}});
    const BulkBar bar = BulkBar::selected(2, std::move(actions));
    EXPECT_EQ(bar.line, "2 selected");
    ASSERT_EQ(bar.actions.size(), 3U);
    EXPECT_EQ(bar.actions.back().title, "C");
    EXPECT_FALSE(bar.tickAllShown);
    EXPECT_FALSE(bar.untickAll);
    EXPECT_FALSE(bar.canUntick);
}

TEST(AreaSidebar, ProgressLineKeepsAStubAndTheTrack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The track is 24 wide: 0.5 gives 12, and 2 is cut to the full 24. At least 3 stays visible,
    // which is also what a negative fraction or NaN gives, while infinity counts as full.
    const std::pair<double, double> cases[] = {{0, 3}, {0.5, 12}, {2, 24}, {-1, 3}, {nan, 3}, {infinity, 24}};
    for (const auto& [fraction, width] : cases)
        EXPECT_EQ(AreaSidebar::progressLineWidth(fraction), width) << fraction;
}

TEST(AreaSidebar, SpeaksProgressAndCount)
{
    // 0.456 is rounded to 46 percent. The count's text is spoken only for a count above zero, so
    // "0 apps" and a missing count are left out even though a text is passed.
    EXPECT_EQ(AreaSidebar::spokenValue(AreaBusy::fraction(0.456), 2, "2 apps"), "46% done, 2 apps");
    EXPECT_EQ(AreaSidebar::spokenValue(std::nullopt, std::nullopt, "2 apps"), "");
    EXPECT_EQ(AreaSidebar::spokenValue(std::nullopt, 0, "0 apps"), "");
    EXPECT_EQ(AreaSidebar::spokenValue(std::nullopt, 3, "3 apps"), "3 apps");
    EXPECT_EQ(AreaSidebar::spokenValue(AreaBusy::unknown(), -1, "x"), "In progress");
    // A fraction that is not finite cannot be told as a percentage, so it is spoken like an
    // unknown one.
    EXPECT_EQ(AreaSidebar::spokenValue(AreaBusy::fraction(std::numeric_limits<double>::quiet_NaN()), 1, "1 app"),
              "In progress, 1 app");
    EXPECT_EQ(AreaSidebar::spokenValue(AreaBusy::fraction(-std::numeric_limits<double>::infinity()), 0, ""),
              "In progress");
    // A finite but absurd fraction is capped, here at 10 to the 15th percent, and written with
    // thousands separators.
    EXPECT_EQ(AreaSidebar::spokenValue(AreaBusy::fraction(1e300), 0, ""), "1,000,000,000,000,000% done");
}

// The chosen tile is filled with the accent: the ring around it reads on that fill at least as well as the
// kit's ring reads on the window, in every accent of the family and the kit's own, in both appearances.
TEST(AreaSidebar, ChosenTilesRingReadsOnTheAccentAsTheKitsRingOnTheWindow)
{
    // Contrast is measured between opaque colours, so a translucent one is first blended onto what
    // lies behind it.
    const auto over = [](const Color& front, std::uint32_t back, ColorScheme scheme) {
        const Color::Tone tone = front.tone(scheme);
        return Contrast::blend(tone.hex, back, tone.alpha);
    };
    std::vector<AccentPair> pairs(AccentPair::family().begin(), AccentPair::family().end());
    pairs.push_back(AccentPair::standard());
    const TileRing ring = AreaSidebar::chosenTileRing();
    for (const AccentPair& pair : pairs) {
        const Accent accent(pair);
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const std::uint32_t window = Surface::windowTop().tone(scheme).hex;
            // The yardstick for this accent and appearance: the kit's ring blended over the window
            // and measured against that same window.
            const double kits = Contrast::ratio(over(focusRingLook(accent).color, window, scheme), window);
            // The fill is a gradient: the ring runs along both its ends.
            for (const Color& fill : {accent.top, accent.bottom}) {
                // What lies under the ring, inside the tile or, for a ring outside it, along its edge.
                const std::uint32_t under = over(fill, window, scheme);
                // The ring is blended over the fill it lies on and compared with that fill, so
                // both sides of the ratio are colours as they appear on screen.
                EXPECT_GE(Contrast::ratio(over(ring.color, under, scheme), under), kits)
                    << pair.name << (scheme == ColorScheme::dark ? " dark" : " light");
            }
        }
    }
}

TEST(AreaSidebar, FirstNineTilesHaveDigits)
{
    // Places count from 0 and digits from 1, so place 8 gets the 9 and the tenth tile gets none.
    EXPECT_EQ(AreaSidebar::shortcutDigit(0), 1);
    EXPECT_EQ(AreaSidebar::shortcutDigit(2), 3);
    EXPECT_EQ(AreaSidebar::shortcutDigit(8), 9);
    EXPECT_EQ(AreaSidebar::shortcutDigit(9), std::nullopt);
}

TEST(MenuChip, SectionsDividersHeadersAndTheCheckmark)
{
    using Item = MenuChipItem;
    using Kind = MenuChipItem::Kind;
    // The last section has a title but no choices. It gets a divider and no header, as the final
    // expected item shows.
    const std::vector<std::pair<std::optional<std::string>, std::vector<std::string>>> sections{
        {std::nullopt, {"a", "b"}}, {"T", {"c"}}, {"Empty", {}}};
    const std::function<std::string(const std::string&)> label = [](const std::string& s) { return "<" + s + ">"; };
    const std::function<bool(const std::string&)> disabled = [](const std::string& s) { return s == "c"; };
    // An item lists kind, text, checked, enabled, section and place within the section. A divider
    // goes before each section but the first, and a header follows it where a title and choices
    // exist. The choice "b" is checked because it is the current value, and "c" is not enabled
    // because disabled() says so.
    EXPECT_EQ(menuChipItems(sections, std::string("b"), label, disabled),
              (std::vector<Item>{{Kind::choice, "<a>", false, true, 0, 0},
                                 {Kind::choice, "<b>", true, true, 0, 1},
                                 {Kind::divider, "", false, false, 1, 0},
                                 {Kind::header, "T", false, false, 1, 0},
                                 {Kind::choice, "<c>", false, false, 1, 0},
                                 {Kind::divider, "", false, false, 2, 0}}));

    // The current value is not among the choices, so no line is checked.
    for (const auto& item : menuChipItems(sections, std::string("z"), label))
        EXPECT_FALSE(item.checked) << item.text;
}

// The keys move the menu's highlight over the choices that can be picked and stop at either end.
TEST(MenuChip, KeysPassOverLinesThatCannotBePicked)
{
    using Kind = MenuChipItem::Kind;
    // 0 a, 1 b (disabled), 2 divider, 3 title, 4 c, 5 d.
    const std::vector<MenuChipItem> items{
        {Kind::choice, "a", false, true, 0, 0},  {Kind::choice, "b", false, false, 0, 1},
        {Kind::divider, "", false, false, 1, 0}, {Kind::header, "T", false, false, 1, 0},
        {Kind::choice, "c", false, true, 1, 0},  {Kind::choice, "d", false, true, 1, 1}};
    constexpr auto none = std::nullopt;
    struct Case {
        std::optional<std::size_t> from;
        int step;
        std::optional<std::size_t> to;
    };
    // From no highlight, a step forward starts at the first pickable line and a step back at the
    // last. From 0 forward passes over 1, 2 and 3 to reach 4, and 5 forward stays at 5. A start on
    // a line that cannot be picked still moves on to the nearest one that can. Place 9 lies beyond
    // the list: backward finds 5, forward finds nothing.
    const Case cases[] = {
        {none, +1, 0}, {none, -1, 5}, {0, +1, 4}, {4, -1, 0}, {4, +1, 5}, {5, +1, 5},
        {0, -1, 0},    {1, +1, 4},    {1, -1, 0}, {3, -1, 0}, {9, -1, 5}, {9, +1, none},
    };
    for (const auto& [from, step, to] : cases)
        EXPECT_EQ(nextPickableItem(items, from, step), to) << (from ? int(*from) : -1) << " by " << step;

    const std::vector<MenuChipItem> blocked{{Kind::header, "T", false, false, 0, 0},
                                            {Kind::choice, "x", false, false, 0, 0}};
    // When no line can be picked the answer is nothing, whether the list has lines or not.
    EXPECT_EQ(nextPickableItem(blocked, none, +1), none);
    EXPECT_EQ(nextPickableItem({}, none, -1), none);
}

TEST(MenuChip, LinesLookByKindAndState)
{
    using Kind = MenuChipItem::Kind;
    const Accent accent;
    struct Case {
        const char* name;
        Kind kind;
        bool highlighted;
        bool enabled;
        Color text;
        bool onAccent;
    };
    const Case cases[] = {
        {"a choice", Kind::choice, false, true, Ink::primary(), false},
        {"the highlighted choice", Kind::choice, true, true, Ink::onAccent(), true},
        {"a choice that cannot be picked", Kind::choice, false, false, Ink::tertiary(), false},
        {"never highlighted when it cannot be picked", Kind::choice, true, false, Ink::tertiary(), false},
        {"a title", Kind::header, false, false, Ink::secondary(), false},
    };
    for (const auto& [name, kind, highlighted, enabled, text, onAccent] : cases) {
        const MenuChipLineLook look = menuChipLineLook(kind, highlighted, enabled, accent);
        EXPECT_EQ(look.textColor, text) << name;
        // Only a line that is both highlighted and enabled carries the accent gradient; the others
        // have no highlight at all.
        EXPECT_EQ(look.highlight, onAccent ? std::optional(accent.gradient()) : std::nullopt) << name;
    }
    EXPECT_EQ(menuChipLineLook(Kind::header, false, false, accent).font, Font::labelSmall);
    EXPECT_EQ(menuChipLineLook(Kind::choice, false, true, accent).font, Font::bodyText);
    // Compared with each other rather than with fixed numbers, so both heights may change as long
    // as a divider stays lower than a choice.
    EXPECT_LT(menuChipLineLook(Kind::divider, false, false, accent).height,
              menuChipLineLook(Kind::choice, false, true, accent).height);

    // The menu is opaque in both appearances, unlike the glass it lies over.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const MenuChipMenuLook menu = menuChipMenuLook(scheme);
        EXPECT_EQ(menu.fill.top.resolved(scheme).alpha, 1);
        EXPECT_EQ(menu.fill.bottom.resolved(scheme).alpha, 1);
        EXPECT_GT(menu.shadow.color.resolved(scheme).alpha, 0);
    }
}

TEST(FocusRing, AScrolledViewMovesTheLeastThatShowsTheControlWithTheKeyboard)
{
    // A view 100 high over content it may move from 0 to 400; a margin of 8.
    struct Case {
        const char* name;
        double at, top, bottom, expected;
    };
    // Below: 170 + 8 - 100 = 78. Above: 150 - 8 = 142. The control of 150 points cannot fit into
    // 100, so its top decides, again 142. At the start 2 - 8 = -6 is held at 0, and at the end 498
    // + 8 - 100 = 406 is held at 400. The half cut control gives 110 + 8 - 100 = 18.
    const Case cases[] = {
        {"shown already: the view stays", 50, 80, 100, 50},
        {"below: its bottom and margin meet the view's bottom", 0, 150, 170, 78},
        {"above: its top and margin meet the view's top", 200, 150, 170, 142},
        {"taller than the view: its top shows", 0, 150, 300, 142},
        {"at the content's start: no further than the first place", 100, 2, 20, 0},
        {"at the content's end: no further than the last place", 0, 480, 498, 400},
        {"half cut at the bottom edge", 0, 90, 110, 18},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(scrollToShow(c.at, 100, 0, 400, c.top, c.bottom, 8), c.expected) << c.name;
    // Content shorter than the view cannot move.
    EXPECT_DOUBLE_EQ(scrollToShow(0, 100, 0, -40, 50, 70, 8), 0);
}

} // namespace
} // namespace tessary::ui
