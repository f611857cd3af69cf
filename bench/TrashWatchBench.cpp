// The Trash watcher's rescan of a Trash of 10,000 top-level items into which 10 new ones came, against
// a bare readdir of the folder: the listing is the rescan's whole cost, the comparison of the names
// and the decisions on the new ones little beside it.

#include "Binsentry/Watcher.h"
#include "bench/AgainstBare.h"
#include "platform/files/FolderWatch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives the folder of 10,000 items, which stays on disk under a fixed name so that a later run
// need not build it again.
const fs::path& trash()
{
    static const fs::path folder = [] {
        const fs::path base = fs::temp_directory_path() / "uninstall-bench-trash";
        // The marker is written after the last item, so a build cut short leaves none, and the
        // next run clears the folder and starts over.
        if (!fs::exists(base / ".complete")) {
            fs::remove_all(base);
            fs::create_directories(base);
            for (int item = 0; item < 10'000; ++item) {
                // Every fourth item is an app folder, which makes 2,500 apps beside 7,500
                // documents.
                if (item % 4 == 0)
                    fs::create_directory(base / ("Some App " + std::to_string(item) + ".app"));
                else
                    std::ofstream(base / ("document " + std::to_string(item) + ".pdf")) << "x";
            }
            std::ofstream(base / ".complete") << "";
        }
        return base;
    }();
    return folder;
}

// Counts the names without a leading dot, which leaves out ".", ".." and the .complete marker.
std::size_t bareListing(const fs::path& folder)
{
    std::size_t count = 0;
    DIR* listing = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(listing))
        count += entry->d_name[0] != '.';
    ::closedir(listing);
    return count;
}

void rescanAgainstReaddir(benchmark::State& state)
{
    const fs::path folder = trash();
    // The watcher's time, moved by hand. The lambda holds a reference to it, so it is declared
    // before the watcher and outlives it.
    double clock = 0;
    binsentry::Watcher watcher(uninstall::ItemPath(folder.string()), "/dev/null",
                               {.now = [&clock] { return platform::Date{clock}; },
                                .list = platform::files::entryNames,
                                .notifier = nullptr,
                                .open = nullptr});
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::vector<double> mine, plain, ratios;
    for (auto _ : state) {
        state.PauseTiming();
        for (int item = 0; item < 10; ++item)
            fs::create_directory(folder / ("New " + std::to_string(item) + ".app"));
        state.ResumeTiming();
        // Three readings of one clock split the round into the rescan and the bare listing, and
        // both meet the folder with the ten new items in it.
        const auto start = std::chrono::steady_clock::now();
        watcher.rescan();
        const auto between = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bareListing(folder));
        const auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (watcher.decide().pending().size() != 10)
            state.SkipWithError("the rescan did not see the 10 new apps");
        for (int item = 0; item < 10; ++item)
            fs::remove(folder / ("New " + std::to_string(item) + ".app"));
        // With the ten folders gone again, this untimed rescan lets the watcher drop them, so that
        // the same names count as new in the next round.
        watcher.rescan();
        clock += 1;
        state.ResumeTiming();
        mine.push_back(Milliseconds(between - start).count());
        plain.push_back(Milliseconds(end - between).count());
        // Each round gives its own ratio: 6 ms against 4 ms makes 1.5.
        ratios.push_back(mine.back() / plain.back());
    }
    state.counters["rescanMs"] = bench::median(mine);
    state.counters["bareMs"] = bench::median(plain);
    bench::setRatios(state, ratios);
}

} // namespace

BENCHMARK(rescanAgainstReaddir)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
