/*
 * Checks the text made from byte counts, size changes and percentages, mostly through tables of
 * input and expected output. The formatting locale is shared by the whole process, so a test that
 * changes it must put "en_US" back for the others.
 */
#include "TessaryKit/text/Formatting.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace Formatting = tessary::Formatting;

namespace {

// Sets the formatting locale for one test and puts "en_US" back.
struct LocaleScope {
    explicit LocaleScope(std::string_view identifier) { Formatting::setLocale(identifier); }
    ~LocaleScope() { Formatting::setLocale("en_US"); }
};

} // namespace

TEST(Formatting, BytesInTheFileStyle)
{
    // The expected texts hold for this locale only, so the test stops here if another one was left
    // set.
    ASSERT_EQ(Formatting::locale(), "en_US");
    // Units grow by 1000. Kilobytes show no decimals, megabytes up to one and larger units up to
    // two, with trailing zeros dropped. Halves round away from zero, so 2500 gives 3 KB and -1500
    // gives -2 KB. 999,950,000 bytes are 999.95 MB, which would round to 1,000 MB and so becomes 1
    // GB.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 KB"},
        {1, "1 byte"},
        {-1, "-1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {2500, "3 KB"},
        {-1500, "-2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"}, // rounds into the next unit rather than "1,000 KB"
        {1'500'000, "1.5 MB"},
        {1'000'000, "1 MB"},
        {12'345'678, "12.3 MB"},
        {999'950'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {1'200'000'000, "1.2 GB"},
        {5'000'000'000'000, "5 TB"},
        {1'500'000'000'000'000, "1.5 PB"},
        {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
        {std::numeric_limits<std::int64_t>::min(), "-9.22 EB"},
    };
    for (auto [count, expected] : cases)
        EXPECT_EQ(Formatting::bytes(count), expected) << count;
}

TEST(Formatting, SizeChangeAsAWholePercent)
{
    // A starting size of zero or less gives no text, as there is nothing to take a percentage of.
    // From 1000 to 1004 is 0.4 percent and rounds to no change, while 995 is 0.5 and rounds to 1.
    // In the last row the difference of the two sizes would not fit in 64 bits.
    const std::tuple<std::int64_t, std::int64_t, std::optional<std::string>> cases[] = {
        {0, 100, std::nullopt},
        {-5, 100, std::nullopt},
        {100, 100, "About the same size"},
        {200, 201, "1% larger"}, // 0.5 rounds away from zero
        {1000, 1004, "About the same size"},
        {1000, 996, "About the same size"},
        {1000, 995, "1% smaller"},
        {100, 50, "50% smaller"},
        {100, 0, "100% smaller"},
        {10, 1000, "9,900% larger"},
        {1, std::numeric_limits<std::int64_t>::max(), "922,337,203,685,477,600,000% larger"},
        {1, std::numeric_limits<std::int64_t>::min(), "922,337,203,685,477,600,000% smaller"},
    };
    for (const auto& [from, to, expected] : cases)
        EXPECT_EQ(Formatting::sizeChange(from, to), expected) << from << " to " << to;
}

TEST(Formatting, PercentOfAWholeNumber)
{
    // The argument is already in percent, so 12 means 12% and not a fraction to be multiplied.
    EXPECT_EQ(Formatting::percent(12), "12%");
    EXPECT_EQ(Formatting::percent(0), "0%");
    EXPECT_EQ(Formatting::percent(-50), "-50%");
    EXPECT_EQ(Formatting::percent(1234), "1,234%");
}

TEST(Formatting, EveryThreadWritesInTheLocaleSet)
{
    EXPECT_EQ(Formatting::bytes(1'500'000), "1.5 MB");
    LocaleScope german("de_DE");
    EXPECT_EQ(Formatting::locale(), "de_DE");
    EXPECT_EQ(Formatting::bytes(1'500'000), "1,5 MB");
    EXPECT_EQ(Formatting::bytes(2'000), "2 KB");
    EXPECT_EQ(Formatting::percent(12), "12\u00A0%");
    std::string fromThread;
    // A new thread has to pick up the locale set by this one. The join comes before the text is
    // read, so the two threads never touch it at once.
    std::thread([&] { fromThread = Formatting::bytes(1'234'567'890); }).join();
    EXPECT_EQ(fromThread, "1,23\u00A0GB");
}
