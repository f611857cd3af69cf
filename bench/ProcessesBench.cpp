// Which of 300 apps are running, over about 500 processes, against the least the kernel must be asked
// for the same answer: readdir of /proc and one readlink of each process's executable.
//
// The apps lie in a temporary folder; every tenth one holds a nested helper app. Copies of sleep run
// from inside the apps (and their helpers), as many as it takes to bring the machine to about 500
// processes, at least 100; they are ended when the benchmarks are done.
//
// runningAgainstBare: `Processes::running` and the bare pass in turn, round by round, so that both
// meet the same load of the machine; its ratio is the figure to quote. Every call of `running` is
// counted by its listings, which must be one.
// running, barePass: each alone.

#include "bench/AgainstBare.h"
#include "bindings/process/ChildProcess.h"
#include "bindings/system/Processes.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int appCount = 300;
constexpr int processTarget = 500;
constexpr int leastSleepers = 100;

int processCount()
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc"))
        count += std::ranges::all_of(entry.path().filename().string(), [](char c) { return c >= '0' && c <= '9'; });
    return count;
}

struct Setup {
    fs::path folder;
    std::vector<AppIdentity> apps;
    std::vector<ChildProcess> sleepers;
    std::size_t running = 0;

    Setup()
    {
        folder = fs::temp_directory_path() / ("uninstall-bench-processes-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        const fs::path sleep = fs::canonical("/bin/sleep");
        std::vector<fs::path> executables;
        for (int i = 0; i < appCount; ++i) {
            const fs::path bundle = folder / ("App" + std::to_string(i) + ".app");
            AppIdentity app;
            app.path = ItemPath(bundle.string());
            app.bundleID = "com.example.app" + std::to_string(i);
            apps.push_back(app);
            fs::create_directories(bundle / "Contents/MacOS");
            fs::copy_file(sleep, bundle / "Contents/MacOS/app");
            executables.push_back(bundle / "Contents/MacOS/app");
            if (i % 10 == 0) {
                const fs::path helper = bundle / "Contents/Helpers/Helper.app";
                app.path = ItemPath(helper.string());
                app.bundleID += ".helper";
                apps.push_back(app);
                fs::create_directories(helper / "Contents/MacOS");
                fs::copy_file(sleep, helper / "Contents/MacOS/helper");
                executables.push_back(helper / "Contents/MacOS/helper");
            }
        }
        const int wanted = std::max(leastSleepers, processTarget - processCount());
        // Spread over the apps with a stride, so that helpers and plain apps both run.
        for (int i = 0; i < wanted; ++i) {
            const auto& executable = executables[std::size_t(i * 7) % executables.size()];
            auto started = ChildProcess::start({.executable = executable.string(), .arguments = {"3600"}});
            if (started)
                sleepers.push_back(std::move(started).value());
        }
        running = Processes().running(apps).size();
    }

    ~Setup()
    {
        for (auto& sleeper : sleepers)
            sleeper.signal(SIGKILL);
        sleepers.clear();
        fs::remove_all(folder);
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

/// The bare pass: the pids of /proc and the target of each one's exe link, nothing kept but a count.
std::size_t barePass()
{
    std::size_t read = 0;
    DIR* table = ::opendir("/proc");
    if (!table)
        return 0;
    char link[6 + sizeof(dirent::d_name) + 4];
    char target[4096];
    while (const dirent* entry = ::readdir(table)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        std::snprintf(link, sizeof link, "/proc/%s/exe", entry->d_name);
        if (::readlink(link, target, sizeof target) > 0)
            ++read;
    }
    ::closedir(table);
    return read;
}

/// A `Processes` over the live table that counts its listings.
Processes counting(int& listings)
{
    return Processes([&listings] {
        ++listings;
        return Processes::live();
    });
}

void runningAgainstBare(benchmark::State& state)
{
    auto& s = setup();
    int listings = 0;
    const Processes processes = counting(listings);
    std::vector<double> mine, bare, ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(processes.running(s.apps));
        const auto between = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(barePass());
        const auto end = std::chrono::steady_clock::now();
        mine.push_back(std::chrono::duration<double, std::micro>(between - start).count());
        bare.push_back(std::chrono::duration<double, std::micro>(end - between).count());
        ratios.push_back(mine.back() / bare.back());
    }
    state.counters["runningUs"] = bench::median(mine);
    state.counters["bareUs"] = bench::median(bare);
    state.counters["ratio"] = bench::median(ratios);
    state.counters["listings/call"] = double(listings) / double(state.iterations());
}

void running(benchmark::State& state)
{
    auto& s = setup();
    int listings = 0;
    const Processes processes = counting(listings);
    std::size_t found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = processes.running(s.apps).size());
    state.counters["running"] = double(found);
    state.counters["listings/call"] = double(listings) / double(state.iterations());
}

void bare(benchmark::State& state)
{
    std::size_t read = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(read = barePass());
    state.counters["processes"] = double(read);
}

/// Keeps the counters of the paired benchmark.
class Summary final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> paired;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_name.function_name == "runningAgainstBare" && run.run_type == Run::RT_Iteration) {
                for (const auto& [name, counter] : run.counters)
                    paired[name] = counter.value;
                paired["rounds"] = double(run.iterations);
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(runningAgainstBare)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(running)->Unit(benchmark::kMicrosecond);
BENCHMARK(bare)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto& s = setup();
    std::printf("%zu apps, %d processes (%zu started here), %zu apps running\n", s.apps.size(), processCount(),
                s.sleepers.size(), s.running);

    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    if (summary.paired.contains("ratio"))
        std::printf("running %.1f us, bare pass %.1f us, in turn: ratio %.2f (medians of %.0f rounds), %.2f listings "
                    "per call\n",
                    summary.paired["runningUs"], summary.paired["bareUs"], summary.paired["ratio"],
                    summary.paired["rounds"], summary.paired["listings/call"]);
    return 0;
}
