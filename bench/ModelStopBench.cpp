// Stop pressed at once on a big move: the time from `UninstallModel::stopMove` until the model
// publishes the result screen, and how long the main queue's longest job took meanwhile (the time the
// window could draw no frame).
//
// The Mac: 1,000, 10,000 or 25,000 files in 100 folders below the user's Caches, in a Mac folder below
// the temporary folder, approved as one plan of items. Each round makes a model over a fresh journal,
// calls `move` with the approval and `stopMove` right after it, and runs the main queue until `result`
// is set: the remover's run of stopped items, its move log, and the finish on the main queue (the
// journal's save, the retry list, the result). Untimed, each round holds the run to naming every item
// and puts back what moved before the stop was read.

#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/AgainstBare.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"
#include "platform/system/Threads.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int folderCount = 100;

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// A main queue run by the benchmark's thread that keeps its longest job. Timers never fire: the list's
/// reload after the move needs none.
class LongestJobQueue final : public MainExecutor {
public:
    void post(Job job) override
    {
        {
            const std::lock_guard guard(lock_);
            jobs_.push_back(std::move(job));
        }
        ready_.notify_one();
    }
    TimerToken after(double, Job) override { return {}; }

    /// Runs jobs as they come until `done` holds; false after a minute without it.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto limit = Clock::now() + std::chrono::minutes(1);
        while (!done()) {
            Job job;
            {
                std::unique_lock guard(lock_);
                if (!ready_.wait_until(guard, limit, [&] { return !jobs_.empty(); }))
                    return false;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            const auto start = Clock::now();
            job();
            longest = std::max(longest, millisecondsBetween(start, Clock::now()));
        }
        return true;
    }

    double longest = 0;

private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
};

/// A Mac of `count` cache files approved for one move.
struct StopSetup {
    fs::path base;
    Roots roots;
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    std::shared_ptr<SystemTrash> trash;
    std::size_t count = 0;
    std::optional<Approval> approval;
    Places::Parts env;

    explicit StopSetup(int files)
        : base(fs::temp_directory_path() /
               ("uninstall-modelstopbench-" + std::to_string(::getpid()) + "-" + std::to_string(files))),
          roots(Roots::under(ItemPath(base.string()))),
          trash(std::make_shared<SystemTrash>(roots, false)),
          count(std::size_t(files))
    {
        fs::remove_all(base);
        fs::create_directories(roots.trash().string());
        const fs::path caches = fs::path(roots.homeLibrary().string()) / "Caches";
        for (int folder = 0; folder < folderCount; ++folder)
            fs::create_directories(caches / ("com.example.tool" + std::to_string(folder)));
        std::vector<Match> items;
        for (int file = 0; file < files; ++file) {
            const fs::path path = caches / ("com.example.tool" + std::to_string(file % folderCount)) /
                                  ("item" + std::to_string(file) + ".cache");
            std::ofstream(path, std::ios::binary) << std::string(64 + file % 7 * 64, 'x');
            Match match;
            match.path = ItemPath(path.string());
            match.kind = Kind::caches;
            match.node = *disk->node(match.path);
            match.size = disk->size(match.path);
            items.push_back(std::move(match));
        }
        Plan plan(Purpose::items, {}, std::move(items));
        plan.tickAll(true);
        approval = Approval::of(Preview(plan, *trash, Safety(roots), {.fs = disk.get()}));

        env.fs = disk;
        env.roots = roots;
        env.signatures = std::make_shared<SidecarSignatures>(disk);
        env.trash = trash;
        env.now = [] { return platform::Date{1'790'000'000}; };
        env.isFixture = true;
        env.selfID = "com.example.uninstall.bench";
        env.isOpen = [](const Blocker&) { return false; };
        env.close = [](const Blocker&, bool) {};
        env.useRecords = [](const std::vector<AppIdentity>&) { return UseRecords::empty(); };
        env.openApps = [] { return std::unordered_set<ItemPath>{}; };
    }
    ~StopSetup() { fs::remove_all(base); }
};

StopSetup& setup(int files)
{
    static std::map<int, std::unique_ptr<StopSetup>> made;
    auto& held = made[files];
    if (!held)
        held = std::make_unique<StopSetup>(files);
    return *held;
}

void stopAtOnce(benchmark::State& state)
{
    const int files = int(state.range(0));
    auto& s = setup(files);
    if (!s.approval || s.approval->preview().moving().size() != s.count) {
        state.SkipWithError("no approval of every item");
        return;
    }
    const PutBack putBack(s.disk, s.trash);
    std::vector<double> stops, longest;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = s.base / ("State " + std::to_string(round++));
        const auto context =
            tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                          {"bench", "--state-dir", folder.string()}, true);
        const auto main = std::make_shared<LongestJobQueue>();
        const auto model = UninstallModel::make(context, s.env, main);
        model->move(*s.approval, Area::apps);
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
        if (run.entries.size() + run.skipped.size() != s.count || run.skipped.empty() ||
            run.skipped.back().why != Skip::Why::stopped) {
            state.SkipWithError("the run does not name every item, or the stop came too late");
            return;
        }
        // What moved before the remover read the stop comes back for the next round.
        if (!putBack.run(run).refused.empty()) {
            state.SkipWithError("what moved did not come back");
            return;
        }
        if (!main->runUntil([&] { return !model->loading(); })) {
            state.SkipWithError("the reload did not end");
            return;
        }
        fs::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["items"] = double(files);
    state.counters["stopToResultMs"] = bench::median(stops);
    state.counters["longestMainJobMs"] = bench::median(longest);
    state.counters["usPerItem"] = bench::median(stops) * 1000.0 / double(files);
}

} // namespace

BENCHMARK(stopAtOnce)->Arg(1'000)->Arg(10'000)->Arg(25'000)->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Mac: 1,000, 10,000 or 25,000 files in %d folders below the user's Caches, one plan of items;\n"
                "Stop right after the move starts, timed until the result is published (medians)\n",
                folderCount);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
