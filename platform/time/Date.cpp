/*
 * Takes the current time from the system clock and converts between seconds since 1970 and ISO
 * 8601 text in UTC. Both directions meet in `writable`, which splits a double into whole seconds
 * and nanoseconds and sets the range of years: the writer formats its result, and the parser uses
 * it only to refuse moments the writer could not name. Calendar arithmetic is left to
 * `std::chrono`, and the functions share no mutable state.
 */
#include "platform/time/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace platform {

Date Date::now()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return {std::chrono::duration<double>(since).count()};
}

namespace {

// The moments ISO 8601 text with a four-digit year names in UTC: 0000-01-01T00:00:00Z up to, not
// including, 10000-01-01T00:00:00Z.
constexpr long long earliestWritable = -62'167'219'200;
constexpr long long beyondWritable = 253'402'300'800;

struct WholeAndNanos {
    long long seconds;
    long long nanos;
};

// The date as whole seconds and nanoseconds as its text shows them; nothing when that text would need
// another year than 0000 to 9999.
std::optional<WholeAndNanos> writable(double secondsSince1970)
{
    // Checked as doubles before any conversion, which would be undefined for a date this far out.
    const double whole = std::floor(secondsSince1970);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(whole >= double(earliestWritable) && whole < double(beyondWritable)))
        return std::nullopt;
    // Because `whole` is a floor, the remainder is not negative even before 1970: -0.25 splits
    // into -1 second and 750,000,000 nanoseconds.
    WholeAndNanos split{static_cast<long long>(whole), std::llround((secondsSince1970 - whole) * 1e9)};
    // Rounding can fill up the second: 0.9999999999 gives 1,000,000,000 nanoseconds, which would
    // not fit nine digits, so it becomes second 1 with none.
    if (split.nanos >= 1'000'000'000) {
        split.seconds += 1;
        split.nanos -= 1'000'000'000;
    }
    if (split.seconds >= beyondWritable)
        return std::nullopt;
    return split;
}

} // namespace

std::optional<std::string> Date::iso8601() const
{
    using namespace std::chrono;
    const auto split = writable(secondsSince1970);
    if (!split)
        return std::nullopt;
    const long long seconds = split->seconds, nanos = split->nanos;
    // `floor` rather than a truncating cast keeps the time of day from going negative before 1970:
    // -1 falls on 1969-12-31 at 23:59:59.
    const auto day = floor<days>(sys_seconds{std::chrono::seconds{seconds}});
    const year_month_day ymd{day};
    const hh_mm_ss clock{std::chrono::seconds{seconds} - day.time_since_epoch()};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02lld", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(clock.hours().count()), int(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    std::string result = text;
    if (nanos != 0) {
        char fraction[32];
        std::snprintf(fraction, sizeof fraction, ".%09lld", nanos);
        std::string digits = fraction;
        // Stops before the point because `nanos` is not zero here: 500,000,000 is cut to ".5".
        while (digits.back() == '0')
            digits.pop_back();
        result += digits;
    }
    return result + "Z";
}

static bool readDigits(std::string_view text, std::size_t at, std::size_t count, int& value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<Date> Date::parseISO8601(std::string_view text)
{
    using namespace std::chrono;
    int y, mo, d, h, mi, s;
    // The size test must precede the direct indexing, which reaches up to `text[16]`; `readDigits`
    // checks its own bounds.
    if (!readDigits(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !readDigits(text, 5, 2, mo) ||
        text[7] != '-' || !readDigits(text, 8, 2, d) || (text[10] != 'T' && text[10] != 't') ||
        !readDigits(text, 11, 2, h) || text[13] != ':' || !readDigits(text, 14, 2, mi) || text[16] != ':' ||
        !readDigits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // Second 60 is let through for leap seconds; the sum below carries it into the next minute.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    std::size_t at = 19;
    long long nanos = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t start = at;
        long long scale = 100'000'000;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            nanos += (text[at] - '0') * scale;
            // After nine digits the scale is 0, so further digits are consumed but add nothing.
            scale /= 10;
            ++at;
        }
        if (at == start)
            return std::nullopt;
    }
    long long offset = 0;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int oh, om;
        // The colon is optional: "+05:30" and "+0530" read alike.
        const bool colon = at + 3 < text.size() && text[at + 3] == ':';
        if (!readDigits(text, at + 1, 2, oh) || !readDigits(text, at + (colon ? 4 : 3), 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offset = (oh * 3600LL + om * 60LL) * (text[at] == '-' ? -1 : 1);
        at += colon ? 6 : 5;
    } else {
        return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    const long long dayStart = sys_days{ymd}.time_since_epoch().count() * 86400LL;
    // Local time minus its offset is UTC: 12:00 at "+02:00" is 10:00Z.
    const long long seconds = dayStart + h * 3600LL + mi * 60LL + s - offset;
    // A zone offset or a long fraction can carry the moment past what the writer can name.
    const Date date{double(seconds) + double(nanos) / 1e9};
    if (!writable(date.secondsSince1970))
        return std::nullopt;
    return date;
}

} // namespace platform
