// The model's move against the remover alone, on the real disk.
//
// The Mac: 10,000 files in 100 folders below the user's Caches, in a Mac folder below the temporary
// folder, approved as one plan of items. Each round, in turn:
// - `UninstallModel::move` of the approval, timed from the call until its finish has saved the journal
//   and `working` fell: the search again, the remover with its preparation, its progress reports and
//   its move log, and the finish on the main queue (the list's reload after it is not timed);
// - `Remover.run` with `SystemTrash` and the move log, as bench/RemoveBench runs it, the log deleted
//   as after a save (not timed).
// Between the two, and after, the run is put back untimed, and each model starts over a fresh journal.
// The main queue's own time over the move (every job it ran, the progress reports among them) is
// counted on its own, as wall time, as the main thread's processor time and as the number of jobs. The counters are the
// medians of the rounds; the summary prints the ratio and the main queue's time. Each round, untimed, holds both runs
// to having moved every item.

#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/removal/Remover.h"
#include "bench/AgainstBare.h"
#include "bench/ModelScene.h"
#include "platform/system/Threads.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int folderCount = 100;
constexpr int fileCount = 10'000;

using bench::model::Clock;
using bench::model::millisecondsBetween;
using bench::model::threadMilliseconds;
using bench::model::TimedQueue;

/// The Mac, and a folder for the remover's own move logs.
struct MoveSetup : bench::model::CachesToMove {
    std::filesystem::path logs = base / "Logs of the remover";

    MoveSetup() : CachesToMove("uninstall-modelmovebench", fileCount, folderCount) { fs::create_directories(logs); }
};

MoveSetup& setup()
{
    static MoveSetup s;
    return s;
}

void modelMoveAgainstRemover(benchmark::State& state)
{
    auto& s = setup();
    if (!s.approval) {
        state.SkipWithError("no approval");
        return;
    }
    const Remover remover(s.disk, s.trash, Safety(s.roots));
    const PutBack putBack(s.disk, s.trash);
    std::vector<double> moves, removals, ratios, mainTimes, mainCpu, mainJobs;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = s.base / ("State " + std::to_string(round++));
        const auto context =
            tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                          {"bench", "--state-dir", folder.string()}, true);
        const auto main = std::make_shared<TimedQueue>();
        const auto model = UninstallModel::make(context, s.env, main);
        state.ResumeTiming();

        const double cpuStart = threadMilliseconds();
        auto start = Clock::now();
        model->move(*s.approval, Area::leftovers);
        main->busy = millisecondsBetween(start, Clock::now());
        main->busyCpu = threadMilliseconds() - cpuStart;
        if (!main->runUntil([&] { return !model->working(); })) {
            state.SkipWithError("the move did not end");
            return;
        }
        moves.push_back(millisecondsBetween(start, Clock::now()));
        mainTimes.push_back(main->busy);
        mainCpu.push_back(main->busyCpu);
        mainJobs.push_back(main->jobs);
        state.PauseTiming();
        if (!main->runUntil([&] { return !model->loading(); }) || model->journal().runs.size() != 1 ||
            !s.allMoved(model->journal().runs.front())) {
            state.SkipWithError("the model's move did not move every item");
            return;
        }
        if (putBack.run(model->journal().runs.front()).restored.size() != s.items.size()) {
            state.SkipWithError("the model's run did not come back");
            return;
        }
        state.ResumeTiming();

        MoveLog log(s.logs);
        start = Clock::now();
        const JournalRun run = remover.run(*s.approval, s.current, {.observer = &log});
        removals.push_back(millisecondsBetween(start, Clock::now()));
        state.PauseTiming();
        log.discard();
        if (!s.allMoved(run) || putBack.run(run).restored.size() != s.items.size()) {
            state.SkipWithError("the remover's run did not move every item and bring it back");
            return;
        }
        fs::remove_all(folder);
        ratios.push_back(moves.back() / removals.back());
        state.ResumeTiming();
    }
    state.counters["moveMs"] = bench::median(moves);
    state.counters["removerMs"] = bench::median(removals);
    state.counters["mainMs"] = bench::median(mainTimes);
    state.counters["mainCpuMs"] = bench::median(mainCpu);
    state.counters["mainJobs"] = bench::median(mainJobs);
    bench::setRatios(state, ratios);
}

/// Keeps the counters of the paired benchmark.
class Summary final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> paired;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                for (const auto& [name, counter] : run.counters)
                    paired[name] = counter.value;
                paired["rounds"] = double(run.iterations);
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(modelMoveAgainstRemover)->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Mac: %d files in %d folders below the user's Caches, one plan of items\n", fileCount, folderCount);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    if (summary.paired.contains("ratio"))
        std::printf("UninstallModel::move %.2f ms against Remover.run %.2f ms: ratio %.2f (quartiles %.2f to %.2f)\n"
                    "main queue over the move: %.2f ms, processor time %.2f ms, %.0f jobs (medians of %.0f rounds)\n",
                    summary.paired["moveMs"], summary.paired["removerMs"], summary.paired["ratio"],
                    summary.paired["ratioLow"], summary.paired["ratioHigh"], summary.paired["mainMs"],
                    summary.paired["mainCpuMs"], summary.paired["mainJobs"], summary.paired["rounds"]);
    return 0;
}
