/*
 * Checks the main-thread mark and the lowering of a thread's priority from outside it. The mark
 * belongs to the whole process, so those cases run in child processes and report through exit
 * codes or a death message. The priority case keeps a worker waiting on a condition variable while
 * the test thread reads and changes its nice value.
 */
#include "platform/system/Threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/resource.h>

using namespace platform;

TEST(ThreadsDeathTest, OnlyTheMarkedThreadIsMain)
{
    // In a child of its own, so the mark does not outlive the case.
    EXPECT_EXIT(
        {
            if (thread::isMain())
                std::exit(1);
            thread::markMain();
            bool otherIsMain = true;
            std::thread([&] {
                // The flag starts as true, so only a real answer from this thread clears it. Exit
                // code 1 means a mark was there too early, 2 a wrong answer after marking.
                otherIsMain = thread::isMain();
                thread::requireNotMain("never stops a background thread");
            }).join();
            std::exit(thread::isMain() && !otherIsMain ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_DEATH(
        {
            thread::markMain();
            thread::requireNotMain("a Finder run on the main thread");
        },
        "a Finder run on the main thread");
}

// A thread lowered from another one yields as if it had lowered itself, and the caller keeps its own
// priority; one already lower stays where it is.
TEST(Threads, AnotherThreadIsLoweredToTheUtilityPriority)
{
    // A nice value of -1 is valid and is also the error result, so errno is cleared first and
    // tells them apart.
    const auto niceOf = [](long thread) {
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
        EXPECT_EQ(errno, 0);
        return nice;
    };
    const int mine = niceOf(thread::systemID());
    std::mutex lock;
    std::condition_variable changed;
    std::optional<long> worker;
    bool lowered = false;
    std::thread running([&] {
        std::unique_lock held(lock);
        // The worker then waits with its id published, since the id is only good while the thread
        // lives.
        worker = thread::systemID();
        changed.notify_all();
        changed.wait(held, [&] { return lowered; });
    });
    {
        std::unique_lock held(lock);
        changed.wait(held, [&] { return worker.has_value(); });
        ASSERT_NE(*worker, thread::systemID());
        EXPECT_EQ(niceOf(*worker), mine);
        thread::lowerToUtility(*worker);
        // A higher nice value is a lower priority. Starting from 0 the worker goes to 10; once set
        // to 15, it stays at 15 when lowered again.
        EXPECT_EQ(niceOf(*worker), std::max(mine, 10));
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(*worker), std::max(mine, 15));
        thread::lowerToUtility(*worker);
        EXPECT_EQ(niceOf(*worker), std::max(mine, 15));
        EXPECT_EQ(niceOf(thread::systemID()), mine);
        lowered = true;
        changed.notify_all();
    }
    running.join();
}
