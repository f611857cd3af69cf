// Loading the app list against the least it must do: the installed-apps scan of the same Mac.
//
// The Mac: the 500 app bundles of bench/AppsLayout.h, read from the real disk as a Mac folder. Each
// round builds the model and loads its list until the list is published and `loading` is false, and
// then runs a bare `InstalledApps::scan` of the same Mac; the list's rows must be the scan's apps, or
// the run stops. The counters are the medians of the rounds, and the summary prints their ratio. The
// user's actions on the loaded list are timed on their own: each call on the main queue and the jobs it
// posts there, with the searches it starts running on background jobs. Their counter `mainCpuMs` is
// the main thread's own processor time per action, which the machine's load and those background
// searches leave alone, unlike the wall time.

#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/AgainstBare.h"
#include "bench/AppsLayout.h"
#include "bench/ModelScene.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"
#include "platform/system/Threads.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

struct LoadSetup {
    fs::path state = fs::temp_directory_path() / ("model-load-bench-" + std::to_string(::getpid()));
    std::shared_ptr<const tessary::ui::AppContext> context =
        tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                      {"bench", "--state-dir", state.string()}, true);
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    Places::Parts env;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();

    LoadSetup()
    {
        env.fs = disk;
        env.roots = bench::apps::roots();
        env.signatures = std::make_shared<SidecarSignatures>(disk);
        env.trash = std::make_shared<FolderTrash>(env.roots.trash());
        bench::model::nothingOpen(env);
    }
    ~LoadSetup() { fs::remove_all(state); }

    /// A model with its list published; its sizing stopped so that it does not load later rounds.
    std::shared_ptr<UninstallModel> loaded()
    {
        auto model = UninstallModel::make(context, env, main);
        bool done = false;
        model->load([&] { done = true; });
        if (!main->runUntil([&] { return done && !model->loading(); }, 60))
            std::abort();
        model->appList().stopSizing();
        return model;
    }

    std::set<ItemPath> scanned() const
    {
        const BundleReader reader{.fs = env.fs, .signatures = env.signatures, .roots = env.roots};
        std::set<ItemPath> paths;
        const auto installed = InstalledApps::scan(env.roots, *disk, reader);
        for (const auto& app : installed.apps())
            paths.insert(app.path);
        return paths;
    }
};

LoadSetup& loadSetup()
{
    static LoadSetup shared;
    return shared;
}

std::set<ItemPath> rowPaths(const UninstallModel& model)
{
    std::set<ItemPath> paths;
    for (const auto& row : model.list().rows())
        paths.insert(row.id());
    return paths;
}

void loadAgainstScan(benchmark::State& state)
{
    auto& s = loadSetup();
    std::set<ItemPath> listed, scanned;
    bench::againstBare(
        state, "load",
        [&] {
            const auto model = s.loaded();
            listed = rowPaths(*model);
        },
        [&] { scanned = s.scanned(); });
    if (listed != scanned || listed.size() != std::size_t(bench::apps::appCount)) {
        std::fprintf(stderr, "the list has %zu rows, the scan %zu apps\n", listed.size(), scanned.size());
        std::abort();
    }
    state.counters["rows"] = double(listed.size());
}

/// Main-queue time of one user action on the loaded list, the jobs it posts there included.
void userAction(benchmark::State& state)
{
    auto& s = loadSetup();
    const auto model = s.loaded();
    const auto rows = model->list().rows();
    std::size_t i = 0;
    double mainMs = 0;
    for (auto _ : state) {
        const double started = bench::model::threadMilliseconds();
        const ItemPath& path = rows[i++ % rows.size()].id();
        switch (state.range(0)) {
        case 0:
            model->selection.set(path);
            break;
        case 1:
            model->toggleTick(path);
            break;
        case 2:
            model->tickAllShown();
            break;
        case 3: {
            AppList next = model->list();
            next.setSearch(i % 2 ? "app1" : "app");
            model->publishList(std::move(next));
            break;
        }
        default:
            model->hide(model->list().visibleRows().front().identity);
        }
        s.main->runPending();
        mainMs += bench::model::threadMilliseconds() - started;
        state.PauseTiming();
        // Each action starts from the same list: nothing ticked, no search, nothing hidden.
        if (state.range(0) == 4 && model->undo())
            model->undo()->undo();
        if (state.range(0) == 1 || state.range(0) == 2)
            model->clearTicks();
        s.main->runPending();
        state.ResumeTiming();
    }
    model->selection.set(std::nullopt);
    state.counters["mainCpuMs"] = mainMs / double(state.iterations());
    const char* labels[] = {"choose an app", "tick one", "tick all shown", "one search keystroke", "hide"};
    state.SetLabel(labels[state.range(0)]);
}

class LoadSummary final : public benchmark::ConsoleReporter {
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

BENCHMARK(loadAgainstScan)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(userAction)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Mac: %d apps\n", bench::apps::appCount);
    LoadSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    // The last round's model may still search or measure in the background: it reads the state folder
    // the set-up removes when the program ends.
    Task::waitForAll(std::chrono::minutes(1));
    if (summary.paired.contains("ratio"))
        std::printf("UninstallModel::make + load %.2f ms against InstalledApps::scan %.2f ms: ratio %.2f (medians "
                    "of %.0f rounds)\n",
                    summary.paired["loadMs"], summary.paired["bareMs"], summary.paired["ratio"],
                    summary.paired["rounds"]);
    return 0;
}
