// The receipts of 300 packages read through the fake package tool, which records every run: one call
// of `PkgUtil::packages` must start the tool 1 + 2 × 300 times, one listing and, per package, its
// description and its file list. Each package lists 40 files; another 30 of Apple's are listed and
// left out without a run of their own.

#include "bindings/receipts/PkgUtil.h"
#include "platform/plist/Plist.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int packageCount = 300;
constexpr int appleCount = 30;
constexpr int filesPerPackage = 40;

void write(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

// Counts the recorded runs, one to a line. A file that cannot be opened gives 0, and a last line
// without a newline still counts.
std::size_t lineCount(const fs::path& file)
{
    std::ifstream in(file);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);)
        ++count;
    return count;
}

void packages(benchmark::State& state)
{
#ifndef UNINSTALL_FAKE_TOOLS
    state.SkipWithError("the fake tools are built with the tests only");
#else
    const fs::path folder = fs::temp_directory_path() / ("uninstall-bench-pkgutil-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The tool is called through a link in this run's own folder, where the listing, the package
    // files and the `calls` record lie too.
    fs::create_symlink(fs::path(UNINSTALL_FAKE_TOOLS) / "pkgutil", folder / "pkgutil");
    std::string list;
    for (int i = 0; i < packageCount + appleCount; ++i) {
        // Every eleventh entry is one of Apple's: 0, 11, ... 319 make 30 of the 330, which leaves
        // exactly 300 others. They get no `.plist` or `.files`, only their line in the listing.
        if (i % 11 == 0 && i / 11 < appleCount) {
            list += "com.apple.pkg.Part" + std::to_string(i) + "\n";
            continue;
        }
        const std::string id = "com.example.pkg" + std::to_string(i);
        list += id + "\n";
        const platform::PlistDictionary info{{"pkgid", id},
                                             {"pkg-version", "1." + std::to_string(i)},
                                             {"volume", "/"},
                                             {"install-location", "Applications/Example" + std::to_string(i)},
                                             {"install-time", 1700000000 + i}};
        // The names must match the id in the listing, as each package has its description in
        // `<id>.plist` and its file list in `<id>.files`.
        write(folder / (id + ".plist"), platform::textOf(*platform::plist::xml(info)));
        std::string files;
        for (int f = 0; f < filesPerPackage; ++f)
            files += "Example.app/Contents/Resources/file" + std::to_string(f) + ".dat\n";
        write(folder / (id + ".files"), files);
    }
    write(folder / "pkgs", list);

    const PkgUtil pkgutil((folder / "pkgutil").string());
    std::size_t receipts = 0, runs = 0;
    for (auto _ : state) {
        // The record is removed before each call, so `runs` counts that call alone: 601 when all
        // is as expected. Without this the second iteration would read 1,202.
        fs::remove(folder / "calls");
        receipts = pkgutil.packages().size();
        runs = lineCount(folder / "calls");
    }
    state.counters["receipts"] = double(receipts);
    state.counters["runs/call"] = double(runs);
    std::printf("%zu receipts from %zu runs of the tool per call (1 + 2 x %d expected)\n", receipts, runs,
                packageCount);
    fs::remove_all(folder);
#endif
}

} // namespace

// Fixed at five because each iteration starts hundreds of processes, about 3,000 in all.
BENCHMARK(packages)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
