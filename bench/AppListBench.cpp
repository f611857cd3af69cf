// The app list answers every question afresh: how long showing, searching and sorting a large list takes.

#include "UninstallCore/applist/AppList.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace uninstall;

namespace {

// Builds a synthetic list of apps once per run, then times only the repeated queries on it, for
// sorted or searched rows and for the counts per maker. Names, makers and dates all derive from
// the row index, so each run with the same count measures the same data.
AppList largeList(int count)
{
    const platform::Date now = platform::Date::fromReferenceDate(700'000'000);
    std::vector<AppRow> rows;
    for (int i = 0; i < count; ++i) {
        AppIdentity app;
        // Scatters the names so that sorting has work to do: with 500 rows, index 1 becomes "App
        // 419". The names, and so the paths, stay distinct only while count is no multiple of the
        // prime 7919.
        const std::string name = "App " + std::to_string((i * 7919) % count);
        app.path = ItemPath("/Applications/" + name + ".app");
        app.bundleID = "com.maker" + std::to_string(i % 40) + ".app" + std::to_string(i);
        app.name = name;
        if (i % 3 == 0)
            app.signature.teamID = "TEAM" + std::to_string(i % 40);
        else
            app.copyright =
                "Copyright \u00A9 2019\u20132024 Maker " + std::to_string(i % 40) + " Inc. All rights reserved.";
        app.modified = now.adding(-i * 3600.0);
        rows.emplace_back(std::move(app), std::int64_t(i) * 1000, LastSeen::opened(now.adding(-i * 86'400.0)));
    }
    return AppList(std::move(rows), now);
}

void visibleRows(benchmark::State& state, AppList::Sort sort, const char* search)
{
    AppList list = largeList(static_cast<int>(state.range(0)));
    // Sort and search are set before the loop, so their cost stays out of the times.
    list.setSort(sort);
    list.setSearch(search);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.visibleRows());
    // Counts the rows held, not those the search finds.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void makerCounts(benchmark::State& state)
{
    const AppList list = largeList(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.makerCounts());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(visibleRows, byName, AppList::Sort::name, "")->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(visibleRows, byLastOpened, AppList::Sort::lastOpened, "")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(visibleRows, searchedByName, AppList::Sort::name, "maker 1")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(makerCounts)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
