// Building the model against the least it must do: reading its journal.
//
// The journal: 50 runs of 200 entries each in journal.json, in a state folder below the temporary
// folder. Each round builds the model (the journal read and any move logs beside it looked for, the
// hidden apps read and written back, the update switch read, the observers registered) and then reads
// the same file with a bare `JournalFile::load`; the counters are the medians of the rounds, and the
// summary prints their ratio. The model's navigation is timed on its own, per call.

#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "bench/AgainstBare.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"
#include "platform/system/Threads.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

// Together 50 × 200 = 10,000 entries. The count is also the step between runs' file numbers below,
// so those stay distinct if either constant changes.
constexpr int runCount = 50;
constexpr int entryCount = 200;

// Shared by both benchmarks. The constructor works in a fixed order: the folder first, then the
// context whose state folder lies in it, then the stored ids and the journal, which have to be on
// disk before a model is made.
struct Setup {
    fs::path base;
    std::shared_ptr<const tessary::ui::AppContext> context;
    Places::Parts env;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();

    Setup()
    {
        base = fs::temp_directory_path() / ("model-start-bench-" + std::to_string(::getpid()));
        fs::create_directories(base / "mac");
        context = tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                                {"bench", "--state-dir", (base / "state").string()}, true);
        context->defaults->setStrings("ignored.ids", {"com.example.b", "com.example.a"});
        Journal journal;
        for (int r = 0; r < runCount; ++r) {
            JournalRun run;
            // Each run is dated one second after the one before, so the last is at 1,700,000,049,
            // still earlier than the fixed `now` set below.
            run.date = platform::Date{1'700'000'000.0 + r};
            run.appNames = {"App " + std::to_string(r)};
            run.appIDs = {"com.example.app" + std::to_string(r)};
            for (int e = 0; e < entryCount; ++e) {
                JournalEntry entry;
                const std::string name = "item-" + std::to_string(r) + "-" + std::to_string(e);
                // Only the journal names these paths; no file is created at them.
                entry.original = ItemPath("/Users/me/Library/Caches/com.example.app").appending(name);
                entry.trashed = ItemPath("/Users/me/.Trash").appending(name);
                entry.size = 4096;
                // Numbers run on across runs and start at 1: run 0 has 1 to 200, run 1 starts at
                // 201, and the last entry gets 49 × 200 + 199 + 1 = 10,000.
                entry.fileID = std::uint64_t(r) * entryCount + e + 1;
                entry.mode = 0644;
                run.entries.push_back(entry);
            }
            journal.add(run);
        }
        // Same folder and name as the bare load uses, so both sides read one file. Without it
        // there would be nothing to compare, hence the abort.
        if (!JournalFile(context->folders.app, "bench").save(journal))
            std::abort();
        env.fs = std::make_shared<DiskFileSystem>();
        env.roots = Roots::under(ItemPath((base / "mac").string()));
        env.trash = std::make_shared<FolderTrash>(env.roots.trash());
        env.now = [] { return platform::Date{1'790'000'000}; };
        env.isFixture = true;
        env.selfID = "com.example.uninstall.bench";
        env.openApps = [] { return std::unordered_set<ItemPath>{}; };
    }
    ~Setup() { fs::remove_all(base); }
};

Setup& setup()
{
    // Built on the first call, which both benchmarks make before their timed work, and destroyed
    // after `main` returns, taking the folder with it.
    static Setup shared;
    return shared;
}

void makeAgainstLoad(benchmark::State& state)
{
    auto& s = setup();
    bench::againstBare(
        state, "make",
        [&] {
            auto model = UninstallModel::make(s.context, s.env, s.main);
            // A model that had not read the whole journal would make the ratio meaningless, so the
            // run stops.
            if (model->journal().runs.size() != runCount)
                std::abort();
            benchmark::DoNotOptimize(model);
        },
        [&] {
            // The file object is made anew each round, so its construction counts towards the bare
            // time.
            JournalFile file(s.context->folders.app, "bench");
            auto journal = file.load();
            benchmark::DoNotOptimize(journal);
        });
}

void navigation(benchmark::State& state)
{
    auto& s = setup();
    const auto model = UninstallModel::make(s.context, s.env, s.main);
    // No two neighbours are equal, also where the cycle wraps from leftovers to log, so successive
    // calls ask for a different area.
    const Area areas[] = {Area::log, Area::updates, Area::log, Area::extensions, Area::leftovers};
    std::size_t i = 0;
    // One model serves every iteration. Jobs posted to `main` are not run here, so the time is
    // that of the calls alone.
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            model->setArea(areas[i++ % std::size(areas)]);
            break;
        case 1:
            // Both calls fall in one iteration, so the figure is for the pair.
            model->setArea(Area::log);
            model->goBack();
            break;
        default:
            benchmark::DoNotOptimize(model->areaState(areas[i++ % std::size(areas)]));
        }
    }
    state.SetLabel(state.range(0) == 0 ? "setArea" : state.range(0) == 1 ? "setArea(log) + goBack" : "areaState");
}

class Summary final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> paired;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.counters.contains("ratio")) {
                for (const auto& [name, counter] : run.counters)
                    paired[name] = counter.value;
                paired["rounds"] = double(run.iterations);
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(makeAgainstLoad)->Unit(benchmark::kMillisecond)->Iterations(30);
// No fixed iteration count here: the library picks one long enough to time such short calls.
BENCHMARK(navigation)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    // `Initialize` has taken out the flags it knows, so whatever is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Journal: %d runs of %d entries\n", runCount, entryCount);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    // When a filter leaves out the paired benchmark the map stays empty, and indexing it would
    // print zeros.
    if (summary.paired.contains("ratio"))
        std::printf("UninstallModel::make %.2f ms against JournalFile::load %.2f ms: ratio %.2f (medians of %.0f "
                    "rounds)\n",
                    summary.paired["makeMs"], summary.paired["bareMs"], summary.paired["ratio"],
                    summary.paired["rounds"]);
    return 0;
}
