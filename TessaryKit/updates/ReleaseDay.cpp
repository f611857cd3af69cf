/*
 * Converts a count of days since 1970-01-01 to and from instants, text and JSON. Parsing and
 * printing both shift the date by whole 400-year cycles into a range the chrono calendar types can
 * hold, let those types do the calendar work, then shift back. Taking the day of an instant and
 * adding days clamp to the ends of the 64-bit range instead of overflowing.
 */
#include "TessaryKit/updates/ReleaseDay.h"

#include "platform/json/JSON.h"
#include "platform/text/Decimal.h"
#include "platform/text/Unicode.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace tessary {

namespace {

using namespace std::chrono;

// The Gregorian calendar repeats every 400 years, which are 146097 days. Days and years are moved into
// the cycle 1970-2369 for the calendar types of <chrono> and moved back by whole cycles, so that any
// day of a 64-bit count has its date.
constexpr std::int64_t cycleDays = 146'097;
constexpr std::int64_t cycleYears = 400;

// Rounds towards minus infinity, where C++ division rounds towards zero. For -1 and 400 the
// quotient is 0 with remainder -1, so the result is -1: dates before 1970 land in the cycle
// before.
std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    const std::int64_t quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

} // namespace

ReleaseDay ReleaseDay::of(platform::Date date)
{
    const double days = std::floor(date.secondsSince1970 / 86'400.0);
    constexpr double limit = 9.2e18;
    // The limit lies just below 2^63, which keeps the cast below defined. Written as a negated
    // range test, it also catches NaN, which gives the lowest day.
    if (!(days > -limit && days < limit))
        return {days > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min()};
    return {static_cast<std::int64_t>(days)};
}

std::optional<ReleaseDay> ReleaseDay::parse(std::string_view text)
{
    if (platform::unicode::characterCount(text) != 10)
        return std::nullopt;
    // Empty pieces are kept, so "-999-01-01" makes four and is refused.
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const auto dash = text.find('-', start);
        pieces.push_back(text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos)
            break;
        start = dash + 1;
    }
    if (pieces.size() != 3)
        return std::nullopt;
    const auto y = platform::unsignedDecimal(pieces[0]), m = platform::unsignedDecimal(pieces[1]),
               d = platform::unsignedDecimal(pieces[2]);
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31)
        return std::nullopt;
    // For 1969-12-31, cycles is -1 and the year becomes 2369; that date is day 146096, and taking
    // off 146097 gives -1.
    const std::int64_t cycles = floorDivide(*y - 1970, cycleYears);
    const year_month_day date{year{static_cast<int>(*y - cycles * cycleYears)}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    if (!date.ok())
        return std::nullopt;
    return ReleaseDay{sys_days{date}.time_since_epoch().count() + cycles * cycleDays};
}

platform::Date ReleaseDay::date() const { return {static_cast<double>(daysSince1970) * 86'400.0}; }

ReleaseDay ReleaseDay::adding(std::int64_t n) const
{
    std::int64_t sum = 0;
    // A sum overflows only when both numbers have the same sign, so the sign of n tells which end
    // was passed.
    if (__builtin_add_overflow(daysSince1970, n, &sum))
        return {n > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min()};
    return {sum};
}

std::string ReleaseDay::text() const
{
    // The day within its cycle as a remainder: cycles × cycleDays itself lies below the lowest 64-bit
    // value for the days nearest it.
    const std::int64_t cycles = floorDivide(daysSince1970, cycleDays);
    std::int64_t withinCycle = daysSince1970 % cycleDays;
    if (withinCycle < 0)
        withinCycle += cycleDays;
    const year_month_day date{sys_days{days{withinCycle}}};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u",
                  static_cast<long long>(int(date.year()) + cycles * cycleYears), unsigned(date.month()),
                  unsigned(date.day()));
    return buffer;
}

void to_json(platform::JSON& json, const ReleaseDay& day)
{
    json = platform::JSON::object();
    platform::json::put(json, "daysSince1970", day.daysSince1970);
}

void from_json(const platform::JSON& json, ReleaseDay& day)
{
    day.daysSince1970 = platform::json::field<std::int64_t>(json, "daysSince1970");
}

} // namespace tessary
