/*
 * Tests calendar days kept as a signed 64-bit count from 1970-01-01, and the choice of an update
 * from a feed. Days are parsed, printed, taken from instants in UTC, shifted and coded as JSON,
 * with special care at both ends of the count. The update tests hand UpdatePick a version
 * comparison of their own, so its choice depends on that function and on the order of the feed.
 */
#include "TessaryKit/updates/ReleaseDay.h"
#include "TessaryKit/updates/UpdatePick.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <unordered_set>

using platform::Date;
using tessary::AppcastEntry;
using tessary::ReleaseDay;
using tessary::UpdatePick;

TEST(ReleaseDay, ReadsAndWritesDays)
{
    // Each pair is checked both ways. For 2024-02-29, 19'723 for New Year plus 31 days of January
    // and 28 more gives 19'782.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"1970-01-01", 0},      {"1969-12-31", -1},       {"2024-01-01", 19'723},    {"2024-02-29", 19'782},
        {"2000-02-29", 11'016}, {"0001-01-01", -719'162}, {"9999-12-31", 2'932'896},
    };
    for (auto [text, days] : cases) {
        EXPECT_EQ(ReleaseDay::parse(text), ReleaseDay{days}) << text;
        EXPECT_EQ(ReleaseDay{days}.text(), text);
    }
    // A plus sign can take the place of a leading zero; the minus in "2024--2-05" is refused
    // further down.
    EXPECT_EQ(ReleaseDay::parse("2024-+2-05"), ReleaseDay::parse("2024-02-05"));
    // Years beyond four digits print whole, which the reader then refuses.
    EXPECT_EQ(ReleaseDay{2'932'897}.text(), "10000-01-01");
    EXPECT_FALSE(ReleaseDay::parse("10000-01-01"));
    // This text has the ten characters of an ordinary day and is read, unlike the eleven of
    // 10000-01-01. Printing pads the month to two digits.
    EXPECT_EQ(ReleaseDay::parse("99999-1-01")->text(), "99999-01-01");
}

TEST(ReleaseDay, WritesAndAddsDaysAtTheEndsOfTheCount)
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    // At these counts even adding 1 to the highest, or taking 1 from the lowest, overflows, so the
    // calendar arithmetic cannot start by shifting the count with a plain 64-bit sum.
    const std::pair<std::int64_t, const char*> texts[] = {
        {lowest, "-25252734927764585-06-07"},
        {lowest + 1, "-25252734927764585-06-08"},
        {highest, "25252734927768524-07-27"},
    };
    for (auto [days, text] : texts)
        EXPECT_EQ(ReleaseDay{days}.text(), text) << days;

    // Past either end a sum stays at that end, as the day of an instant beyond it does.
    const std::tuple<std::int64_t, std::int64_t, std::int64_t> sums[] = {
        {highest - 1, 1, highest}, {highest, 1, highest}, {highest - 5, highest, highest},
        {lowest + 1, -1, lowest},  {lowest, -1, lowest},  {lowest, lowest, lowest},
        {lowest, highest, -1},     {highest, lowest, -1}, {0, highest, highest},
    };
    // Terms of opposite sign cannot overflow, so lowest plus highest is exactly -1; only sums of
    // like sign have to be held at an end.
    for (auto [days, n, expected] : sums)
        EXPECT_EQ(ReleaseDay{days}.adding(n), ReleaseDay{expected}) << days << " + " << n;
    // These instants lie far outside the count, and converting such a double straight to an
    // integer is undefined, so the limit has to apply first.
    EXPECT_EQ(ReleaseDay::of(Date{1e300}), ReleaseDay{highest});
    EXPECT_EQ(ReleaseDay::of(Date{-1e300}), ReleaseDay{lowest});
}

TEST(ReleaseDay, RefusesMalformedAndImpossibleDays)
{
    // 1900 is no leap year, being divisible by 100 but not by 400, whereas 2000-02-29 is accepted
    // above. The last text has full-width digits, which do not count as digits here.
    for (const char* text :
         {"2023-02-29", "2024-13-01", "2024-00-10", "1900-02-29", "2024-04-31", "2024-2-5", "2024-02-05T", "2024-02-0x",
          " 2024-02-5", "2024--2-05", "2024-02-+", "", "2024/02/05", "２０２４-02-05"})
        EXPECT_FALSE(ReleaseDay::parse(text)) << text;
}

TEST(ReleaseDay, CountsUTCDaysFromInstants)
{
    // One second before 1970 belongs to day -1. Division that truncates towards zero would give
    // day 0.
    EXPECT_EQ(ReleaseDay::of(Date{-1}), ReleaseDay{-1});
    EXPECT_EQ(ReleaseDay::of(Date{0}), ReleaseDay{0});
    const Date midnight = ReleaseDay{19'782}.date();
    EXPECT_EQ(midnight, Date{19'782.0 * 86'400});
    EXPECT_EQ(ReleaseDay::of(midnight), ReleaseDay{19'782});
    // The last second of the day still counts to it; the next one, 86'400 after midnight, opens
    // day 19'783.
    EXPECT_EQ(ReleaseDay::of(midnight.adding(86'399)), ReleaseDay{19'782});
    EXPECT_EQ(ReleaseDay::of(midnight.adding(86'400)), ReleaseDay{19'783});
    const auto newYear = *ReleaseDay::parse("2024-01-01");
    EXPECT_EQ(newYear.adding(0), newYear);
    EXPECT_EQ(newYear.adding(-1).text(), "2023-12-31");
    // 2024 has 366 days, so this lands on the next New Year.
    EXPECT_EQ(newYear.adding(366).text(), "2025-01-01");
    EXPECT_LT(newYear, newYear.adding(1));
    // Equal days must hash alike, or the set would hold both.
    EXPECT_EQ(std::unordered_set<ReleaseDay>({newYear, newYear.adding(0)}).size(), 1u);
}

TEST(ReleaseDay, CodesAsAnObjectWithOneKey)
{
    EXPECT_EQ(platform::encodeJSON(ReleaseDay{19'723}), R"({"daysSince1970":19723})");
    EXPECT_EQ(platform::decodeJSON<ReleaseDay>(R"({"daysSince1970":-3})"), ReleaseDay{-3});
    // Neither a string, a fraction nor a bare number will do: the count must be whole and sit
    // under its key.
    for (const char* bad : {"{}", R"({"days":1})", R"({"daysSince1970":"1"})", R"({"daysSince1970":1.5})", "19723"})
        EXPECT_THROW(platform::decodeJSON<ReleaseDay>(bad), platform::DecodingError) << bad;
    // Counts beyond 64 bits are corrupted data, in either form of number.
    for (const char* beyond : {R"({"daysSince1970":9223372036854775808.0})", R"({"daysSince1970":9223372036854775808})",
                               R"({"daysSince1970":-9223372036854777856.0})", R"({"daysSince1970":1e19})"}) {
        // Caught by hand because the kind of error matters as well as its type.
        // 9223372036854775808 is one above the highest count, and -9223372036854777856.0 is the
        // next double below the lowest.
        try {
            platform::decodeJSON<ReleaseDay>(beyond);
            ADD_FAILURE() << "decoded " << beyond;
        } catch (const platform::DecodingError& error) {
            EXPECT_EQ(error.kind(), platform::DecodingError::Kind::dataCorrupted) << beyond;
        }
    }
    // The lowest count, even written as a double that rounds to it, decodes and prints.
    for (const char* lowest :
         {R"({"daysSince1970":-9223372036854775808})", R"({"daysSince1970":-9223372036854775809.0})"})
        EXPECT_EQ(platform::decodeJSON<ReleaseDay>(lowest).text(), "-25252734927764585-06-07") << lowest;
}

namespace {

// Dotted versions compared part by part as whole numbers.
int compareVersions(const std::string& a, const std::string& b)
{
    // Splits at the dots, so "1.10" becomes 1 and 10 and ranks above "1.2", which a comparison of
    // text would reverse.
    auto parts = [](const std::string& text) {
        std::vector<int> numbers;
        std::size_t start = 0;
        while (start <= text.size()) {
            const auto dot = text.find('.', start);
            // Without a further dot the length is huge and substr stops at the end of the text. An
            // empty or non-numeric part makes stoi throw, so the versions used here must be well
            // formed.
            numbers.push_back(std::stoi(text.substr(start, dot - start)));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        return numbers;
    };
    const auto x = parts(a), y = parts(b);
    // Vectors compare element by element, and a longer one ranks above its own prefix: "1.0" is
    // newer than "1".
    return x < y ? -1 : (y < x ? 1 : 0);
}

AppcastEntry entry(std::string version, std::string display = {})
{
    // The display text defaults to the version. Tests give it only to tell apart entries of equal
    // version.
    return AppcastEntry{version, display.empty() ? version : display, std::nullopt, std::nullopt};
}

} // namespace

TEST(UpdatePick, OffersTheFirstOfTheNewestEntries)
{
    // The two 1.5 entries tie for newest, and their display texts show that the earlier one is
    // offered.
    const std::vector<AppcastEntry> feed{entry("1.2"), entry("1.5", "1.5 (a)"), entry("1.5", "1.5 (b)")};
    EXPECT_EQ(UpdatePick::choose(feed, "1.0", compareVersions), UpdatePick::offer(entry("1.5", "1.5 (a)")));
    // An entry equal to the current version is not an update.
    EXPECT_EQ(UpdatePick::choose(feed, "1.5", compareVersions), UpdatePick::nothingNewer());
    EXPECT_EQ(UpdatePick::choose(feed, "2.0", compareVersions), UpdatePick::nothingNewer());
    EXPECT_EQ(UpdatePick::choose({}, "1.0", compareVersions), UpdatePick::nothingNewer());
    EXPECT_FALSE(UpdatePick::nothingNewer().offered());
    // Both orders are tried, so neither the first nor the last place in the feed can decide the
    // choice.
    for (const auto& order : {std::vector{entry("1.1"), entry("0.9")}, std::vector{entry("0.9"), entry("1.1")}})
        EXPECT_EQ(UpdatePick::choose(order, "1.0", compareVersions).offered()->version, "1.1");
    EXPECT_FALSE(UpdatePick::newest({}, compareVersions));
    // The other fields travel along unchanged.
    AppcastEntry full{"2.0", "Two", ReleaseDay{19'723}, platform::URL::parse("https://example.com/u.zip")};
    EXPECT_EQ(*UpdatePick::choose({full}, "1.0", compareVersions).offered(), full);
}
