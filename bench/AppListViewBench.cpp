// The apps list's view side with 2,000 apps.
//
// oneSizeChangedAgainstBare: a new list whose one row has a new size, applied to the row model of the
// list's view, against the least any update must do: one equality of two `std::vector`s of the same
// rows. Each round must tell the view of exactly one changed row and never reset it; its ratio is the
// figure to quote.
// typingOneLetter: one letter typed into the find field, or taken out again, on the main thread: the
// search written and the list pruned and published, then the apps area's model reading the model and
// handing the row model what changed. Its "typingMs" is the figure to quote.
// oneSizeArriving: one app's size arriving, as the sizes' walk publishes it, then the apps area's model
// reading the model again. "refreshMs" is the apps area's part, the figure to quote: it should cost what
// one changed row costs, not what 2,000 rows do. Between two rounds glibc gives the top of this small
// program's heap back to the system, and the refresh takes it again a page at a time: most of
// "refreshMs" here. Run with GLIBC_TUNABLES=glibc.malloc.mmap_threshold=4194304:glibc.malloc.trim_threshold=67108864
// for the refresh alone; the program's own heap, larger and busier, shows no such cost.
// firstRefresh: the apps area's model made over the 2,000 apps the first load published, as the window
// makes it when the list arrives. "firstMs" is the figure to quote.

#include "TessaryKit/look/AccentPair.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppRowsModel.h"
#include "Uninstall/quick/AppsArea/AppsAreaModel.h"
#include "Uninstall/views/AppsArea/AppsArea.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "bench/AgainstBare.h"
#include "bench/Reference.h"
#include "platform/system/Threads.h"

#include <QCoreApplication>
#include <QObject>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace uninstall;

constexpr int appCount = 2'000;
constexpr double benchNow = 1'790'000'000;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr std::array nameWords{"Note", "Pixel", "Tune",   "Mail",  "Clip", "Sky",  "Draft", "Photo",
                               "Term", "Quill", "Ledger", "Forge", "Box",  "Wise", "Line",  "Board"};

std::vector<AppRow> benchRows()
{
    std::vector<AppRow> rows;
    rows.reserve(appCount);
    for (int index = 0; index < appCount; ++index) {
        AppIdentity app;
        app.name = std::string(nameWords[index % nameWords.size()]) + nameWords[(index / 16) % nameWords.size()] + " " +
                   std::to_string(index);
        app.path = ItemPath("/Applications/" + app.name + ".app");
        app.bundleID = "com.example.app" + std::to_string(index);
        app.version = "1." + std::to_string(index % 10);
        app.architectures = {"arm64", "x86_64"};
        app.signature.teamID = "TEAM" + std::to_string(index % 40);
        rows.emplace_back(std::move(app), 1'000'000 + index);
    }
    return rows;
}

/// The rows as the apps area hands them over: views of the list's own rows.
std::vector<quick::AppRowsModel::Shown> benchEntries(const std::vector<AppRow>& rows)
{
    std::vector<quick::AppRowsModel::Shown> entries;
    entries.reserve(rows.size());
    for (const AppRow& row : rows)
        entries.push_back({.row = &row, .state = {.now = platform::Date{benchNow}}, .icon = std::nullopt});
    return entries;
}

void oneSizeChangedAgainstBare(benchmark::State& state)
{
    const std::vector<AppRow> rows = benchRows();
    quick::AppRowsModel model;
    model.apply(benchEntries(rows));
    long changed = 0, resets = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++resets; });

    // Each round's new rows are made before it: the view gets them made, as the list hands them over,
    // and reads them where they lie.
    std::vector<AppRow> shown = rows, next = rows;
    std::vector<quick::AppRowsModel::Shown> entries;
    std::int64_t round = 0;
    const auto prepare = [&] {
        next = shown;
        // Near the end, so that the bare equality compares nearly every row.
        next[static_cast<std::size_t>(appCount - 1 - round % 7)].size = 5'000'000 + round;
        entries = benchEntries(next);
        ++round;
    };
    prepare();
    bool equal = true;
    bench::againstBare(
        state, "apply",
        [&] {
            const long before = changed;
            model.apply(entries);
            return changed - before;
        },
        [&] {
            equal = shown == next;
            benchmark::DoNotOptimize(equal);
        },
        [&](long told) {
            bench::expectSame(1L, told, "one changed row is one row change");
            bench::expectSame(0L, resets, "no reset, insertion or removal");
            bench::expectSame(false, equal, "the bare side compared rows that differ");
            const AppRow& changedRow = next[static_cast<std::size_t>(appCount - 1 - (round - 1) % 7)];
            const int at = model.indexOf(QString::fromStdString(changedRow.id().string()));
            bench::expectSame(changedRow.size, model.entry(at).row.size, "the row model holds the new size");
            shown = next;
            prepare();
        });
}

/// The model and the apps area's model over 2,000 apps, as the program holds them.
struct TypingScene {
    std::filesystem::path state = [] {
        auto folder = std::filesystem::temp_directory_path() / ("AppListViewBench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder;
    }();
    std::shared_ptr<UninstallModel> model;
    std::unique_ptr<quick::AppsAreaModel> area;

    TypingScene()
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
        AppList list(benchRows(), platform::Date{benchNow});
        list.prune();
        model->publishList(std::move(list));
        model->loading.set(false);
        area = std::make_unique<quick::AppsAreaModel>(model);
    }
    ~TypingScene()
    {
        area.reset();
        model.reset();
        std::error_code ignored;
        std::filesystem::remove_all(state, ignored);
    }
};

void typingOneLetter(benchmark::State& state)
{
    TypingScene scene;
    std::vector<double> times;
    // "7" narrows 2,000 apps to those whose name holds a 7; taking it out shows them all again.
    const std::string texts[] = {"7", ""};
    std::size_t expected[2] = {0, appCount};
    for (const AppRow& row : benchRows())
        if (row.identity.name.find('7') != std::string::npos)
            ++expected[0];
    int round = 0;
    std::vector<double> writes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        views::writeSearch(*scene.model, texts[round % 2]);
        const auto written = std::chrono::steady_clock::now();
        scene.area->refresh();
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
        writes.push_back(Milliseconds(written - start).count());
        state.PauseTiming();
        bench::expectSame(static_cast<int>(expected[round % 2]), scene.area->rows()->rowCount(),
                          "the row model shows the apps the search finds");
        state.ResumeTiming();
        ++round;
    }
    state.counters["typingMs"] = bench::median(times);
    state.counters["typingMsHigh"] = bench::quantile(times, 0.75);
    // Of which the write of the search, the list pruned and published.
    state.counters["writeMs"] = bench::median(writes);
}

void oneSizeArriving(benchmark::State& state)
{
    TypingScene scene;
    long changed = 0;
    QObject::connect(scene.area->rows(), &QAbstractItemModel::dataChanged, [&] { ++changed; });
    std::vector<double> refreshes, publications;
    std::int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppList next = scene.model->list();
        const ItemPath path = next.rows()[static_cast<std::size_t>(round % appCount)].id();
        next.setMeasures({{.path = path, .size = 7'000'000 + round, .lastSeen = std::nullopt}});
        const long before = changed;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene.model->publishList(std::move(next));
        const auto published = std::chrono::steady_clock::now();
        scene.area->refresh();
        refreshes.push_back(Milliseconds(std::chrono::steady_clock::now() - published).count());
        publications.push_back(Milliseconds(published - start).count());
        state.PauseTiming();
        bench::expectSame(1L, changed - before, "one size arriving changes one row");
        const int at = scene.area->rows()->indexOf(QString::fromStdString(path.string()));
        bench::expectSame(std::optional<std::int64_t>(7'000'000 + round), scene.area->rows()->entry(at).row.size,
                          "the row model holds the new size");
        state.ResumeTiming();
        ++round;
    }
    state.counters["refreshMs"] = bench::median(refreshes);
    state.counters["publishMs"] = bench::median(publications);
}

void firstRefresh(benchmark::State& state)
{
    TypingScene scene;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        scene.area.reset();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene.area = std::make_unique<quick::AppsAreaModel>(scene.model);
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        bench::expectSame(appCount, scene.area->rows()->rowCount(), "the row model shows every app");
        state.ResumeTiming();
    }
    state.counters["firstMs"] = bench::median(times);
}

} // namespace

BENCHMARK(oneSizeChangedAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(typingOneLetter)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(oneSizeArriving)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(firstRefresh)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
