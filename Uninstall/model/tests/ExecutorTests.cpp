// The main queue driven by hand, and background jobs that post back to it.

#include "Uninstall/model/executor/Gang.h"
#include "Uninstall/model/executor/Handover.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/executor/RestRelease.h"
#include "Uninstall/model/executor/Task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

using namespace uninstall;

// Posting only queues, even from inside a job: the nested job lines up behind the second one,
// which gives 1, 2, 3. The count that runPending() returns includes jobs posted while it ran.
TEST(ManualExecutor, RunsPostedJobsInOrderWithThoseTheyPost)
{
    ManualExecutor main;
    std::vector<int> ran;
    main.post([&] {
        ran.push_back(1);
        main.post([&] { ran.push_back(3); });
    });
    main.post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(main.runPending(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(main.runPending(), 0u);
}

TEST(ManualExecutor, TimersFireInTimeOrderOnceTheClockPassesThemUnlessCancelled)
{
    ManualExecutor main;
    std::vector<std::string> ran;
    // Registered out of time order on purpose, so the order of firing has to come from the due
    // times.
    main.after(1.5, [&] { ran.push_back("sweep"); });
    main.after(0.5, [&] {
        ran.push_back("first");
        main.post([&] { ran.push_back("posted by first"); });
    });
    const auto cancelled = main.after(1.0, [&] { ran.push_back("cancelled"); });
    main.after(6, [&] { ran.push_back("later"); });
    cancelled.cancel();

    // Fires the timer at 0.5 and also runs the job it posts within the same call. The next half
    // second brings the clock to exactly 1.5, and a timer due at that moment fires.
    main.advance(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted by first"}));
    main.advance(0.5);
    EXPECT_EQ(ran.back(), "sweep");
    EXPECT_EQ(main.waitingTimers(), 1u);
    EXPECT_DOUBLE_EQ(main.now(), 1.5);
}

TEST(ManualExecutor, RunUntilTakesWhatBackgroundJobsPost)
{
    ManualExecutor main;
    std::vector<int> results;
    std::atomic<int> priorities = 0;
    for (int i = 0; i < 4; ++i)
        Task::start(i % 2 ? Priority::utility : Priority::userInitiated,
                    [&main, &results, &priorities, i](std::stop_token) {
                        ++priorities;
                        // `results` needs no lock, because it is touched only by jobs on the main
                        // queue. The order in which the threads finish is open, hence the sort
                        // before comparing.
                        main.post([&results, i] { results.push_back(i); });
                    });
    EXPECT_TRUE(main.runUntil([&] { return results.size() == 4; }, 10));
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<int>{0, 1, 2, 3}));
    // A condition that stays false ends in a false return after the time limit, not in an endless
    // wait.
    EXPECT_FALSE(main.runUntil([] { return false; }, 0.01));
}

TEST(Task, ACancelledJobSeesItsStopToken)
{
    ManualExecutor main;
    std::atomic<bool> go = false;
    bool sawStop = false;
    // Cancelling only raises the stop request: the job still runs to its end and has to look at
    // the token itself. It spins on `go` so that it looks after the cancel, not before.
    const Task task = Task::start(Priority::utility, [&](std::stop_token stop) {
        while (!go.load())
            std::this_thread::yield();
        const bool stopped = stop.stop_requested();
        main.post([&sawStop, stopped] { sawStop = stopped; });
    });
    task.cancel();
    EXPECT_TRUE(task.isCancelled());
    go = true;
    bool done = false;
    main.post([] {});
    EXPECT_TRUE(main.runUntil([&] { return (done = sawStop); }, 10));
    EXPECT_TRUE(done);
}

TEST(Gang, RunsEachJobOfABatchOnceSideBySideOnTheSameThreadsEveryBatch)
{
    Gang gang(4);
    std::mutex lock;
    std::set<std::thread::id> threads;
    // As many jobs as threads, more, none and fewer. The empty batch must return without waiting
    // for a job that does not exist.
    for (const std::size_t count : {std::size_t{4}, std::size_t{9}, std::size_t{0}, std::size_t{3}}) {
        std::vector<std::atomic<int>> runs(count);
        std::atomic<int> atOnce = 0, most = 0;
        gang.run(count, [&](std::size_t i) {
            const int now = ++atOnce;
            int seen = most.load();
            // Keeps the highest number of jobs seen at once. A failed exchange loads the current
            // maximum into `seen`, so the loop ends as soon as another thread has stored a higher
            // one.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            // Long enough for the other threads to take jobs of their own.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++runs[i];
            {
                const std::lock_guard held(lock);
                // Collected over all four batches, so the limit of four at the end also rules out
                // a fresh set of threads for each batch.
                threads.insert(std::this_thread::get_id());
            }
            --atOnce;
        });
        EXPECT_TRUE(std::ranges::all_of(runs, [](const std::atomic<int>& n) { return n == 1; })) << count;
        EXPECT_LE(most, 4) << count;
        EXPECT_EQ(atOnce, 0) << "every job ended before the batch came back";
    }
    EXPECT_GT(threads.size(), 1u) << "the jobs ran side by side";
    EXPECT_LE(threads.size(), 4u) << "the batches found the same threads, the caller's among them";
}

TEST(Handover, PiecesPutBeforeTheTakeAreTakenTogetherAndTheNextPutPostsAgain)
{
    Handover<int> handover;
    // True tells the caller to post a job that takes. The puts after it return false, since that
    // job will pick up their pieces as well.
    EXPECT_TRUE(handover.put({1, 2}));
    EXPECT_FALSE(handover.put({3}));
    EXPECT_FALSE(handover.put({}));
    EXPECT_EQ(handover.take(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(handover.take().empty());
    // The takes above ended the pending state, so this piece needs a job of its own.
    EXPECT_TRUE(handover.put({4}));
    EXPECT_EQ(handover.take(), (std::vector<int>{4}));
}

TEST(RestRelease, ReleasesOnceAQuietTimeAfterWorkEnds)
{
    // Each script tells the work ("work", "rest") and the time passing (seconds) in order; the release
    // waits three quiet seconds.
    const struct {
        // In `work 1 work rest 4 work 1 rest 5` the rest begins at 1 and releases at 4; work
        // resumes at 5, rests at 6 and releases again at 9.
        const char* script;
        std::vector<double> released;
    } cases[] = {
        {.script = "rest 10", .released = {}},
        {.script = "work 5 rest 2", .released = {}},
        {.script = "work 5 rest 3", .released = {8}},
        {.script = "work 5 rest 3 rest 10 rest 10", .released = {8}},
        {.script = "work rest 1 rest 1 rest 1", .released = {3}},
        {.script = "work rest 2 work 2 rest 2", .released = {}},
        {.script = "work rest 2 work 2 rest 3", .released = {7}},
        {.script = "work rest 2 work rest 3", .released = {5}},
        {.script = "work 1 work rest 4 work 1 rest 5", .released = {4, 9}},
        {.script = "work 20", .released = {}},
    };
    // The scripts also show that rest without earlier work releases nothing, that repeating rest
    // does not restart the three seconds, and that new work calls off a waiting release.
    for (const auto& example : cases) {
        auto main = std::make_shared<ManualExecutor>();
        std::vector<double> released;
        RestRelease rest(main, 3, [&] { released.push_back(main->now()); });
        std::istringstream steps(example.script);
        // A word sets the state at the current moment, and a number moves the clock on by that
        // many seconds.
        for (std::string step; steps >> step;)
            if (step == "work" || step == "rest")
                rest.update(step == "work");
            else
                main->advance(std::stod(step));
        EXPECT_EQ(released, example.released) << example.script;
    }
}

// The release is already scheduled when the inner block ends. The executor outlives the object and
// its clock passes the due time, so destruction has to call the release off.
TEST(RestRelease, GoneBeforeItsTimeReleasesNothing)
{
    auto main = std::make_shared<ManualExecutor>();
    int released = 0;
    {
        RestRelease rest(main, 3, [&] { ++released; });
        rest.update(true);
        rest.update(false);
    }
    main->advance(10);
    EXPECT_EQ(released, 0);
}
