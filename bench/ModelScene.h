#pragma once

// What the model's benchmarks share: a main queue run by the benchmark's own thread that times its
// jobs, the parts of a Mac in which no app is open and none has been used, and a Mac of cache files
// approved for one move.

#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/executor/MainExecutor.h"

#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/Plan.h"
#include "UninstallCore/removal/Preview.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace bench::model {

using Clock = std::chrono::steady_clock;

inline double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// The processor time of the calling thread, which the machine's load leaves alone.
inline double threadMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// A main queue run by the benchmark's thread that times each job it runs. Timers never fire: none of
/// the work measured needs one.
class TimedQueue final : public uninstall::MainExecutor {
public:
    void post(Job job) override
    {
        {
            const std::lock_guard guard(lock_);
            jobs_.push_back(std::move(job));
        }
        ready_.notify_one();
    }
    uninstall::TimerToken after(double, Job) override { return {}; }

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
            run(job);
        }
        return true;
    }

    /// Runs the jobs waiting now and those they post.
    void runPending()
    {
        for (;;) {
            Job job;
            {
                const std::lock_guard guard(lock_);
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            run(job);
        }
    }

    /// Milliseconds spent in jobs, and the main thread's processor time in them; the jobs run.
    double busy = 0;
    double busyCpu = 0;
    int jobs = 0;
    /// The longest job, the time the window could draw no frame.
    double longest = 0;
    /// The last job's time and processor time: where a run stops as soon as `done` holds, the job
    /// after which it held.
    double lastJobMs = 0;
    double lastJobCpuMs = 0;

private:
    void run(Job& job)
    {
        // The processor clock is a system call: read outside the wall time of the job.
        const double cpuStart = threadMilliseconds();
        const auto start = Clock::now();
        job();
        lastJobMs = millisecondsBetween(start, Clock::now());
        lastJobCpuMs = threadMilliseconds() - cpuStart;
        busy += lastJobMs;
        busyCpu += lastJobCpuMs;
        longest = std::max(longest, lastJobMs);
        ++jobs;
    }

    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
};

/// Fills the parts of a Mac in which no app is open and none has been used, on a fixed date, for the
/// benchmarks' own bundle identifier.
inline void nothingOpen(uninstall::Places::Parts& env)
{
    using namespace uninstall;
    env.now = [] { return platform::Date{1'790'000'000}; };
    env.isFixture = true;
    env.selfID = "com.example.uninstall.bench";
    env.isOpen = [](const Blocker&) { return false; };
    env.close = [](const Blocker&, bool) {};
    env.useRecords = [](const std::vector<AppIdentity>&) { return UseRecords::empty(); };
    env.openApps = [] { return std::unordered_set<ItemPath>{}; };
}

/// A Mac of `files` cache files in `folders` folders below the user's Caches, in a folder named after
/// `name` below the temporary folder, approved as one plan of items; removed with it.
struct CachesToMove {
    std::filesystem::path base;
    uninstall::Roots roots;
    std::shared_ptr<uninstall::DiskFileSystem> disk = std::make_shared<uninstall::DiskFileSystem>();
    std::shared_ptr<uninstall::SystemTrash> trash;
    std::vector<uninstall::Match> items;
    std::unordered_set<uninstall::ItemPath> current;
    std::optional<uninstall::Approval> approval;
    uninstall::Places::Parts env;

    CachesToMove(const std::string& name, int files, int folders)
        : base(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
          roots(uninstall::Roots::under(uninstall::ItemPath(base.string()))),
          trash(std::make_shared<uninstall::SystemTrash>(roots, false))
    {
        namespace fs = std::filesystem;
        using namespace uninstall;
        fs::remove_all(base);
        fs::create_directories(roots.trash().string());
        const fs::path caches = fs::path(roots.homeLibrary().string()) / "Caches";
        for (int folder = 0; folder < folders; ++folder)
            fs::create_directories(caches / ("com.example.tool" + std::to_string(folder)));
        for (int file = 0; file < files; ++file) {
            const fs::path path = caches / ("com.example.tool" + std::to_string(file % folders)) /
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
        nothingOpen(env);
    }
    CachesToMove(const CachesToMove&) = delete;
    CachesToMove& operator=(const CachesToMove&) = delete;
    ~CachesToMove() { std::filesystem::remove_all(base); }

    /// Every item is in the Trash and none where it was.
    bool allMoved(const uninstall::JournalRun& run) const
    {
        if (run.entries.size() != items.size())
            return false;
        for (const auto& item : items)
            if (disk->node(item.path))
                return false;
        return true;
    }
};

} // namespace bench::model
