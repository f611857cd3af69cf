#include "Uninstall/model/executor/Task.h"

#include "platform/system/Threads.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace uninstall {

namespace {

/// The jobs running now. Never freed: a job may end after the program's static objects are gone.
struct RunningJobs {
    std::mutex lock;
    std::condition_variable ended;
    std::size_t count = 0;
};

RunningJobs& runningJobs()
{
    static auto* jobs = new RunningJobs;
    return *jobs;
}

} // namespace

Task Task::start(Priority priority, std::function<void(std::stop_token)> body)
{
    auto stop = std::make_shared<std::stop_source>();
    {
        const std::lock_guard guard(runningJobs().lock);
        ++runningJobs().count;
    }
    std::thread([priority, stop, body = std::move(body)]() mutable {
        if (priority == Priority::utility)
            platform::thread::useUtilityPriority();
        body(stop->get_token());
        // What the job holds goes before the job counts as ended.
        body = nullptr;
        stop.reset();
        RunningJobs& jobs = runningJobs();
        const std::lock_guard guard(jobs.lock);
        if (--jobs.count == 0)
            jobs.ended.notify_all();
    }).detach();
    return Task(stop);
}

bool Task::waitForAll(std::chrono::milliseconds limit)
{
    RunningJobs& jobs = runningJobs();
    std::unique_lock guard(jobs.lock);
    return jobs.ended.wait_for(guard, limit, [&] { return jobs.count == 0; });
}

} // namespace uninstall
