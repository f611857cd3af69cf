// How often the main window's adapters read the model again, on a fixture Mac of 40 apps in memory
// with one app chosen whose summary lists a few hundred files.
//
// refreshesPerTick: one file of the chosen app's summary unticked or ticked again on the main thread,
// then the event loop turned until it rests. "refreshes" counts the refreshes of the ten adapters under
// the main window for one tick, by the `changed` that each of them sends from every refresh (the menus,
// which send nothing while their facts stand, are not counted): a tick writes the plan and the summary,
// which of these only the summary pane and the flow bar draw. "tickMs" is the time of the whole turn.
// refreshesPerLoad: the app list loaded again, and the loop turned until the load and everything it
// starts (icons, sizes, leftovers) have published. "refreshes" counts the adapters' refreshes per load.

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/quick/MainView/MainWindowModel.h"
#include "Uninstall/quick/tests/FixtureModel.h"
#include "bench/AgainstBare.h"
#include "bench/Reference.h"
#include "platform/system/Threads.h"
#include "testsupport/mac/FixtureMac.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QObject>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace uninstall;

constexpr int appCount = 40;
constexpr int cacheCount = 300;

/// The Mac of the scene: Foo, at `foo`, with its caches, and the other apps.
testsupport::FixtureMac benchMac(ItemPath& foo)
{
    testsupport::FixtureMac mac;
    foo = mac.app("Foo", "com.example.foo").path();
    for (int index = 0; index < appCount - 1; ++index)
        mac.app("App " + std::to_string(index), "com.example.app" + std::to_string(index));
    for (int index = 0; index < cacheCount; ++index)
        mac.file(mac.userLibrary("Caches/com.example.foo/cache-" + std::to_string(index) + ".db"));
    return mac;
}

/// The main window's adapters over a model of a fixture Mac, with Foo chosen and its summary shown.
struct WindowScene {
    ItemPath foo;
    quicktests::FixtureModel fixture{benchMac(foo),
                                     std::make_shared<quick::QtMainExecutor>(QCoreApplication::instance()),
                                     "com.example.uninstall.bench"};
    std::shared_ptr<UninstallModel>& model = fixture.model;
    std::unique_ptr<quick::MainWindowModel> window;
    long refreshes = 0;

    WindowScene()
    {
        window = std::make_unique<quick::MainWindowModel>(model, QStringLiteral("Uninstall"));
        count(window.get());
        count(window->apps());
        count(window->suggestions());
        count(window->summary());
        count(window->flowBar());
        count(window->resultScreen());
        count(window->log());
        count(window->leftovers());
        count(window->extensions());
        count(window->updates());
        load();
        model->selectApp(foo);
        settle([&] { return model->summary().has_value() && !model->finding(); });
    }
    ~WindowScene()
    {
        window.reset();
        model.reset();
    }

    /// Turns the loop until `done` holds and nothing more is posted; false past ten seconds.
    template <typename Done>
    bool settle(Done done)
    {
        const QDeadlineTimer deadline(10'000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // What the last step posted: the folded refreshes.
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
        return done();
    }
    bool load()
    {
        bool loaded = false;
        model->load([&] { loaded = true; });
        return settle([&] { return loaded && model->leftovers().has_value() && model->sizingDone(); });
    }

    template <typename Adapter>
    void count(Adapter* adapter)
    {
        QObject::connect(adapter, &Adapter::changed, [this] { ++refreshes; });
    }
};

} // namespace

namespace {

void refreshesPerTick(benchmark::State& state)
{
    WindowScene scene;
    const auto& items = scene.model->plan()->items();
    std::vector<ItemPath> files;
    for (const Match& match : items)
        if (match.path != scene.foo && match.isLikelyOrBetter())
            files.push_back(match.path);
    if (files.empty()) {
        state.SkipWithError("the summary lists no file to tick");
        return;
    }
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::vector<double> times, counts;
    int round = 0;
    for (auto _ : state) {
        const ItemPath path = files[static_cast<std::size_t>(round / 2) % files.size()];
        const bool tick = round % 2 == 1;
        scene.refreshes = 0;
        const auto start = std::chrono::steady_clock::now();
        scene.model->tickMatch(path, tick);
        scene.settle([] { return true; });
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
        counts.push_back(static_cast<double>(scene.refreshes));
        state.PauseTiming();
        bench::expectSame(tick, scene.model->plan()->isTicked(path), "the plan took the tick");
        state.ResumeTiming();
        ++round;
    }
    state.counters["refreshes"] = bench::median(counts);
    state.counters["tickMs"] = bench::median(times);
}

void refreshesPerLoad(benchmark::State& state)
{
    WindowScene scene;
    std::vector<double> counts;
    for (auto _ : state) {
        scene.refreshes = 0;
        const bool loaded = scene.load();
        counts.push_back(static_cast<double>(scene.refreshes));
        state.PauseTiming();
        bench::expectSame(true, loaded, "the load published");
        state.ResumeTiming();
    }
    state.counters["refreshes"] = bench::median(counts);
}

} // namespace

BENCHMARK(refreshesPerTick)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(refreshesPerLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
