/*
 * Drives a list selection through its two kinds, highlight and ticks, which share a cursor (the
 * current row) and an anchor from which Shift ranges run. A highlight choice is replaced by plain
 * clicks and ranges and is tied to the rows shown, while ticks are only added to by ranges and
 * outlive rows that get hidden. Each test calls setRows before it clicks, because a row that is
 * not shown can't be chosen. The results are read back as the raw set, as the chosen rows in
 * display order, or as the cursor.
 */
#include "TessaryKit/selection/ListSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

using Selection = tessary::ListSelection<std::string>;
using Kind = Selection::Kind;

namespace {

const std::vector<std::string> fiveRows{"A", "B", "C", "D", "E"};

// The chosen rows come back as a set, so they are sorted to make comparison independent of its
// order. Unlike selectedInRowOrder, this view also includes ticks on hidden rows.
std::vector<std::string> sorted(const Selection::RowSet& set)
{
    std::vector<std::string> rows(set.begin(), set.end());
    std::ranges::sort(rows);
    return rows;
}

using Titles = std::vector<std::string>;

} // namespace

TEST(ListSelection, StartsEmptyAndSetRowsPlacesTheCursor)
{
    for (Kind kind : {Kind::highlight, Kind::ticks}) {
        Selection selection(kind);
        EXPECT_TRUE(selection.rows().empty());
        EXPECT_FALSE(selection.current());
        EXPECT_TRUE(selection.selected().empty());
        selection.setRows(fiveRows);
        EXPECT_EQ(selection.current(), "A");
        EXPECT_EQ(selection.currentIndex(), 0u);
        // A highlight list always shows a choice; ticks start empty.
        EXPECT_EQ(sorted(selection.selected()), kind == Kind::highlight ? Titles{"A"} : Titles{});
    }
}

TEST(ListSelection, TicksOnlyGrowByRangesAndNeverByPlainClicks)
{
    Selection ticks(Kind::ticks);
    ticks.setRows(fiveRows);
    ticks.toggle("A");
    ticks.click("B", false, false); // plain click: cursor and anchor only
    EXPECT_EQ(sorted(ticks.selected()), Titles{"A"});
    EXPECT_EQ(ticks.current(), "B");
    // The two flags of click are extend and toggle, in that order. Extending runs from the anchor
    // B to E and adds those rows to the tick already on A.
    ticks.click("E", true, false);
    EXPECT_EQ(sorted(ticks.selected()), (Titles{"A", "B", "C", "D", "E"}));
    ticks.toggle("C");
    EXPECT_EQ(sorted(ticks.selected()), (Titles{"A", "B", "D", "E"}));
    // The anchor moved to C with the toggle; a range back to A removes nothing and re-adds C.
    ticks.click("A", true, true);
    EXPECT_EQ(sorted(ticks.selected()), (Titles{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(ticks.current(), "A");
}

TEST(ListSelection, TicksSurviveHiddenRowsAndComeBackTicked)
{
    Selection ticks(Kind::ticks);
    ticks.setRows(fiveRows);
    ticks.toggle("B");
    ticks.toggle("D");
    // B and D are now hidden. Their ticks stay in the set but drop out of the row-order view, so
    // code that acts on visible rows and code that acts on the whole choice see different results
    // here.
    ticks.setRows({"A", "C", "E"});
    EXPECT_EQ(sorted(ticks.selected()), (Titles{"B", "D"}));
    EXPECT_TRUE(ticks.selectedInRowOrder().empty());
    EXPECT_EQ(ticks.current(), "A"); // D, the cursor, is hidden
    ticks.setRows({});
    EXPECT_EQ(sorted(ticks.selected()), (Titles{"B", "D"}));
    EXPECT_FALSE(ticks.current());
    EXPECT_FALSE(ticks.currentIndex());
    // No tick was touched while the list was empty, so bringing the rows back shows B and D ticked
    // again without any further call.
    ticks.setRows(fiveRows);
    EXPECT_EQ(ticks.selectedInRowOrder(), (Titles{"B", "D"}));
    // Only Command-click, Select None and invert ever remove ticks; Select None also hidden ones.
    ticks.setRows({"A"});
    ticks.selectNone();
    EXPECT_TRUE(ticks.selected().empty());
}

TEST(ListSelection, TickSetRowsKeepsAShownCursorAndAnchor)
{
    Selection ticks(Kind::ticks);
    ticks.setRows(fiveRows);
    ticks.click("B", false, false);
    // The new order puts B at index 1 and A at index 2. A range from B to A therefore leaves out
    // E, whereas in the old order it would have covered A and B from the other side.
    ticks.setRows({"E", "B", "A"});
    EXPECT_EQ(ticks.current(), "B");
    ticks.click("A", true, false); // the anchor B survived: the range is B..A in the new order
    EXPECT_EQ(sorted(ticks.selected()), (Titles{"A", "B"}));
}

TEST(ListSelection, HighlightShiftClicksChooseExactlyTheRangeFromAFixedAnchor)
{
    Selection highlight(Kind::highlight);
    highlight.setRows(fiveRows);
    highlight.click("B", false, false);
    highlight.click("E", true, false);
    EXPECT_EQ(highlight.selectedInRowOrder(), (Titles{"B", "C", "D", "E"}));
    // The range replaces the earlier one instead of adding to it: the anchor stays on B while the
    // cursor moves, so B to E gives way to A to B. If the anchor followed the cursor, this click
    // would choose A to E.
    highlight.click("A", true, false);
    EXPECT_EQ(highlight.selectedInRowOrder(), (Titles{"A", "B"}));
    EXPECT_EQ(highlight.current(), "A");
    highlight.click("C", true, false); // still anchored on B
    EXPECT_EQ(highlight.selectedInRowOrder(), (Titles{"B", "C"}));
}

TEST(ListSelection, HighlightCommandClickMovesTheCursorToTheNearestChosenRow)
{
    struct Case {
        Titles chosen;
        std::string clicked;
        std::optional<std::string> current;
        Titles after;
    };
    // Each case lists the rows chosen first, the row then toggled, the expected cursor and the
    // rows left. In the third case A is removed, and D is three rows away against four for E, so
    // the cursor lands on D.
    const Case cases[] = {
        {{"B", "D"}, "D", "B", {"B"}},
        {{"B", "C", "D"}, "C", "B", {"B", "D"}}, // B and D equally near: the row above wins
        {{"A", "D", "E"}, "A", "D", {"D", "E"}},
        {{"B"}, "B", "B", {"B"}},      // the only chosen row stays chosen
        {{"B"}, "D", "D", {"B", "D"}}, // an unchosen row is added
    };
    for (const auto& c : cases) {
        Selection highlight(Kind::highlight);
        highlight.setRows(fiveRows);
        // The first row has to be chosen by a plain click, because setRows already chose A in a
        // highlight list. Toggling it instead would leave A chosen as well.
        highlight.click(c.chosen.front(), false, false);
        for (std::size_t i = 1; i < c.chosen.size(); ++i)
            highlight.toggle(c.chosen[i]);
        highlight.toggle(c.clicked);
        EXPECT_EQ(highlight.selectedInRowOrder(), c.after) << "clicked " << c.clicked;
        EXPECT_EQ(highlight.current(), c.current) << "clicked " << c.clicked;
        // The anchor follows the cursor: a Shift-click ranges from it.
        highlight.click("E", true, false);
        const auto from = c.current ? *c.current : std::string("E");
        EXPECT_EQ(highlight.selectedInRowOrder().front(), from) << "clicked " << c.clicked;
    }
}

TEST(ListSelection, HighlightSetRowsKeepsShownChoicesOrFallsBackToTheFirstRow)
{
    Selection highlight(Kind::highlight);
    highlight.setRows(fiveRows);
    highlight.click("B", false, false);
    highlight.toggle("D");
    // The cursor row D is still shown, so both choices survive the reordering. The row-order view
    // follows the new order and gives D before B.
    highlight.setRows({"D", "C", "B"});
    EXPECT_EQ(highlight.current(), "D");
    EXPECT_EQ(highlight.selectedInRowOrder(), (Titles{"D", "B"}));
    // B is still shown and was chosen, yet it is dropped: what decides is whether the cursor row
    // survived, not whether some chosen row did.
    highlight.setRows({"C", "B", "E"}); // the cursor D is gone: only the new first row stays chosen
    EXPECT_EQ(highlight.current(), "C");
    EXPECT_EQ(sorted(highlight.selected()), Titles{"C"});
    highlight.setRows({});
    EXPECT_FALSE(highlight.current());
    EXPECT_TRUE(highlight.selected().empty());
}

TEST(ListSelection, MovesAndEdgesAreClamped)
{
    Selection highlight(Kind::highlight);
    highlight.setRows({"A", "B", "C"});
    highlight.move(10, false);
    EXPECT_EQ(highlight.current(), "C");
    // The first move left cursor and anchor on C. The extending move stops at A and chooses the
    // range back to that anchor.
    highlight.move(-10, true);
    EXPECT_EQ(highlight.selectedInRowOrder(), (Titles{"A", "B", "C"}));
    // The first flag picks the edge, true for the first row and false for the last, and the second
    // one extends. The plain jump resets the anchor to C, which is why the extending jump to the
    // top chooses all three rows.
    highlight.selectEdge(false, false);
    EXPECT_EQ(highlight.selectedInRowOrder(), Titles{"C"});
    highlight.selectEdge(true, true);
    EXPECT_EQ(highlight.selectedInRowOrder(), (Titles{"A", "B", "C"}));

    // With no cursor a move starts from the first row.
    Selection ticks(Kind::ticks);
    ticks.setRows({});
    // With no rows there is nothing to land on, so both calls must leave the cursor empty.
    ticks.move(1, false);
    ticks.selectEdge(true, false);
    EXPECT_FALSE(ticks.current());
    ticks.setRows({"A", "B", "C"});
    ticks.setRows({"A", "B", "C"});
    // For ticks a plain select places cursor and anchor on B without ticking it. The extending
    // move then ticks the range from B to C.
    ticks.select("B", false);
    ticks.move(1, true);
    EXPECT_EQ(sorted(ticks.selected()), (Titles{"B", "C"}));

    // Offsets at the ends of their type land on the edges from every start.
    constexpr long most = std::numeric_limits<long>::max(), least = std::numeric_limits<long>::min();
    // From B at index 1, adding the largest long would not fit in a long, while most - 1 gives a
    // sum that just fits. The pairs sit on both sides of that limit, so clamping must not depend
    // on an overflowing sum.
    const std::tuple<const char*, long, const char*> extremes[] = {
        {"A", most, "C"},  {"B", most, "C"},  {"C", most, "C"},     {"A", least, "A"},
        {"B", least, "A"}, {"C", least, "A"}, {"B", most - 1, "C"}, {"B", least + 1, "A"},
    };
    for (auto [start, offset, landing] : extremes) {
        Selection moving(Kind::highlight);
        moving.setRows({"A", "B", "C"});
        moving.select(start, false);
        moving.move(offset, false);
        EXPECT_EQ(moving.current(), landing) << start << " by " << offset;
    }
}

TEST(ListSelection, SelectAllInvertAndSelectNone)
{
    auto notC = [](const std::string& row) { return row != "C"; };
    Selection highlight(Kind::highlight);
    highlight.setRows(fiveRows);
    highlight.selectAll(notC);
    EXPECT_EQ(highlight.selectedInRowOrder(), (Titles{"A", "B", "D", "E"}));
    // C was the one row not chosen, so it becomes the whole choice and the cursor moves onto it.
    highlight.invert();
    EXPECT_EQ(highlight.selectedInRowOrder(), Titles{"C"});
    EXPECT_EQ(highlight.current(), "C");
    // A filter that accepts nothing leaves a highlight list without a choice. That is allowed
    // here, although setRows and Select None keep one row chosen.
    highlight.selectAll([](const std::string&) { return false; });
    EXPECT_TRUE(highlight.selected().empty());
    highlight.selectAll();
    highlight.invert(); // everything shown was chosen: nothing is left, not even a cursor
    EXPECT_TRUE(highlight.selected().empty());
    EXPECT_FALSE(highlight.current());
    highlight.click("B", false, false);
    highlight.toggle("D");
    // In a highlight list Select None shrinks the choice to the cursor row, which the toggle had
    // moved to D.
    highlight.selectNone();
    EXPECT_EQ(highlight.selectedInRowOrder(), Titles{"D"});

    Selection ticks(Kind::ticks);
    ticks.setRows({"A", "B"});
    ticks.toggle("A");
    ticks.setRows({"B", "C"}); // A ticked but hidden
    // For ticks Select All adds the accepted rows to what is there, so a filter that accepts
    // nothing leaves the hidden tick on A alone.
    ticks.selectAll([](const std::string&) { return false; });
    EXPECT_EQ(sorted(ticks.selected()), Titles{"A"});
    // Inverting flips only the rows shown, B and C, and A keeps its tick though hidden. After B is
    // unticked below, the second inversion ticks B and unticks C, which leaves A and B.
    ticks.invert();
    EXPECT_EQ(sorted(ticks.selected()), (Titles{"A", "B", "C"}));
    ticks.toggle("B");
    ticks.invert();
    EXPECT_EQ(sorted(ticks.selected()), (Titles{"A", "B"}));
}

TEST(ListSelection, RowsThatAreNotShownChangeNothing)
{
    for (Kind kind : {Kind::highlight, Kind::ticks}) {
        Selection selection(kind);
        selection.setRows(fiveRows);
        selection.click("C", false, false);
        const Selection before = selection;
        // All four mixes of the two flags are tried, since plain, extending and toggling clicks
        // must each ignore an unknown row.
        for (bool extend : {false, true})
            for (bool toggle : {false, true})
                selection.click("Z", extend, toggle);
        selection.selectIfShown("Z");
        EXPECT_EQ(selection, before);
        // A row that is shown does change the object, which proves that the equality check above
        // can tell two states apart.
        selection.selectIfShown("E");
        EXPECT_EQ(selection.current(), "E");
        EXPECT_NE(selection, before);
    }
}

TEST(ListSelection, ShiftWithoutAnAnchorChoosesOnlyTheRow)
{
    Selection highlight(Kind::highlight);
    highlight.setRows(fiveRows);
    highlight.selectAll();
    highlight.invert();                                            // nothing chosen, no cursor, no anchor
    highlight.selectAll([](const std::string&) { return false; }); // the cursor comes back, the anchor does not
    EXPECT_EQ(highlight.current(), "A");
    // A Shift-click that finds no anchor does not plant one. If E became the anchor here, the
    // click on C would choose C, D and E.
    highlight.click("E", true, false);
    EXPECT_EQ(highlight.selectedInRowOrder(), Titles{"E"});
    highlight.click("C", true, false); // still no anchor to range from
    EXPECT_EQ(highlight.selectedInRowOrder(), Titles{"C"});
}

TEST(ListSelection, InvertFlipsARowShownTwiceOnce)
{
    for (Kind kind : {Kind::highlight, Kind::ticks}) {
        Selection selection(kind);
        selection.setRows({"A", "B", "A"});
        selection.selectAll([](const std::string& row) { return row == "B"; });
        // A occurs at two positions but is one value in the set. Flipping it once per position
        // would choose it and then drop it again, so each distinct row must be flipped once.
        selection.invert();
        EXPECT_EQ(sorted(selection.selected()), Titles{"A"});
        EXPECT_EQ(selection.current(), "A");
    }
}
