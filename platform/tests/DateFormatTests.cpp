/*
 * Parses dates with fixed patterns and compares the results with one known moment, given as
 * seconds since 1970. Text that does not fit the whole pattern has to give an empty result, and
 * parsing has to give the same answers when several threads do it at once.
 */
#include "platform/time/DateFormat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::Date;
using platform::DateFormat;

TEST(DateFormat, ReadsTheWholeTextStrictly)
{
    const DateFormat numeric("EEE, dd MMM yyyy HH:mm:ss Z");
    const DateFormat named("EEE, dd MMM yyyy HH:mm:ss zzz");
    // 2024-03-05 10:00:00 UTC.
    const Date expected{1'709'632'800};
    EXPECT_EQ(numeric.parse("Tue, 05 Mar 2024 10:00:00 +0000"), expected);
    // 12:00 at two hours ahead of UTC is 10:00 UTC, so the offset has to be subtracted to reach
    // the same moment.
    EXPECT_EQ(numeric.parse("Tue, 05 Mar 2024 12:00:00 +0200"), expected);
    EXPECT_EQ(named.parse("Tue, 05 Mar 2024 10:00:00 GMT"), expected);
    // The weekday is a name, not checked against the date.
    EXPECT_EQ(numeric.parse("Mon, 05 Mar 2024 10:00:00 +0000"), expected);
    EXPECT_EQ(named.parse("Sat, 05 Mar 2024 10:00:00 GMT"), expected);
    EXPECT_EQ(numeric.parse("Xyz, 05 Mar 2024 10:00:00 +0000"), std::nullopt);
    for (const char* text : {"Tue, 32 Mar 2024 10:00:00 +0000", "Tue, 05 Mar 2024 10:00:00 +0000 extra",
                             "Tue, 05 Mar 2024", "", "2024-03-05T10:00:00Z", "Tue, 05 Mar 2024 25:00:00 +0000"})
        EXPECT_EQ(numeric.parse(text), std::nullopt) << text;
}

TEST(DateFormat, ReadsAlikeOnManyThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> read{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each thread builds its own format, so construction runs concurrently as well as
            // parsing.
            const DateFormat format("EEE, dd MMM yyyy HH:mm:ss Z");
            for (int i = 0; i < 200; ++i)
                if (format.parse("Tue, 05 Mar 2024 10:00:00 +0000") == Date{1'709'632'800})
                    ++read;
        });
    for (auto& thread : threads)
        thread.join();
    // 4 threads with 200 reads each; a single wrong or empty result leaves the count short.
    EXPECT_EQ(read, 800);
}
