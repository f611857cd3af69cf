#include "TessaryKit/deadline/Deadline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using tessary::Deadline;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// A door a job waits at until the test opens it; shared, so a job that outlives its test scope still
// finds it.
struct Gate {
    std::promise<void> opened;
    std::shared_future<void> waiting = opened.get_future().share();
    void open() { opened.set_value(); }
    void wait() const { waiting.wait(); }
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

} // namespace

TEST(Deadline, AJobThatEndsInTimeGivesItsValue)
{
    EXPECT_EQ(Deadline::run(30, [] { return std::string("done"); }), "done");
    EXPECT_EQ(Deadline::run(30, nullptr, [](const Deadline::Probe&) { return 7; }), 7);
    Deadline::Pool pool(2);
    EXPECT_EQ(Deadline::run(30, &pool, [](const Deadline::Probe& probe) { return probe.settled() ? -1 : 8; }), 8);
}

TEST(Deadline, AJobPastTheLimitGivesNothingAtTheLimitAndRunsOn)
{
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<std::promise<int>>();
    const auto start = Clock::now();
    const auto value = Deadline::run(0.05, [gate, finished] {
        gate->wait();
        finished->set_value(1);
        return 1;
    });
    const double waited = secondsSince(start);
    EXPECT_FALSE(value);
    EXPECT_GE(waited, 0.05);
    EXPECT_LT(waited, 5.0); // the caller is not held by the job
    gate->open();
    EXPECT_EQ(finished->get_future().get(), 1); // the abandoned job still ran to its end
}

TEST(Deadline, ALateJobNeverTouchesTheCallersFreedMemory)
{
    // The caller's scope ends while its jobs still run; the jobs own everything they write, and the
    // values they give are large enough that a write into a freed slot would show under the sanitizers.
    auto gate = std::make_shared<Gate>();
    auto ended = std::make_shared<std::promise<void>>();
    std::weak_ptr<int> pooledJob;
    {
        auto owned = std::make_shared<std::vector<int>>(1000, 1);
        const auto value = Deadline::run(0.01, [gate, ended, owned] {
            gate->wait();
            (*owned)[999] = 2;
            std::vector<std::string> result(100, std::string(100, 'x'));
            ended->set_value();
            return result;
        });
        EXPECT_FALSE(value);
        auto pooled = std::make_shared<Deadline::Pool>(1);
        auto alive = std::make_shared<int>(0);
        pooledJob = alive;
        const auto asyncValue = Deadline::run(0.2, pooled.get(), [gate, owned, alive](const Deadline::Probe& probe) {
            gate->wait();
            (*owned)[0] = probe.settled() ? 3 : 4;
            return std::vector<std::string>(100, std::string(100, 'y'));
        });
        EXPECT_FALSE(asyncValue);
    } // the caller's locals, the pool and the caller's share of the results go here
    gate->open();
    ended->get_future().wait();
    // The pooled job is released once it has run, or been skipped because its time ran out in the queue.
    while (!pooledJob.expired())
        std::this_thread::sleep_for(1ms);
}

TEST(Deadline, TheFirstOfValueTimeLimitAndCancellationDecides)
{
    // The job's value before the limit wins; the later time limit changes nothing.
    EXPECT_EQ(Deadline::run(10, nullptr, [](const Deadline::Probe&) { return 5; }), 5);

    // A cancelled caller gets nothing at once and the job never starts.
    std::stop_source cancelled;
    cancelled.request_stop();
    auto started = std::make_shared<std::atomic<bool>>(false);
    const auto start = Clock::now();
    EXPECT_FALSE(Deadline::run(
        30, nullptr, [started](const Deadline::Probe&) { return started->exchange(true); }, cancelled.get_token()));
    EXPECT_LT(secondsSince(start), 5.0);

    // A cancellation while the job runs decides the run; the job's probe sees it.
    std::stop_source stop;
    auto gate = std::make_shared<Gate>();
    auto sawSettled = std::make_shared<std::promise<bool>>();
    std::thread canceller([&stop, gate] {
        gate->wait();
        stop.request_stop();
    });
    const auto value = Deadline::run(
        30, nullptr,
        [gate, sawSettled](const Deadline::Probe& probe) {
            gate->open();
            while (!probe.settled())
                std::this_thread::sleep_for(1ms);
            sawSettled->set_value(true);
            return 1;
        },
        stop.get_token());
    canceller.join();
    EXPECT_FALSE(value);
    EXPECT_TRUE(sawSettled->get_future().get());
    EXPECT_FALSE(started->load());
}

TEST(Deadline, AProbeTurnsTrueWhenTheTimeRunsOut)
{
    auto seen = std::make_shared<std::promise<std::pair<bool, bool>>>();
    auto observed = seen->get_future();
    const auto value = Deadline::run(0.5, nullptr, [seen](const Deadline::Probe& probe) {
        const bool before = probe.settled();
        while (!probe.settled())
            std::this_thread::sleep_for(1ms);
        seen->set_value({before, probe.settled()});
        return 0;
    });
    EXPECT_FALSE(value);
    seen.reset();
    try {
        EXPECT_EQ(observed.get(), std::make_pair(false, true));
    } catch (const std::future_error&) {
        GTEST_SKIP() << "the job's thread did not start within the limit, so it was rightly never run";
    }
}

TEST(Deadline, APoolRunsAtMostItsWidthAndSkipsJobsWhoseTimeRanOutInTheQueue)
{
    Deadline::Pool pool(1);
    auto gate = std::make_shared<Gate>();
    auto firstRunning = std::make_shared<std::promise<void>>();
    auto secondStarted = std::make_shared<std::atomic<bool>>(false);
    auto firstDone = std::make_shared<std::promise<void>>();
    std::thread first([&] {
        const auto value = Deadline::run(30, &pool, [gate, firstRunning, firstDone](const Deadline::Probe&) {
            firstRunning->set_value();
            gate->wait();
            return 1;
        });
        EXPECT_EQ(value, 1);
        firstDone->set_value();
    });
    firstRunning->get_future().wait();
    // The only slot is taken: the second run waits in the queue and its time runs out there.
    EXPECT_FALSE(Deadline::run(0.05, &pool, [secondStarted](const Deadline::Probe&) {
        secondStarted->store(true);
        return 2;
    }));
    gate->open();
    first.join();
    // The queue moves on past the skipped job: a third run gets its value.
    EXPECT_EQ(Deadline::run(30, &pool, [](const Deadline::Probe&) { return 3; }), 3);
    EXPECT_FALSE(secondStarted->load());
}

TEST(Deadline, AZeroLimitGivesNothingUnlessTheJobHasEnded)
{
    auto gate = std::make_shared<Gate>();
    EXPECT_FALSE(Deadline::run(0, [gate] {
        gate->wait();
        return 1;
    }));
    EXPECT_FALSE(Deadline::run(-1, nullptr, [gate](const Deadline::Probe&) {
        gate->wait();
        return 1;
    }));
    gate->open();
}

TEST(Deadline, AJobThatThrowsGivesNothing)
{
    EXPECT_FALSE(Deadline::run(30, []() -> int { throw std::runtime_error("no"); }));
    EXPECT_FALSE(Deadline::run(30, nullptr, [](const Deadline::Probe&) -> int { throw std::runtime_error("no"); }));
}

TEST(Deadline, EachItemGetsItsOwnLimitAndASlowOneHoldsUpNoOther)
{
    auto gate = std::make_shared<Gate>();
    const auto start = Clock::now();
    const auto values = Deadline::runEach(0.2, std::vector<int>{1, 2, 3, 4, 5}, [gate](int item) {
        if (item == 2 || item == 4)
            gate->wait();
        if (item == 5)
            throw std::runtime_error("no value");
        return item * 10;
    });
    const double waited = secondsSince(start);
    EXPECT_EQ(values, (std::vector<std::optional<int>>{10, std::nullopt, 30, std::nullopt, std::nullopt}));
    EXPECT_GE(waited, 0.4);
    EXPECT_LT(waited, 5.0);
    gate->open();
    EXPECT_TRUE(Deadline::runEach(1, std::vector<std::string>{}, [](const std::string& s) { return s; }).empty());

    // Quick items are taken by one thread, one after another, in order.
    std::vector<int> order;
    std::mutex lock;
    std::set<std::thread::id> seen;
    const auto quick = Deadline::runEach(30, std::vector<int>{1, 2, 3}, [&](int item) {
        std::lock_guard guard(lock);
        order.push_back(item);
        seen.insert(std::this_thread::get_id());
        return item;
    });
    EXPECT_EQ(quick, (std::vector<std::optional<int>>{1, 2, 3}));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen.size(), 1u);
}
