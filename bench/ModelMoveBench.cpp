// The model's move against the remover alone, on the real disk.
//
// The Mac: 10,000 files in 100 folders below the user's Caches, in a Mac folder below the temporary
// folder, approved as one plan of items. Each round, in turn:
// - `UninstallModel::move` of the approval, timed from the call until its finish has saved the journal
//   and `working` fell: the search again, the remover with its preparation, its progress reports and
//   its move log, and the finish on the main queue (the list's reload after it is not timed);
// - `Remover.run` with `SystemTrash` and the move log, as bench/RemoveBench runs it, the log deleted
//   as after a save (not timed).
// Between the two, and after, the run is put back untimed, and each model starts over a fresh journal.
// The main queue's own time over the move (every job it ran, the progress reports among them) is
// counted on its own, as wall time, as the main thread's processor time and as the number of jobs. The counters are the
// medians of the rounds; the summary prints the ratio and the main queue's time. Each round, untimed, holds both runs
// to having moved every item.

#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/removal/Remover.h"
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
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int folderCount = 100;
constexpr int fileCount = 10'000;

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double threadMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// A main queue run by the benchmark's thread that adds up the time its jobs take. Timers are not
/// needed by a move of items and never fire.
class TimedQueue final : public MainExecutor {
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
            // The processor clock is a system call: read outside the wall time of the job.
            const double cpuStart = threadMilliseconds();
            const auto start = Clock::now();
            job();
            busy += millisecondsBetween(start, Clock::now());
            busyCpu += threadMilliseconds() - cpuStart;
            ++jobs;
        }
        return true;
    }

    /// Milliseconds spent in jobs, and the main thread's processor time in them, which the machine's
    /// load leaves alone; the jobs run.
    double busy = 0;
    double busyCpu = 0;
    int jobs = 0;

private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
};

struct MoveSetup {
    fs::path base = fs::temp_directory_path() / ("uninstall-modelmovebench-" + std::to_string(::getpid()));
    Roots roots = Roots::under(ItemPath(base.string()));
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    std::shared_ptr<SystemTrash> trash = std::make_shared<SystemTrash>(roots, false);
    std::vector<Match> items;
    std::unordered_set<ItemPath> current;
    std::optional<Approval> approval;
    fs::path logs = base / "Logs of the remover";
    Places::Parts env;

    MoveSetup()
    {
        fs::remove_all(base);
        fs::create_directories(logs);
        fs::create_directories(roots.trash().string());
        const fs::path caches = fs::path(roots.homeLibrary().string()) / "Caches";
        for (int folder = 0; folder < folderCount; ++folder)
            fs::create_directories(caches / ("com.example.tool" + std::to_string(folder)));
        for (int file = 0; file < fileCount; ++file) {
            const fs::path path = caches / ("com.example.tool" + std::to_string(file % folderCount)) /
                                  ("item" + std::to_string(file) + ".cache");
            std::ofstream(path, std::ios::binary) << std::string(64 + file % 7 * 64, 'x');
            Match match;
            match.path = ItemPath(path.string());
            match.kind = Kind::caches;
            match.node = *disk->node(match.path);
            match.size = disk->size(match.path);
            items.push_back(match);
            current.insert(match.path);
        }
        Plan plan(Purpose::items, {}, items);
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
    ~MoveSetup() { fs::remove_all(base); }

    /// Every item is in the Trash and none where it was.
    bool allMoved(const JournalRun& run) const
    {
        if (run.entries.size() != items.size())
            return false;
        for (const auto& item : items)
            if (disk->node(item.path))
                return false;
        return true;
    }
};

MoveSetup& setup()
{
    static MoveSetup s;
    return s;
}

void modelMoveAgainstRemover(benchmark::State& state)
{
    auto& s = setup();
    if (!s.approval) {
        state.SkipWithError("no approval");
        return;
    }
    const Remover remover(s.disk, s.trash, Safety(s.roots));
    const PutBack putBack(s.disk, s.trash);
    std::vector<double> moves, removals, ratios, mainTimes, mainCpu, mainJobs;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = s.base / ("State " + std::to_string(round++));
        const auto context =
            tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                          {"bench", "--state-dir", folder.string()}, true);
        const auto main = std::make_shared<TimedQueue>();
        const auto model = UninstallModel::make(context, s.env, main);
        state.ResumeTiming();

        const double cpuStart = threadMilliseconds();
        auto start = Clock::now();
        model->move(*s.approval, Area::leftovers);
        main->busy = millisecondsBetween(start, Clock::now());
        main->busyCpu = threadMilliseconds() - cpuStart;
        if (!main->runUntil([&] { return !model->working(); })) {
            state.SkipWithError("the move did not end");
            return;
        }
        moves.push_back(millisecondsBetween(start, Clock::now()));
        mainTimes.push_back(main->busy);
        mainCpu.push_back(main->busyCpu);
        mainJobs.push_back(main->jobs);
        state.PauseTiming();
        if (!main->runUntil([&] { return !model->loading(); }) || model->journal().runs.size() != 1 ||
            !s.allMoved(model->journal().runs.front())) {
            state.SkipWithError("the model's move did not move every item");
            return;
        }
        if (putBack.run(model->journal().runs.front()).restored.size() != s.items.size()) {
            state.SkipWithError("the model's run did not come back");
            return;
        }
        state.ResumeTiming();

        MoveLog log(s.logs);
        start = Clock::now();
        const JournalRun run = remover.run(*s.approval, s.current, {.observer = &log});
        removals.push_back(millisecondsBetween(start, Clock::now()));
        state.PauseTiming();
        log.discard();
        if (!s.allMoved(run) || putBack.run(run).restored.size() != s.items.size()) {
            state.SkipWithError("the remover's run did not move every item and bring it back");
            return;
        }
        fs::remove_all(folder);
        ratios.push_back(moves.back() / removals.back());
        state.ResumeTiming();
    }
    state.counters["moveMs"] = bench::median(moves);
    state.counters["removerMs"] = bench::median(removals);
    state.counters["mainMs"] = bench::median(mainTimes);
    state.counters["mainCpuMs"] = bench::median(mainCpu);
    state.counters["mainJobs"] = bench::median(mainJobs);
    bench::setRatios(state, ratios);
}

/// Keeps the counters of the paired benchmark.
class Summary final : public benchmark::ConsoleReporter {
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

BENCHMARK(modelMoveAgainstRemover)->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char** argv)
{
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Mac: %d files in %d folders below the user's Caches, one plan of items\n", fileCount, folderCount);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    if (summary.paired.contains("ratio"))
        std::printf("UninstallModel::move %.2f ms against Remover.run %.2f ms: ratio %.2f (quartiles %.2f to %.2f)\n"
                    "main queue over the move: %.2f ms, processor time %.2f ms, %.0f jobs (medians of %.0f rounds)\n",
                    summary.paired["moveMs"], summary.paired["removerMs"], summary.paired["ratio"],
                    summary.paired["ratioLow"], summary.paired["ratioHigh"], summary.paired["mainMs"],
                    summary.paired["mainCpuMs"], summary.paired["mainJobs"], summary.paired["rounds"]);
    return 0;
}
