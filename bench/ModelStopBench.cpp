// Stop pressed on a big removal before anything moved: the time from `UninstallModel::stopMove` until
// the model publishes the result screen, and how long the main queue's longest job took meanwhile (the
// time the window could draw no frame).
//
// The Mac: 1,000, 10,000, 25,000 or 100,000 files in 100 folders below the user's Caches, in a Mac folder
// below the temporary folder, as one plan of items. Each round makes a model over a fresh journal and
// starts the removal of the plan as the Uninstall action does (`MoveArea::startMove`): the preview looks
// at every item on its job, then the move. `stopAtOnce` calls `stopMove` right after the start, while the
// preview's job begins; `stopInPreview` once the preview has asked the Trash about half of the items.
// Each runs the main queue until `result` is set: the preview's end, the remover's run of stopped
// items, its move log, and the finish on the main queue (the retry list, the result; the journal's save
// runs on its own queue meanwhile). What the user waits for, the result drawn, is ProgramMoveBench's.
// Untimed, each round holds the run to naming every item, none of them moved; `stopInPreview` also gives
// the preview's cost per item up to half of them (`previewUsPerItem`).

#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "bench/AgainstBare.h"
#include "bench/ModelScene.h"
#include "platform/system/Threads.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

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

/// The Trash of the Mac, telling when the preview has asked about `half` items.
class HalfwayTrash final : public Trash {
public:
    HalfwayTrash(TrashRef inner, std::int64_t half) : inner_(std::move(inner)), half_(half) {}
    bool canTrash(const ItemPath& path) const override
    {
        if (asked_.fetch_add(1) + 1 == half_) {
            const std::lock_guard held(lock_);
            halfway_ = true;
            reached_.notify_all();
        }
        return inner_->canTrash(path);
    }
    bool canTrashFound(const ItemPath& path, const Node& found) const override
    {
        return inner_->canTrashFound(path, found);
    }
    platform::Result<ItemPath> move(const ItemPath& path) override { return inner_->move(path); }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        return inner_->putBack(trashed, original);
    }
    std::optional<ItemPath> folderFor(const ItemPath& path) const override { return inner_->folderFor(path); }
    /// Until half of the items were asked about, a minute at most.
    bool awaitHalfway() const
    {
        std::unique_lock held(lock_);
        return reached_.wait_for(held, std::chrono::minutes(1), [&] { return halfway_; });
    }

private:
    TrashRef inner_;
    std::int64_t half_;
    mutable std::atomic<std::int64_t> asked_{0};
    mutable std::mutex lock_;
    mutable std::condition_variable reached_;
    mutable bool halfway_ = false;
};

void stopBeforeTheMove(benchmark::State& state, bool halfway)
{
    const int files = int(state.range(0));
    auto& s = setup(files);
    std::vector<double> stops, longest, looks;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = s.base / ("State " + std::to_string(round++));
        const auto context =
            tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                          {"bench", "--state-dir", folder.string()}, true);
        const auto main = std::make_shared<bench::model::TimedQueue>();
        Places::Parts env = s.env;
        const auto trash = std::make_shared<HalfwayTrash>(env.trash, files / 2);
        env.trash = trash;
        const auto model = UninstallModel::make(context, env, main);
        Plan plan(Purpose::items, {}, s.items);
        plan.tickAll(true);
        const auto started = Clock::now();
        model->moves().startMove(std::move(plan), Area::apps, false);
        if (halfway) {
            if (!trash->awaitHalfway()) {
                state.SkipWithError("the preview never reached half of the items");
                return;
            }
            looks.push_back(millisecondsBetween(started, Clock::now()) * 1000.0 / double(files / 2));
        }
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
        if (!run.entries.empty() || run.skipped.size() != s.items.size() ||
            run.skipped.back().why != Skip::Why::stopped) {
            state.SkipWithError("the run does not name every item stopped, or something moved");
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
    // The preview's cost per item up to the Stop, its start included.
    if (halfway)
        state.counters["previewUsPerItem"] = bench::median(looks);
}

void stopAtOnce(benchmark::State& state) { stopBeforeTheMove(state, false); }
void stopInPreview(benchmark::State& state) { stopBeforeTheMove(state, true); }

} // namespace

BENCHMARK(stopAtOnce)->Arg(1'000)->Arg(10'000)->Arg(25'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(stopInPreview)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(25'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Mac: 1,000, 10,000, 25,000 or 100,000 files in %d folders below the user's Caches, one plan of\n"
                "items; Stop right after the removal starts, or once its preview has looked at half of the\n"
                "items, timed until the result is published (medians)\n",
                folderCount);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last round's reload may still search in the background: it reads the Mac, removed on return.
    Task::waitForAll(std::chrono::minutes(1));
    return 0;
}
