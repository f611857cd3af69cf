// The model's leftovers search against the report and find it runs, on the real disk.
//
// The Mac: bench/LeftoversMac.h (200 apps, 2,000 leftovers of 200 removed apps among 18,000 entries
// that are owned). A model is loaded over it once. Each round, in turn:
// - `UninstallModel::searchLeftovers`, timed from the call until the main queue has run the step that
//   publishes `leftovers`, `sure`, `sureRule` and `leftoverPlan`;
// - a bare `Leftovers::report` and `SureLeftovers::find` of the same Mac with the same inputs, on the
//   benchmark's thread.
// The main queue's step that publishes is timed on its own: "publishMs", the median of the rounds,
// "publishMaxMs", the slowest, and "publishCpuMs", the main thread's processor time in it, which the
// machine's load leaves alone. The benchmark's thread runs at the utility priority of the model's
// search, so that both sides meet the machine's load alike. Every round, untimed, holds the published
// fields to the bare answer: the same leftovers in the same order, the same unread folders, the same
// sure ones, and the plan with exactly the sure ones ticked.

#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/leftovers/Leftovers.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/AgainstBare.h"
#include "bench/LeftoversMac.h"
#include "bench/ModelScene.h"
#include "bench/Reference.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Threads.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

using bench::model::Clock;
using LeftoverQueue = bench::model::TimedQueue;

/// What the model published, or the bare side found.
struct LeftoverFields {
    std::vector<Match> leftovers;
    std::vector<ItemPath> unread;
    std::vector<Match> sure;
    std::vector<ItemPath> ticked;
    friend bool operator==(const LeftoverFields&, const LeftoverFields&) = default;
};

struct LeftoverSetup {
    fs::path state = fs::temp_directory_path() / ("model-leftovers-bench-" + std::to_string(::getpid()));
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    std::shared_ptr<LeftoverQueue> main = std::make_shared<LeftoverQueue>();
    Places::Parts env;
    std::shared_ptr<UninstallModel> model;

    LeftoverSetup()
    {
        env.fs = disk;
        env.roots = bench::leftovers::roots();
        env.signatures = std::make_shared<SidecarSignatures>(disk);
        env.trash = std::make_shared<FolderTrash>(env.roots.trash());
        bench::model::nothingOpen(env);
        env.now = [] { return platform::Date::now(); };
        const auto context =
            tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                          {"bench", "--state-dir", state.string()}, true);
        model = UninstallModel::make(context, env, main);
        bool done = false;
        model->load([&] { done = true; });
        if (!main->runUntil([&] { return done && !model->loading() && model->leftovers(); }))
            std::abort();
        model->appList().stopSizing();
    }
    ~LeftoverSetup() { fs::remove_all(state); }

    /// The bare report and find, with the inputs the model's search takes.
    LeftoverFields bare() const
    {
        const Leftovers search{.fs = disk,
                               .roots = env.roots,
                               .installed = model->installed(),
                               .now = env.now(),
                               .knownToSystem = [](const std::string&) { return false; }};
        auto report = search.report(2.0, [] { return false; });
        const SureLeftovers rule(disk, env.roots, search.installed, env.now(),
                                 SureLeftovers::removedFromJournal(model->journal().runs), model->appList().receipts(),
                                 env.signatures.get(), platform::process::userID());
        auto sure = rule.find(report.matches).first;
        std::vector<ItemPath> ticked;
        for (const auto& match : sure)
            ticked.push_back(match.path);
        return {std::move(report.matches), std::move(report.unread), std::move(sure), std::move(ticked)};
    }

    LeftoverFields published() const
    {
        LeftoverFields fields{*model->leftovers(), model->unreadFolders(), model->sure(), {}};
        for (const auto& match : fields.leftovers)
            if (model->leftoverPlan() && model->leftoverPlan()->isTicked(match.path))
                fields.ticked.push_back(match.path);
        return fields;
    }
};

LeftoverSetup& leftoverSetup()
{
    static LeftoverSetup shared;
    return shared;
}

void searchAgainstBare(benchmark::State& state)
{
    platform::thread::useUtilityPriority();
    auto& s = leftoverSetup();
    const LeftoverFields reference = s.bare();
    if (reference.leftovers.empty() || reference.sure.empty()) {
        state.SkipWithError("the Mac has no leftovers");
        return;
    }
    std::vector<double> publishes, publishCpu;
    LeftoverFields bare;
    bench::againstBare(
        state, "search",
        [&] {
            s.model->searchLeftovers();
            if (!s.main->runUntil([&] { return s.model->leftovers().has_value(); }))
                std::abort();
            publishes.push_back(s.main->lastJobMs);
            publishCpu.push_back(s.main->lastJobCpuMs);
            return s.published();
        },
        [&] { bare = s.bare(); },
        [&](const LeftoverFields& answer) {
            bench::expectSame(reference, answer, "the model's leftovers");
            bench::expectSame(reference, bare, "the bare report and find");
        });
    state.counters["publishMs"] = bench::median(publishes);
    state.counters["publishMaxMs"] = *std::max_element(publishes.begin(), publishes.end());
    state.counters["publishCpuMs"] = bench::median(publishCpu);
    state.counters["leftovers"] = double(reference.leftovers.size());
    state.counters["sure"] = double(reference.sure.size());
}

class LeftoverSummary final : public benchmark::ConsoleReporter {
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

BENCHMARK(searchAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(25);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    LeftoverSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    if (summary.paired.contains("ratio"))
        std::printf(
            "searchLeftovers to its publish %.2f ms against report and find %.2f ms: ratio %.2f (quartiles "
            "%.2f to %.2f)\npublishing step: median %.2f ms, slowest %.2f ms, processor time %.2f ms (%.0f rounds)\n",
            summary.paired["searchMs"], summary.paired["bareMs"], summary.paired["ratio"], summary.paired["ratioLow"],
            summary.paired["ratioHigh"], summary.paired["publishMs"], summary.paired["publishMaxMs"],
            summary.paired["publishCpuMs"], summary.paired["rounds"]);
    return 0;
}
