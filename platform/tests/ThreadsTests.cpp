#include "platform/system/Threads.h"

#include <gtest/gtest.h>

#include <thread>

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
