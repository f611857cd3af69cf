// The removal log and the result screen with large runs.
//
// closedRowsAgainstEmpty: the log's rows for 50 runs of 10,000 entries each, all closed, against the
// same for 50 runs without entries, each made as the window makes them on every change of the model
// (the maker has seen the runs once). A closed row costs nothing per entry: its ratio is the figure to
// quote, at most 1.2.
// openOneRun: the detail lines of one run of 10,000 entries, which opening its row builds; at most
// 20 ms.
// skippedAgainstHashSet: the result screen's skipped list of a run of 10,000 skips that are all retry
// matches too, against a bare hash set of the retry paths asked for each skip: at most 2, never one
// scan of the retry matches per skip.

#include "Uninstall/views/LogView/LogView.h"
#include "Uninstall/views/ResultScreen/ResultScreen.h"
#include "bench/AgainstBare.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace uninstall;

constexpr int runCount = 50;
constexpr int entriesPerRun = 10'000;
const ItemPath logHome("/Users/u");

JournalRun benchRun(int number, int entries)
{
    JournalRun run;
    run.date = platform::Date{1'797'264'300.0 + number};
    run.appNames = {"App " + std::to_string(number)};
    run.entries.reserve(entries);
    for (int entry = 0; entry < entries; ++entry)
        run.entries.push_back({.original = ItemPath("/Users/u/Library/Caches/app" + std::to_string(number) + "/file" +
                                                    std::to_string(entry)),
                               .size = 4096 + entry});
    return run;
}

Journal benchJournal(int entries)
{
    Journal journal;
    for (int number = 0; number < runCount; ++number)
        journal.add(benchRun(number, entries));
    return journal;
}

void closedRowsAgainstEmpty(benchmark::State& state)
{
    const Journal full = benchJournal(entriesPerRun);
    const Journal empty = benchJournal(0);
    views::LogRows fullMaker;
    views::LogRows emptyMaker;
    if (fullMaker.rows(full, false).size() != runCount || emptyMaker.rows(empty, false).size() != runCount)
        state.SkipWithError("a run lost its row");
    bench::againstBare(
        state, "closedRows", [&] { return fullMaker.rows(full, false); },
        [&] { benchmark::DoNotOptimize(emptyMaker.rows(empty, false)); },
        [&](const std::vector<views::LogRow>& rows) {
            if (rows.size() != runCount || !rows.back().line.ends_with("10000 items, 91 MB"))
                state.SkipWithError(("a row reads " + rows.back().line).c_str());
        });
}

void openOneRun(benchmark::State& state)
{
    const JournalRun run = benchRun(0, entriesPerRun);
    for (auto _ : state) {
        const auto lines = views::logDetails(run, logHome);
        if (lines.size() != entriesPerRun || lines.front().text != "~/Library/Caches/app0/file0 \u00B7 4 KB")
            state.SkipWithError("the details differ");
        benchmark::DoNotOptimize(lines);
    }
}

void skippedAgainstHashSet(benchmark::State& state)
{
    Outcome outcome;
    for (int item = 0; item < entriesPerRun; ++item) {
        const ItemPath path("/Library/Application Support/Maker/part" + std::to_string(item));
        outcome.run.skipped.push_back({.path = path, .why = Skip::Why::refused});
        Match match;
        match.path = path;
        outcome.retry.push_back(match);
    }
    bench::againstBare(
        state, "skipped", [&] { return views::skippedList(outcome); },
        [&] {
            std::unordered_set<ItemPath> retry;
            retry.reserve(outcome.retry.size());
            for (const Match& match : outcome.retry)
                retry.insert(match.path);
            std::size_t listed = 0;
            for (const Skip& skip : outcome.run.skipped)
                listed += retry.contains(skip.path) ? 0 : 1;
            benchmark::DoNotOptimize(listed);
        },
        [&](const std::vector<views::NamedReason>& listed) {
            if (!listed.empty())
                state.SkipWithError("a skip that can be tried again was listed");
        });
}

} // namespace

BENCHMARK(closedRowsAgainstEmpty)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(openOneRun)->Unit(benchmark::kMillisecond);
BENCHMARK(skippedAgainstHashSet)->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK_MAIN();
