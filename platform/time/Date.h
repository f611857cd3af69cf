#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A point in time with sub-second precision: seconds since 1970-01-01 00:00:00 UTC.
struct Date {
    double secondsSince1970 = 0;

    /// Seconds between 1970 and the Mac's reference date, 2001-01-01 00:00:00 UTC.
    static constexpr double referenceOffset = 978'307'200;

    static Date now();
    static Date fromReferenceDate(double seconds) { return {seconds + referenceOffset}; }
    /// 0001-01-01 and 4001-01-01: earlier and later than any date the system meets.
    static Date distantPast() { return fromReferenceDate(-63'114'076'800); }
    static Date distantFuture() { return fromReferenceDate(63'113'904'000); }

    double sinceReferenceDate() const { return secondsSince1970 - referenceOffset; }
    Date adding(double seconds) const { return {secondsSince1970 + seconds}; }
    double since(Date other) const { return secondsSince1970 - other.secondsSince1970; }

    /// ISO 8601 in UTC, "2024-02-29T12:00:00Z", with as many fraction digits (up to nine) as it takes
    /// to read back the same date. Nothing for a date that four digits of year cannot name (before
    /// 0000-01-01 or from 10000-01-01 on, once rounded to the nanosecond) or that is not a number.
    std::optional<std::string> iso8601() const;
    /// Reads "YYYY-MM-DDTHH:MM:SS" with an optional fraction and a "Z" or "±HH:MM" zone; nothing otherwise,
    /// and nothing for a moment that an offset carries out of the years 0000 to 9999 in UTC, which
    /// `iso8601` could not write back.
    static std::optional<Date> parseISO8601(std::string_view text);

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

} // namespace platform
