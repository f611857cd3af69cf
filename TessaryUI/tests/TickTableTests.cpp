/*
 * Drives a Coordinator between two ends the tests control: an Owner that makes table values and
 * holds the binding, and a RecordingTable that logs the calls it gets. A new value goes in through
 * update, and the coordinator answers with reload, count, fill, select and scroll calls on the
 * host. The other way, clicks and key presses change the host's selection, the host tells the
 * coordinator, and the binding is written. Many checks compare the log since the last took(), so
 * both the calls and their order matter. The final test checks shared counters on their own.
 */
#include "TessaryUI/TickTable/KeyTable.h"
#include "TessaryUI/TickTable/TickTableCounters.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tessary::ui::ticktable {
namespace {

using Table = TickTable<std::string>;
using Row = Table::Row;

/// A table that records what it is told and keeps cells for the rows from 0 up to `window`, as a
/// scrolled table keeps those it shows. Like the platform's, it tells its feed of every change of its
/// selection at once, its own included (a row count that drops the selected row).
class RecordingTable final : public TableHost<std::string> {
public:
    std::weak_ptr<TableFeed<std::string>> feed;
    int window = 4;
    int shown = 0;
    int selected = -1;
    int clicked = -1;
    std::map<int, CellFor<std::string>> cells;
    std::vector<std::string> calls;
    int cellsMade = 0;

    int numberOfRows() const override { return shown; }
    void reloadData() override
    {
        calls.push_back("reload");
        // Dropping the cells first makes count() build them anew, with the kinds the rows have
        // now. A plain count notice keeps the cells of rows that remain, whatever kind they were
        // made for.
        cells.clear();
        count();
    }
    void noteNumberOfRowsChanged() override
    {
        calls.push_back("count");
        count();
    }
    int selectedRow() const override { return selected; }
    void selectRow(int row) override
    {
        // Logged here and not in change(), so a select line in the log comes from the coordinator,
        // while the user's clicks leave none.
        calls.push_back("select " + std::to_string(row));
        change(row);
    }
    void scrollRowToVisible(int row) override { calls.push_back("scroll " + std::to_string(row)); }
    int clickedRow() const override { return clicked; }
    std::vector<int> cellRows() const override
    {
        std::vector<int> rows;
        for (const auto& [row, cell] : cells)
            rows.push_back(row);
        return rows;
    }
    void fillCell(int row, const Fill<std::string>& fill) override
    {
        calls.push_back("fill " + std::to_string(row));
        // at() throws for a row without a cell, so the coordinator must keep to the rows
        // cellRows() names. The cell's kind stays as it was made; its contents change.
        cells.at(row).fill = fill;
    }

    /// A click of the user on `row` (-1 below the rows).
    void click(int row)
    {
        clicked = row;
        const auto to = feed.lock();
        // A click below the rows clears the selection without asking; a click on a row asks the
        // feed first.
        if (row < 0)
            change(-1);
        else if (to && to->shouldSelectRow(row))
            change(row);
    }
    void doubleClick(int row)
    {
        clicked = row;
        if (const auto to = feed.lock())
            to->doubleClicked();
    }
    /// What the cells at hand show, as "row:id@revision/kind".
    std::string shows() const
    {
        std::ostringstream text;
        for (const auto& [row, cell] : cells)
            text << (text.tellp() > 0 ? " " : "") << row << ':' << cell.fill.id << '@' << cell.fill.revision << '/'
                 << cell.kind;
        return text.str();
    }
    /// The calls since the last look, one line.
    std::string took()
    {
        std::string text;
        for (const auto& call : calls)
            text += (text.empty() ? "" : ", ") + call;
        calls.clear();
        return text;
    }

private:
    void count()
    {
        const auto to = feed.lock();
        shown = to ? to->numberOfRows() : 0;
        // Cells at or past the new count go: with 2 rows, lower_bound(2) drops 2 and 3 and keeps 0
        // and 1, which the loop below then leaves as they are.
        for (auto cell = cells.lower_bound(shown); cell != cells.end();)
            cell = cells.erase(cell);
        // With the feed gone `shown` is 0 and the loop does not run, which is why `to` is used
        // below without a check.
        for (int row = 0; row < std::min(shown, window); ++row)
            if (!cells.count(row))
                if (const auto made = to->cellForRow(row)) {
                    cells.emplace(row, *made);
                    ++cellsMade;
                }
        // This calls back into the feed while the coordinator may still be inside its own update,
        // so the coordinator has to tell this deselection from a click of the user.
        if (selected >= shown)
            change(-1);
    }
    void change(int row)
    {
        if (row == selected)
            return;
        // Set before the feed is told: selectionDidChange takes no row, so the feed has to read it
        // back through selectedRow().
        selected = row;
        if (const auto to = feed.lock())
            to->selectionDidChange();
    }
};

/// Rows named by the words of `ids`, each of `kind` and `height`.
std::vector<Row> rowsOf(const std::string& ids, const std::string& kind = "plain", double height = 20)
{
    std::vector<Row> rows;
    std::istringstream words(ids);
    for (std::string id; words >> id;)
        rows.push_back({id, kind, height});
    return rows;
}

// What varies between test tables. With rowHeight set, one height holds for the whole table;
// nullopt takes each row's own. Without rowsKey the rows themselves are compared.
struct Options {
    std::optional<double> rowHeight = 20;
    std::optional<RowsKey> rowsKey{};
    long revision = 0;
    bool selects = true;
    std::optional<std::string> scrollTo{};
};

/// The owner of a table: keeps the chosen row, and what Space and Return did.
struct Owner {
    std::optional<std::string> chosen;
    int writes = 0;
    std::vector<std::string> ticked;
    std::vector<std::string> opened;

    Table table(std::vector<Row> rows, Options options = {})
    {
        // The closures hold `this`, so the owner must outlive the tables it makes; the tests
        // declare it before the screen.
        return Table(
            std::move(rows), options.rowHeight, options.rowsKey, options.revision,
            {[this] { return chosen; },
             [this](const std::optional<std::string>& id) {
                 chosen = id;
                 // Counts a write even of an equal value, which comparing `chosen` would miss.
                 ++writes;
             }},
            options.selects, options.scrollTo, [this](const std::string& id) { ticked.push_back(id); },
            [this](const std::string& id) { opened.push_back(id); });
    }
};

/// A table on screen: its host, coordinator and keys made from a first value, as the view makes them.
struct OnScreen {
    std::shared_ptr<RecordingTable> host = std::make_shared<RecordingTable>();
    std::shared_ptr<Coordinator<std::string>> coordinator;
    KeyTable<std::string> keys;

    explicit OnScreen(const Table& first) : coordinator(makeCoordinator<std::string>(first))
    {
        // The feed must be set before attach, which makes the host reload: without it the host
        // would count 0 rows and make no cells. The update that follows brings the first fills and
        // the scroll.
        host->feed = coordinator;
        keys.keys = coordinator;
        coordinator->attach(host, first);
        coordinator->update(first);
    }
    bool press(unsigned short keyCode, std::uint64_t flags = 0) { return keys.keyDown({keyCode, flags}); }
};

TEST(TickTable, KeepsTheRowsItShowsWhileTheyCountAsTheSame)
{
    Owner owner;
    OnScreen screen(owner.table(rowsOf("a b c d e f")));
    EXPECT_EQ(screen.host->shows(), "0:a@0/plain 1:b@0/plain 2:c@0/plain 3:d@0/plain");
    screen.host->took();

    // Equal rows in a new box: nothing reloaded, the cells at hand refilled under the new revision.
    screen.coordinator->update(owner.table(rowsOf("a b c d e f"), {.revision = 7}));
    EXPECT_EQ(screen.host->took(), "fill 0, fill 1, fill 2, fill 3");
    EXPECT_EQ(screen.host->shows(), "0:a@7/plain 1:b@7/plain 2:c@7/plain 3:d@7/plain");

    // With a key that stays, other rows are not looked at.
    screen.coordinator->update(owner.table(rowsOf("a b c d e f"), {.rowsKey = RowsKey(std::string("all"))}));
    screen.host->took();
    const auto keyed = screen.coordinator->rows();
    // The key is still "all", so the single row x is ignored and the four cells stay. An owner
    // must therefore change the key whenever its rows change, or the table goes on with the old
    // ones.
    screen.coordinator->update(owner.table(rowsOf("x"), {.rowsKey = RowsKey(std::string("all")), .revision = 8}));
    EXPECT_EQ(screen.coordinator->rows(), keyed);
    EXPECT_EQ(screen.host->took(), "fill 0, fill 1, fill 2, fill 3");
    EXPECT_EQ(screen.coordinator->spec()->revision, 8) << "the value is taken all the same";

    // A new key over equal rows is a change of rows.
    const Table renamed = owner.table(rowsOf("a b c d e f"), {.rowsKey = RowsKey(std::string("other"))});
    // needsReload asks without taking the value, so these checks all compare with the table held
    // since the last update: key "all" over a to f.
    EXPECT_TRUE(screen.coordinator->needsReload(renamed));
    EXPECT_FALSE(screen.coordinator->needsReload(owner.table(rowsOf("q"), {.rowsKey = RowsKey(std::string("all"))})));
    EXPECT_TRUE(screen.coordinator->needsReload(owner.table(rowsOf("a b c d e f"), {.rowsKey = RowsKey(1)})))
        << "keys of another type differ";
    EXPECT_FALSE(screen.coordinator->needsReload(owner.table(rowsOf("a b c d e f"))))
        << "without a key the rows decide";
    EXPECT_TRUE(screen.coordinator->needsReload(owner.table(rowsOf("a b c d e"))));
}

TEST(TickTable, FixedHeightsCountRowsAgainInsteadOfReloading)
{
    Owner owner;
    owner.chosen = "f";
    OnScreen screen(owner.table(rowsOf("a b c d e f")));
    ASSERT_EQ(screen.host->selected, 5);
    screen.host->took();
    owner.writes = 0;

    // f sits at row 5; when the count falls to 2 the host drops that selection itself and reports
    // it mid-update. The binding must keep f, so that the last update of this test can highlight
    // it again.
    screen.coordinator->update(owner.table(rowsOf("a b"), {.revision = 1}));
    EXPECT_EQ(screen.host->took(), "count, fill 0, fill 1") << "one row-count notice, the rows that remain refilled";
    EXPECT_EQ(screen.host->shown, 2);
    EXPECT_EQ(screen.host->selected, -1);
    EXPECT_EQ(owner.writes, 0) << "the table's own deselection is not the user's";
    EXPECT_EQ(owner.chosen, "f");

    // A row that changes kind in place keeps its cell, refilled with the new row; rows added at the end
    // get cells of their own kind.
    std::vector<Row> changed = rowsOf("a z c", "plain");
    changed[1].kind = "folder";
    changed[2].kind = "folder";
    screen.coordinator->update(owner.table(changed, {.revision = 2}));
    EXPECT_EQ(screen.host->took(), "count, fill 0, fill 1, fill 2");
    EXPECT_EQ(screen.host->shows(), "0:a@2/plain 1:z@2/plain 2:c@2/folder");

    // Same count, other rows: no notice at all.
    screen.coordinator->update(owner.table(rowsOf("d e f"), {.revision = 3}));
    EXPECT_EQ(screen.host->took(), "fill 0, fill 1, fill 2, select 2");
    EXPECT_EQ(screen.host->selected, 2) << "the chosen row is back";
}

TEST(TickTable, VaryingHeightsReloadOnlyWhenTheShapeChanges)
{
    Owner owner;
    OnScreen screen(owner.table(rowsOf("a b c"), {.rowHeight = std::nullopt}));
    EXPECT_EQ(screen.coordinator->heightOfRow(1), 20);
    screen.host->took();

    // New ids over the same heights and kinds refill the cells.
    screen.coordinator->update(owner.table(rowsOf("x y z"), {.rowHeight = std::nullopt, .revision = 1}));
    EXPECT_EQ(screen.host->took(), "fill 0, fill 1, fill 2");

    struct Case {
        const char* name;
        std::vector<Row> rows;
    };
    std::vector<Row> taller = rowsOf("x y z");
    taller[1].height = 44;
    std::vector<Row> otherKind = rowsOf("x y z");
    otherKind[2].kind = "folder";
    const Case cases[] = {
        {"one height changed", taller},
        {"one kind changed", otherKind},
        {"one row more", rowsOf("x y z w")},
    };
    for (const auto& c : cases) {
        // Back to x y z first, so each case differs from what the table holds in one respect; that
        // step may reload too, hence the emptied log.
        screen.coordinator->update(owner.table(rowsOf("x y z"), {.rowHeight = std::nullopt}));
        screen.host->took();
        screen.coordinator->update(owner.table(c.rows, {.rowHeight = std::nullopt}));
        // No fills after the reload: cells just made already carry the new contents.
        EXPECT_EQ(screen.host->took(), "reload") << c.name;
        EXPECT_EQ(screen.coordinator->heightOfRow(1), c.rows[1].height) << c.name;
    }
    EXPECT_EQ(screen.coordinator->heightOfRow(9), std::nullopt);
    EXPECT_EQ(makeCoordinator<std::string>(owner.table(rowsOf("a")))->heightOfRow(0), std::nullopt)
        << "a fixed height holds for every row";
}

TEST(TickTable, TheHighlightAndTheBindingFollowEachOther)
{
    Owner owner;
    owner.chosen = "nope";
    OnScreen screen(owner.table(rowsOf("a b c d")));
    EXPECT_EQ(screen.host->selected, -1) << "an id not among the rows highlights nothing";
    EXPECT_EQ(owner.chosen, "nope") << "and leaves the binding alone";
    EXPECT_EQ(owner.writes, 0);

    // Down with nothing highlighted: the first row, scrolled to, and the binding set.
    screen.host->took();
    EXPECT_TRUE(screen.press(KeyPress::downArrow));
    // The select call passes through the host's change() to selectionDidChange, and that is what
    // writes a to the binding.
    EXPECT_EQ(screen.host->took(), "select 0, scroll 0");
    EXPECT_EQ(owner.chosen, "a");

    // The binding set by its owner highlights its row without scrolling and is not written back.
    owner.chosen = "c";
    owner.writes = 0;
    screen.coordinator->update(owner.table(rowsOf("a b c d")));
    EXPECT_EQ(screen.host->selected, 2);
    EXPECT_EQ(screen.host->took(), "fill 0, fill 1, fill 2, fill 3, select 2");
    EXPECT_EQ(owner.writes, 0);

    // Clicks write the binding; a click below the rows clears it.
    screen.host->click(1);
    EXPECT_EQ(owner.chosen, "b");
    screen.host->click(-1);
    EXPECT_EQ(owner.chosen, std::nullopt);
    EXPECT_EQ(owner.writes, 2);

    struct Case {
        const char* name;
        int from;
        unsigned short key;
        int to;
    };
    // Moves stop at the ends: down from 3 stays at 3 and up from 0 stays at 0. With nothing
    // highlighted, up goes to the first row just as down does.
    const Case cases[] = {
        {"up with nothing highlighted", -1, KeyPress::upArrow, 0},
        {"down on the last row", 3, KeyPress::downArrow, 3},
        {"up on the first row", 0, KeyPress::upArrow, 0},
        {"down", 1, KeyPress::downArrow, 2},
        {"up", 2, KeyPress::upArrow, 1},
    };
    for (const auto& c : cases) {
        screen.host->click(c.from);
        screen.host->took();
        EXPECT_TRUE(screen.press(c.key)) << c.name;
        EXPECT_EQ(screen.host->selected, c.to) << c.name;
        EXPECT_EQ(owner.chosen, std::string("abcd").substr(static_cast<std::size_t>(c.to), 1)) << c.name;
        // Even at an end the row is selected and scrolled to again; change() sees the same row, so
        // no notice follows.
        EXPECT_EQ(screen.host->took(), "select " + std::to_string(c.to) + ", scroll " + std::to_string(c.to)) << c.name;
    }
}

TEST(TickTable, KeysOpenTickAndMoveOnlyWithoutCommandOptionOrControl)
{
    Owner owner;
    OnScreen screen(owner.table(rowsOf("a b c")));
    EXPECT_TRUE(screen.press(KeyPress::space)) << "handled with nothing highlighted";
    EXPECT_TRUE(screen.press(KeyPress::returnKey));
    EXPECT_TRUE(owner.ticked.empty());
    EXPECT_TRUE(owner.opened.empty());

    screen.host->click(1);
    EXPECT_TRUE(screen.press(KeyPress::returnKey));
    EXPECT_TRUE(screen.press(KeyPress::keypadEnter, KeyPress::numericPad));
    EXPECT_TRUE(screen.press(KeyPress::space, KeyPress::shift));
    EXPECT_EQ(owner.opened, (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(owner.ticked, (std::vector<std::string>{"b"}));

    // Keypad, function and Shift flags do not stop a key. The three modifiers in the loop below
    // do, and then keyDown returns false to leave the press to the table.
    EXPECT_TRUE(screen.press(KeyPress::downArrow, KeyPress::shift | KeyPress::numericPad | KeyPress::function));
    EXPECT_EQ(owner.chosen, "c") << "Shift-Down moves like Down";

    for (const std::uint64_t held : {KeyPress::command, KeyPress::option, KeyPress::control}) {
        EXPECT_FALSE(screen.press(KeyPress::upArrow, held)) << held;
        EXPECT_FALSE(screen.press(KeyPress::returnKey, held)) << held;
    }
    EXPECT_FALSE(screen.press(0)) << "A goes to the table's own handling";
    EXPECT_EQ(owner.chosen, "c");
    EXPECT_EQ(owner.opened.size(), 2u);

    // Double-clicks open the row under them, and nothing outside the rows.
    screen.host->doubleClick(0);
    screen.host->doubleClick(-1);
    screen.host->doubleClick(3);
    EXPECT_EQ(owner.opened, (std::vector<std::string>{"b", "b", "a"}));
}

TEST(TickTable, WithoutSelectingOnlyTheBindingHighlights)
{
    Owner owner;
    owner.chosen = "b";
    OnScreen screen(owner.table(rowsOf("a b c"), {.selects = false}));
    EXPECT_EQ(screen.host->selected, 1);
    EXPECT_FALSE(screen.coordinator->shouldSelectRow(0));
    screen.host->click(2);
    // The press is still reported as handled, so it is not left to the table's own arrow handling.
    EXPECT_TRUE(screen.press(KeyPress::downArrow));
    EXPECT_EQ(screen.host->selected, 1) << "clicks and arrows highlight nothing";
    EXPECT_EQ(owner.chosen, "b");

    EXPECT_TRUE(screen.press(KeyPress::space));
    EXPECT_TRUE(screen.press(KeyPress::returnKey));
    screen.host->doubleClick(2);
    EXPECT_EQ(owner.ticked, (std::vector<std::string>{"b"}));
    EXPECT_EQ(owner.opened, (std::vector<std::string>{"b", "c"}));
}

TEST(TickTable, ScrollsToARequestedRowOnce)
{
    Owner owner;
    OnScreen screen(owner.table(rowsOf("a b c d"), {.scrollTo = "c"}));
    EXPECT_EQ(screen.host->took(), "reload, fill 0, fill 1, fill 2, fill 3, scroll 2")
        << "made, then scrolled by the first update";
    // The same request in a new value does not scroll again, as c is what was last scrolled to;
    // otherwise each update would pull the user back.
    screen.coordinator->update(owner.table(rowsOf("a b c d"), {.scrollTo = "c"}));
    EXPECT_EQ(screen.host->took(), "fill 0, fill 1, fill 2, fill 3");

    // An id not among the rows waits for rows that have it.
    screen.coordinator->update(owner.table(rowsOf("a b c d"), {.scrollTo = "q"}));
    EXPECT_EQ(screen.coordinator->scrolledTo(), "c");
    screen.host->took();
    // q is now row 7, outside the four cells; the scroll goes by row and needs no cell. scrolledTo
    // had stayed at c, so the request was still open.
    screen.coordinator->update(owner.table(rowsOf("a b c d e f g q"), {.scrollTo = "q"}));
    EXPECT_EQ(screen.host->took(), "count, fill 0, fill 1, fill 2, fill 3, scroll 7");
    screen.coordinator->update(owner.table(rowsOf("a b c d e f g q"), {.scrollTo = "c"}));
    EXPECT_EQ(screen.host->calls.back(), "scroll 2") << "back to an earlier request";
}

TEST(TickTable, ARepeatedIdIsTheFirstRowWithIt)
{
    Owner owner;
    owner.chosen = "b";
    OnScreen screen(owner.table(rowsOf("a b c b"), {.scrollTo = "b"}));
    EXPECT_EQ(screen.coordinator->place("b"), 1);
    EXPECT_EQ(screen.coordinator->place("z"), std::nullopt);
    EXPECT_EQ(screen.host->selected, 1);
    EXPECT_EQ(screen.host->calls.back(), "scroll 1");

    // Cleared so that the click is what brings b back. Row 3 is highlighted until the update looks
    // b up and finds row 1.
    owner.chosen = std::nullopt;
    screen.coordinator->update(owner.table(rowsOf("a b c b")));
    screen.host->click(3);
    EXPECT_EQ(owner.chosen, "b") << "the second row writes the shared id";
    screen.coordinator->update(owner.table(rowsOf("a b c b")));
    EXPECT_EQ(screen.host->selected, 1) << "and the next update moves the highlight to the first";
}

TEST(TickTable, DoesNothingOnceItsTableIsGone)
{
    Owner owner;
    owner.chosen = "a";
    auto screen = std::make_unique<OnScreen>(owner.table(rowsOf("a b")));
    const auto coordinator = screen->coordinator;
    // The host goes with the screen while the coordinator is kept alive above, since the
    // coordinator holds its table weakly.
    screen.reset();
    EXPECT_EQ(coordinator->table(), nullptr);
    coordinator->update(owner.table(rowsOf("c"), {.scrollTo = "c"}));
    coordinator->move(1);
    coordinator->openSelected();
    coordinator->doubleClicked();
    // Read from the table's highlight, not from the binding, which still says a.
    EXPECT_EQ(coordinator->selectedID(), std::nullopt);
    EXPECT_EQ(coordinator->scrolledTo(), std::nullopt);
    EXPECT_TRUE(owner.opened.empty());

    // Before any value, the table offers no cells; with its coordinator gone, the keys are the table's.
    Coordinator<std::string> fresh;
    EXPECT_EQ(fresh.cellForRow(0), std::nullopt);
    EXPECT_TRUE(fresh.shouldSelectRow(0));
    KeyTable<std::string> keys;
    // The temporary coordinator dies at the end of this statement, so the keys are left with an
    // expired pointer.
    keys.keys = std::make_shared<Coordinator<std::string>>();
    EXPECT_FALSE(keys.keyDown({KeyPress::downArrow, 0}));
}

TEST(TickTableCounters, AreSharedSafelyByThreads)
{
    // The counters are static and outlive a single test, so the one counted here is set to 0
    // first.
    TickTableCounters::makes = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([] {
            // 4 threads of 10,000 steps make 40,000; a counter that was not atomic could lose
            // steps and end lower.
            for (int step = 0; step < 10'000; ++step)
                ++TickTableCounters::makes;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(TickTableCounters::makes.load(), 40'000);
    // Not reset here, so an earlier test in the same process whose table touched it would show up
    // too.
    EXPECT_EQ(TickTableCounters::updates.load(), 0) << "the tables never touch them";
}

} // namespace
} // namespace tessary::ui::ticktable
