/*
 * Checks that a `Logger` hands its entries to the current sink and that the newest ones are also
 * kept for `recent` and `visitRecent`. The sink and the kept entries outlast a single test, so
 * each test puts back the sink it replaced and none expects the kept list to start empty.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

TEST(Log, EntriesGoToTheSinkWithSubsystemAndCategory)
{
    std::vector<platform::LogEntry> entries;
    // The sink refers to the local `entries`, so it must be replaced before this test returns.
    auto previous = platform::log::setSink([&](const platform::LogEntry& entry) { entries.push_back(entry); });
    platform::Logger("com.example.app", "store").error("journal.json unreadable");
    platform::log::setSink(previous);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].subsystem, "com.example.app");
    EXPECT_EQ(entries[0].category, "store");
    EXPECT_EQ(entries[0].level, platform::LogLevel::error);
    // The date is the time of logging; a fixed one makes the whole line predictable.
    entries[0].date = platform::Date{0};
    EXPECT_EQ(platform::log::line(entries[0]),
              "1970-01-01T00:00:00Z com.example.app [store] error: journal.json unreadable");
}

// The support report reads the run's newest entries, whichever sink took them.
TEST(Log, KeepsTheNewestEntriesOfTheRunInOrder)
{
    auto previous = platform::log::setSink([](const platform::LogEntry&) {});
    const platform::Logger logger("com.example.recent", "scan");
    // Numbers 0 to `recentLimit + 4` are logged, so the first five fall out and "5" is the oldest
    // left.
    for (std::size_t i = 0; i < platform::log::recentLimit + 5; ++i)
        logger.notice(std::to_string(i));
    platform::log::setSink(previous);
    const auto kept = platform::log::recent();
    ASSERT_EQ(kept.size(), platform::log::recentLimit);
    EXPECT_EQ(kept.front().message, "5");
    EXPECT_EQ(kept.back().message, std::to_string(platform::log::recentLimit + 4));
    EXPECT_EQ(kept.back().category, "scan");
}

// The report reads the kept entries in place, in the order `recent` gives them.
TEST(Log, VisitsTheKeptEntriesInTheOrderRecentGivesThem)
{
    auto previous = platform::log::setSink([](const platform::LogEntry&) {});
    const platform::Logger logger("com.example.visit", "scan");
    for (int i = 0; i < 3; ++i)
        logger.notice("visit " + std::to_string(i));
    platform::log::setSink(previous);
    std::vector<platform::LogEntry> visited;
    platform::log::visitRecent([&](const platform::LogEntry& entry) { visited.push_back(entry); });
    EXPECT_EQ(visited, platform::log::recent());
    // At least three, not exactly three: entries of earlier tests in the same run may still be
    // kept.
    ASSERT_GE(visited.size(), 3u);
    EXPECT_EQ(visited.back().message, "visit 2");
    EXPECT_EQ(visited[visited.size() - 3].message, "visit 0");
}
