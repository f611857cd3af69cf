// The menu commands' enabled rules and the settings' hidden apps, over a large model.
//
// enabledRulesPerPublication: what the menus read of the model after each of its publications (the
// facts every item's enabled state and mark derive from), over 2,000 listed apps, one of them chosen
// with its plan shown, and a journal whose newest run holds 10,000 entries; 10,000 publications, each
// a write of a published field followed by the read. At most 50 µs per publication.
// hiddenSection: the hidden apps' rows for 1,000 hidden identifiers over 2,000 installed apps, half of
// them hidden; at most 5 ms.

#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/Commands/UninstallCommands.h"
#include "Uninstall/views/Settings/HiddenApps.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "platform/system/Threads.h"
#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace uninstall;

constexpr int commandsAppCount = 2'000;
constexpr int commandsEntryCount = 10'000;
constexpr double commandsNow = 1'790'000'000;

AppIdentity commandsBenchApp(int number)
{
    AppIdentity app;
    app.path = ItemPath("/Applications/App " + std::to_string(number) + ".app");
    app.bundleID = "com.example.app" + std::to_string(number);
    app.name = "App " + std::to_string(number);
    if (number % 3 == 0)
        app.displayName = "App " + std::to_string(number) + " Pro";
    app.architectures = {"arm64"};
    return app;
}

std::vector<AppIdentity> commandsBenchApps()
{
    std::vector<AppIdentity> apps;
    for (int number = 0; number < commandsAppCount; ++number)
        apps.push_back(commandsBenchApp(number));
    return apps;
}

void enabledRulesPerPublication(benchmark::State& state)
{
    testsupport::TempFolder folder;
    auto context = tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                                 {"bench", "--state-dir", folder.string()}, true);
    auto fs = std::make_shared<MemoryFileSystem>(platform::Date{commandsNow});
    Places::Parts env;
    env.fs = fs;
    env.roots = Roots::under(ItemPath("/"));
    env.trash = std::make_shared<MemoryTrash>(fs, env.roots.trash());
    env.now = [] { return platform::Date{commandsNow}; };
    env.isFixture = true;
    env.selfID = "com.example.uninstall";
    env.openApps = [] { return std::unordered_set<ItemPath>{}; };
    auto main = std::make_shared<ManualExecutor>();
    const auto model = UninstallModel::make(context, std::move(env), main);
    std::vector<AppRow> rows;
    for (AppIdentity& app : commandsBenchApps())
        rows.emplace_back(std::move(app));
    AppList list(std::move(rows), platform::Date{commandsNow});
    list.prune();
    model->publishList(std::move(list));
    model->loading.set(false);
    JournalRun run;
    run.date = platform::Date{commandsNow};
    run.appNames = {"Gone"};
    for (int entry = 0; entry < commandsEntryCount; ++entry)
        run.entries.push_back(
            {.original = ItemPath("/Users/u/Library/Caches/gone/file" + std::to_string(entry)), .size = 4096});
    Journal journal;
    journal.add(std::move(run));
    model->journal.set(std::move(journal));
    model->selection.set(ItemPath("/Applications/App 7.app"));
    main->runPending();

    const views::CommandFacts reference = views::CommandFacts::of(*model);
    if (!reference.canPutBack || reference.area != Area::apps)
        state.SkipWithError("the journal's run is not offered to put back");
    bool showApple = false;
    for (auto _ : state) {
        // A write of a field the menus do not read, as most publications are.
        model->showRemoved.set(showApple = !showApple);
        const auto facts = views::CommandFacts::of(*model);
        if (facts != reference)
            state.SkipWithError("the facts changed");
        benchmark::DoNotOptimize(facts);
    }
}

void hiddenSection(benchmark::State& state)
{
    const InstalledApps installed(commandsBenchApps());
    std::set<std::string> hidden;
    for (int number = 0; number < 1'000; ++number)
        hidden.insert(number % 2 == 0 ? "com.example.app" + std::to_string(number * 2)
                                      : "com.example.gone" + std::to_string(number));
    for (auto _ : state) {
        const auto rows = views::hiddenRows(hidden, installed);
        if (rows.size() != 1'000 || rows.front().title != "App 0 Pro")
            state.SkipWithError("the rows differ");
        benchmark::DoNotOptimize(rows);
    }
}

} // namespace

BENCHMARK(enabledRulesPerPublication)->Unit(benchmark::kMicrosecond)->Iterations(10'000);
BENCHMARK(hiddenSection)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The model lives on the thread that runs the benchmarks.
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
