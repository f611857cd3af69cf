// The summary pane's list of what goes, with one kind of 20,000 files.
//
// fileRowsAgainstBare: the kind opened, its 20,000 file rows (path, tick, lock and size, whose name,
// folder and byte texts the row model works out for the rows the view shows) made and handed to the row
// model of the list's view, against a bare copy of their paths. Its ratio is the figure to quote.
// oneTickInTheKind: one file of that kind unticked or ticked again on the main thread: the model's plan
// and summary, then the pane's model reading them and handing the row model what changed. Each round
// must tell the view of exactly one changed file row besides its kind's, and never reset, insert or
// remove. "tickMs" (all of it) and "paneMs" (the pane's part) are the figures to quote.

#include "TessaryKit/look/AccentPair.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/SummaryPane/RemovedRowsModel.h"
#include "Uninstall/quick/SummaryPane/SummaryPaneModel.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "bench/AgainstBare.h"
#include "bench/Reference.h"
#include "platform/system/Threads.h"

#include <QCoreApplication>
#include <QObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace uninstall;

constexpr int fileCount = 20'000;
constexpr double benchNow = 1'790'000'000;

/// The model with a plan of one app and 20,000 caches, its pane's model and the list of what goes
/// shown, as the program holds them.
struct SummaryScene {
    std::filesystem::path state = [] {
        auto folder = std::filesystem::temp_directory_path() / ("SummaryViewBench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder;
    }();
    std::shared_ptr<UninstallModel> model;
    std::unique_ptr<quick::SummaryPaneModel> pane;
    std::vector<ItemPath> paths;

    SummaryScene()
    {
        auto fs = std::make_shared<MemoryFileSystem>(platform::Date{benchNow});
        Places::Parts env;
        env.fs = fs;
        env.roots = Roots::under(ItemPath("/"));
        env.trash = std::make_shared<MemoryTrash>(fs, env.roots.trash());
        env.now = [] { return platform::Date{benchNow}; };
        env.isFixture = true;
        env.selfID = "com.example.uninstall";
        env.helper.status = [] { return HelperAccess::Status::off; };
        model = UninstallModel::make(tessary::ui::AppContext::make("com.example.uninstall.bench",
                                                                   tessary::AccentPair::uninstall(), {},
                                                                   {"uninstall", "--state-dir", state.string()}, true),
                                     std::move(env), std::make_shared<ManualExecutor>());
        AppIdentity app;
        app.name = "Foo";
        app.path = ItemPath("/Applications/Foo.app");
        app.bundleID = "com.example.foo";
        std::vector<Match> items;
        Match bundle;
        bundle.path = app.path;
        bundle.kind = Kind::bundle;
        bundle.reason = Reason::theApp();
        items.push_back(bundle);
        for (int index = 0; index < fileCount; ++index) {
            Match match;
            match.path = ItemPath("/Users/me/Library/Caches/com.example.foo/part " + std::to_string(index / 100) +
                                  "/cache-" + std::to_string(index) + ".db");
            match.kind = Kind::caches;
            match.size = 1000 + index;
            match.reason = Reason::exactID("com.example.foo");
            paths.push_back(match.path);
            items.push_back(std::move(match));
        }
        model->plan.set(Plan(Purpose::uninstall, {app}, std::move(items)));
        model->showRemoved.set(true);
        pane = std::make_unique<quick::SummaryPaneModel>(model);
    }
    ~SummaryScene()
    {
        pane.reset();
        model.reset();
        std::error_code ignored;
        std::filesystem::remove_all(state, ignored);
    }
    int cachesKind() const { return rawValue(RemovalKind::caches); }
};

struct Told {
    long changed = 0, changedRows = 0, resets = 0, inserted = 0, removed = 0;
};

void watch(quick::RemovedRowsModel& rows, Told& told)
{
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        ++told.changed;
        told.changedRows += to.row() - from.row() + 1;
    });
    QObject::connect(&rows, &QAbstractItemModel::modelReset, [&] { ++told.resets; });
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, [&] { ++told.inserted; });
    QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, [&] { ++told.removed; });
}

void fileRowsAgainstBare(benchmark::State& state)
{
    SummaryScene scene;
    Told told;
    watch(*scene.pane->removedRows(), told);
    std::vector<ItemPath> copy;
    bench::againstBare(
        state, "rows",
        [&] {
            scene.pane->toggleKindOpen(scene.cachesKind());
            return scene.pane->removedRows()->count();
        },
        [&] {
            copy = scene.paths;
            benchmark::DoNotOptimize(copy.data());
        },
        [&](int count) {
            bench::expectSame(fileCount + 2, count, "the kinds and every file of the open one");
            std::vector<std::string> shown, planned;
            for (const auto& row : scene.pane->removedRows()->rows())
                if (row.path)
                    shown.push_back(row.path->string());
            for (const ItemPath& path : scene.paths)
                planned.push_back(path.string());
            std::ranges::sort(shown);
            std::ranges::sort(planned);
            bench::expectSame(planned, shown, "a row for every file of the kind");
            bench::expectSame(0L, told.resets, "no reset");
            scene.pane->toggleKindOpen(scene.cachesKind());
            copy.clear();
        });
}

void oneTickInTheKind(benchmark::State& state)
{
    SummaryScene scene;
    scene.pane->toggleKindOpen(scene.cachesKind());
    Told told;
    watch(*scene.pane->removedRows(), told);
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::vector<double> all, panes;
    int round = 0;
    for (auto _ : state) {
        const ItemPath& path = scene.paths[static_cast<std::size_t>(fileCount / 2 + round / 2)];
        const bool tick = round % 2 == 1;
        told = {};
        const auto start = std::chrono::steady_clock::now();
        scene.model->tickMatch(path, tick);
        const auto modelDone = std::chrono::steady_clock::now();
        scene.pane->refresh();
        const auto end = std::chrono::steady_clock::now();
        all.push_back(Milliseconds(end - start).count());
        panes.push_back(Milliseconds(end - modelDone).count());
        state.PauseTiming();
        // The kind's row (its state and size) and the file's row.
        bench::expectSame(2L, told.changedRows, "two rows changed: the kind's and the file's");
        bench::expectSame(0L, told.resets + told.inserted + told.removed, "no reset, insertion or removal");
        bench::expectSame(tick, scene.model->plan()->isTicked(path), "the plan took the tick");
        state.ResumeTiming();
        ++round;
    }
    state.counters["tickMs"] = bench::median(all);
    state.counters["tickMsHigh"] = bench::quantile(all, 0.75);
    state.counters["paneMs"] = bench::median(panes);
}

} // namespace

BENCHMARK(fileRowsAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(oneTickInTheKind)->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
