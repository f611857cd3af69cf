#pragma once

#include "platform/json/JSONFwd.h"
#include "platform/time/Date.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessary {

/// A calendar day as whole days since 1970-01-01, counted in UTC; written YYYY-MM-DD.
struct ReleaseDay {
    std::int64_t daysSince1970 = 0;

    /// The UTC day that holds the instant; one second before 1970 is day -1.
    static ReleaseDay of(platform::Date date);
    /// A day read from exactly ten characters "YYYY-MM-DD" (each part may begin with "+"); nothing for
    /// anything else or a day the Gregorian calendar does not have.
    static std::optional<ReleaseDay> parse(std::string_view text);

    /// 00:00 UTC of the day.
    platform::Date date() const;
    /// "%04d-%02d-%02d"; a year of five digits or more is printed whole.
    std::string text() const;
    /// The day n days later (earlier for a negative n); the first or last day a 64-bit count holds when
    /// the sum would pass it, as `of` gives for instants beyond them.
    ReleaseDay adding(std::int64_t days) const;

    friend bool operator==(const ReleaseDay&, const ReleaseDay&) = default;
    friend auto operator<=>(const ReleaseDay&, const ReleaseDay&) = default;
};

/// {"daysSince1970": <integer>}.
void to_json(platform::JSON& json, const ReleaseDay& day);
void from_json(const platform::JSON& json, ReleaseDay& day);

} // namespace tessary

template <>
struct std::hash<tessary::ReleaseDay> {
    std::size_t operator()(const tessary::ReleaseDay& day) const noexcept
    {
        return std::hash<std::int64_t>{}(day.daysSince1970);
    }
};
