// The updates area's list while a run goes on, with 500 updates found.
//
// oneStepAgainstBare: the last app's step moves from "Downloading 41%" to "Downloading 42%" (and back
// on the next round), and the row model of the list takes the new steps, against a bare equality of the
// steps before and after, which walks the whole map to answer. Each round must tell the view of exactly
// one changed row and never reset it. Its ratio is the figure to quote.
// oneStepOnTheMainThread: the same step through the area's whole model as the program runs it: the
// pane's state, the rows and the card, read once after the model published. "stepMs" is the figure to
// quote.

#include "TessaryKit/look/AccentPair.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/UpdatesView/UpdatesViewModel.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "bench/AgainstBare.h"
#include "bench/Reference.h"
#include "platform/system/Threads.h"

#include <QCoreApplication>
#include <QObject>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace uninstall;

constexpr int findingCount = 500;
constexpr double benchNow = 1'790'000'000;

/// The model with a report of 500 feed updates, every app waiting in a run but the last, which
/// downloads; and the two sets of steps a round moves between.
struct UpdatesScene {
    std::filesystem::path state = [] {
        auto folder = std::filesystem::temp_directory_path() / ("UpdatesViewBench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder;
    }();
    std::shared_ptr<UninstallModel> model;
    std::map<ItemPath, UpdateStep> at41, at42;
    ItemPath last;

    UpdatesScene()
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
        model->setUpdateChecks(true);
        UpdateReport report;
        for (int index = 0; index < findingCount; ++index) {
            char name[16];
            std::snprintf(name, sizeof name, "App %03d", index);
            AppIdentity app;
            app.name = name;
            app.path = ItemPath(std::string("/Applications/") + name + ".app");
            app.bundleID = "com.example.app" + std::to_string(index);
            report.found.push_back(UpdateFinding::make(app, UpdateFinding::Source::feed, "2.0",
                                                       {.date = platform::Date{benchNow - index * 86'400.0},
                                                        .size = 1'000'000 + index,
                                                        .route = UpdateRoute::Install{},
                                                        .from = "1.0"}));
            at41.emplace(app.path, UpdateSteps::Waiting{});
            last = app.path;
        }
        model->publishReport(std::move(report));
        at41.insert_or_assign(last, UpdateSteps::Downloading{41});
        at42 = at41;
        at42.insert_or_assign(last, UpdateSteps::Downloading{42});
        model->updatingNow.set(true);
        model->updateSteps.set(at41);
    }
    ~UpdatesScene()
    {
        model.reset();
        std::error_code ignored;
        std::filesystem::remove_all(state, ignored);
    }
    /// The steps of this round, published by the model as a run does.
    const std::map<ItemPath, UpdateStep>& publish(int round)
    {
        const auto& steps = round % 2 == 0 ? at42 : at41;
        model->updateSteps.set(steps);
        return steps;
    }
};

struct Told {
    long changedRows = 0, resets = 0;
};

void watch(QAbstractItemModel& rows, Told& told)
{
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        told.changedRows += to.row() - from.row() + 1;
    });
    QObject::connect(&rows, &QAbstractItemModel::modelReset, [&] { ++told.resets; });
}

void oneStepAgainstBare(benchmark::State& state)
{
    UpdatesScene scene;
    quick::UpdateRowsModel rows;
    const std::unordered_set<ItemPath> copied;
    rows.apply(*scene.model, {}, copied);
    Told told;
    watch(rows, told);
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::vector<double> mine, plain, ratios;
    int round = 0;
    const std::map<ItemPath, UpdateStep>* after = &scene.at41;
    for (auto _ : state) {
        // Each round runs both right after the model published, so that both meet the same load.
        told = {};
        const std::map<ItemPath, UpdateStep>* before = after;
        after = &scene.publish(round++);
        const auto start = std::chrono::steady_clock::now();
        rows.apply(*scene.model, {.findings = false, .steps = true, .rows = false}, copied);
        const auto between = std::chrono::steady_clock::now();
        const bool differ = !(*before == *after);
        benchmark::DoNotOptimize(differ);
        const auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto shown = rows.index(findingCount - 1).data(quick::UpdateRowsModel::trailingText).toString();
        bench::expectSame(std::string(round % 2 == 1 ? "Downloading 42%" : "Downloading 41%"), shown.toStdString(),
                          "the last row shows its new step");
        bench::expectSame(true, differ, "the bare equality saw the change");
        bench::expectSame(1L, told.changedRows, "one row changed");
        bench::expectSame(0L, told.resets, "no reset");
        state.ResumeTiming();
        mine.push_back(Milliseconds(between - start).count());
        plain.push_back(Milliseconds(end - between).count());
        ratios.push_back(mine.back() / plain.back());
    }
    state.counters["applyMs"] = bench::median(mine);
    state.counters["bareMs"] = bench::median(plain);
    bench::setRatios(state, ratios);
}

void oneStepOnTheMainThread(benchmark::State& state)
{
    UpdatesScene scene;
    quick::UpdatesViewModel area(scene.model);
    Told told;
    watch(*area.rows(), told);
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::vector<double> steps;
    int round = 0;
    for (auto _ : state) {
        told = {};
        scene.publish(round++);
        const auto start = std::chrono::steady_clock::now();
        area.refresh();
        const auto end = std::chrono::steady_clock::now();
        steps.push_back(Milliseconds(end - start).count());
        state.PauseTiming();
        // The queued refresh the model's notice asked for finds nothing more to do.
        QCoreApplication::processEvents();
        bench::expectSame(1L, told.changedRows, "one row changed");
        bench::expectSame(0L, told.resets, "no reset");
        state.ResumeTiming();
    }
    state.counters["stepMs"] = bench::median(steps);
    state.counters["stepMsHigh"] = bench::quantile(steps, 0.75);
}

} // namespace

BENCHMARK(oneStepAgainstBare)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(oneStepOnTheMainThread)->Unit(benchmark::kMicrosecond)->Iterations(400);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
