// A tick table's update over 100,000 rows against the least any update must do for them: one equality
// of two `std::vector`s of the same rows.
//
// The table is on screen with 30 cells at hand, nothing chosen, and each value comes with rows in a box
// of their own, as every evaluation of its owner gives it:
// equalRowsAgainstBare: no key, and rows equal to those shown; the table compares every row, takes
// nothing, and refills its cells under the new revision.
// keyUnchangedAgainstBare: the same rows under the key they were taken with: one key comparison.
// lastRowChangedAgainstBare: no key, and every other value's last row differs; the table compares every
// row, takes the new rows and refills its cells.
// Their ratios are the figures to quote.

#include "TessaryUI/TickTable/Coordinator.h"
#include "bench/AgainstBare.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tessary::ui::RowsKey;
using tessary::ui::TickTable;
using namespace tessary::ui::ticktable;
using Table = TickTable<std::string>;
using Row = Table::Row;

constexpr int rowCount = 100'000;
constexpr int cellsAtHand = 30;

/// A table that shows the first 30 rows and keeps nothing of what it is told.
class ScreenTable final : public TableHost<std::string> {
public:
    std::weak_ptr<TableFeed<std::string>> feed;
    int shown = 0;
    int selected = -1;
    long fills = 0;

    int numberOfRows() const override { return shown; }
    void reloadData() override { noteNumberOfRowsChanged(); }
    void noteNumberOfRowsChanged() override { shown = feed.lock()->numberOfRows(); }
    int selectedRow() const override { return selected; }
    void selectRow(int row) override { selected = row; }
    void scrollRowToVisible(int) override {}
    int clickedRow() const override { return -1; }
    std::vector<int> cellRows() const override
    {
        std::vector<int> rows;
        for (int row = 0; row < cellsAtHand && row < shown; ++row)
            rows.push_back(row);
        return rows;
    }
    void fillCell(int, const Fill<std::string>& fill) override { fills += fill.revision; }
};

std::vector<Row> rows(bool lastChanged)
{
    std::vector<Row> made;
    made.reserve(rowCount);
    for (int index = 0; index < rowCount; ++index)
        made.push_back({"com.example.app" + std::to_string(index), index % 7 == 0 ? "folder" : "app", 28});
    if (lastChanged)
        made.back().id += ".new";
    return made;
}

Table value(std::shared_ptr<const Table::RowsBox> box, long revision, std::optional<RowsKey> key = std::nullopt)
{
    return Table(
        std::move(box), 28.0, std::move(key), revision,
        {[] { return std::optional<std::string>(); }, [](const std::optional<std::string>&) {}}, true, std::nullopt,
        [](const std::string&) {}, [](const std::string&) {});
}

std::shared_ptr<const Table::RowsBox> box(bool lastChanged)
{
    return std::make_shared<const Table::RowsBox>(Table::RowsBox{rows(lastChanged)});
}

struct OnScreen {
    std::shared_ptr<ScreenTable> host = std::make_shared<ScreenTable>();
    std::shared_ptr<Coordinator<std::string>> coordinator;

    explicit OnScreen(const Table& first) : coordinator(makeCoordinator<std::string>(first))
    {
        host->feed = coordinator;
        coordinator->attach(host, first);
        coordinator->update(first);
    }
};

void equalRowsAgainstBare(benchmark::State& state)
{
    const auto shown = box(false);
    const auto next = box(false);
    OnScreen screen(value(shown, 0));
    long revision = 0;
    bench::againstBare(
        state, "update", [&] { screen.coordinator->update(value(next, ++revision)); },
        [&] { benchmark::DoNotOptimize(shown->rows == next->rows); });
    benchmark::DoNotOptimize(screen.host->fills);
}

void keyUnchangedAgainstBare(benchmark::State& state)
{
    const auto shown = box(false);
    const auto next = box(false);
    const RowsKey key(std::string("all apps"));
    OnScreen screen(value(shown, 0, key));
    long revision = 0;
    bench::againstBare(
        state, "update", [&] { screen.coordinator->update(value(next, ++revision, RowsKey(std::string("all apps")))); },
        [&] { benchmark::DoNotOptimize(shown->rows == next->rows); });
}

void lastRowChangedAgainstBare(benchmark::State& state)
{
    const std::shared_ptr<const Table::RowsBox> boxes[] = {box(false), box(true)};
    OnScreen screen(value(boxes[0], 0));
    long revision = 0;
    bench::againstBare(
        state, "update",
        [&] {
            ++revision;
            screen.coordinator->update(value(boxes[revision % 2], revision));
        },
        [&] { benchmark::DoNotOptimize(boxes[0]->rows == boxes[1]->rows); });
    benchmark::DoNotOptimize(screen.host->fills);
}

} // namespace

BENCHMARK(equalRowsAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(keyUnchangedAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(lastRowChangedAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
