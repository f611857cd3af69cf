// Stop pressed at once on a big move: the time from `UninstallModel::stopMove` until the model
// publishes the result screen, and how long the main queue's longest job took meanwhile (the time the
// window could draw no frame).
//
// The Mac: 1,000, 10,000 or 25,000 files in 100 folders below the user's Caches, in a Mac folder below
// the temporary folder, approved as one plan of items. Each round makes a model over a fresh journal,
// calls `move` with the approval and `stopMove` right after it, and runs the main queue until `result`
// is set: the remover's run of stopped items, its move log, and the finish on the main queue (the
// retry list, the result; the journal's save runs on its own queue meanwhile). What the user waits for,
// the result drawn, is ProgramMoveBench's. Untimed, each round holds the run to naming every item
// and puts back what moved before the stop was read.

#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/removal/PutBack.h"
#include "bench/AgainstBare.h"
#include "bench/ModelScene.h"
#include "platform/system/Threads.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int folderCount = 100;

using bench::model::Clock;
using bench::model::millisecondsBetween;

/// The Mac of `files` cache files, made once for the rounds.
bench::model::CachesToMove& setup(int files)
{
    static std::map<int, std::unique_ptr<bench::model::CachesToMove>> made;
    auto& held = made[files];
    if (!held)
        held = std::make_unique<bench::model::CachesToMove>("uninstall-modelstopbench-" + std::to_string(files), files,
                                                            folderCount);
    return *held;
}

void stopAtOnce(benchmark::State& state)
{
    const int files = int(state.range(0));
    auto& s = setup(files);
    if (!s.approval || s.approval->preview().moving().size() != s.items.size()) {
        state.SkipWithError("no approval of every item");
        return;
    }
    const PutBack putBack(s.disk, s.trash);
    std::vector<double> stops, longest;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = s.base / ("State " + std::to_string(round++));
        const auto context =
            tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                          {"bench", "--state-dir", folder.string()}, true);
        const auto main = std::make_shared<bench::model::TimedQueue>();
        const auto model = UninstallModel::make(context, s.env, main);
        model->move(*s.approval, Area::apps);
        state.ResumeTiming();

        const auto start = Clock::now();
        model->stopMove();
        if (!main->runUntil([&] { return model->result().has_value(); })) {
            state.SkipWithError("no result within a minute");
            return;
        }
        stops.push_back(millisecondsBetween(start, Clock::now()));
        longest.push_back(main->longest);

        state.PauseTiming();
        const JournalRun& run = model->result()->run;
        if (run.entries.size() + run.skipped.size() != s.items.size() || run.skipped.empty() ||
            run.skipped.back().why != Skip::Why::stopped) {
            state.SkipWithError("the run does not name every item, or the stop came too late");
            return;
        }
        // What moved before the remover read the stop comes back for the next round.
        if (!putBack.run(run).refused.empty()) {
            state.SkipWithError("what moved did not come back");
            return;
        }
        // The journal's save runs on its own queue; the folder it writes goes once it has ended.
        if (!main->runUntil([&] { return !model->loading() && !model->moves().owesSave(); })) {
            state.SkipWithError("the reload or the journal's save did not end");
            return;
        }
        fs::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["items"] = double(files);
    state.counters["stopToResultMs"] = bench::median(stops);
    state.counters["longestMainJobMs"] = bench::median(longest);
    state.counters["usPerItem"] = bench::median(stops) * 1000.0 / double(files);
}

} // namespace

BENCHMARK(stopAtOnce)->Arg(1'000)->Arg(10'000)->Arg(25'000)->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Mac: 1,000, 10,000 or 25,000 files in %d folders below the user's Caches, one plan of items;\n"
                "Stop right after the move starts, timed until the result is published (medians)\n",
                folderCount);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last round's reload may still search in the background: it reads the Mac, removed on return.
    Task::waitForAll(std::chrono::minutes(1));
    return 0;
}
