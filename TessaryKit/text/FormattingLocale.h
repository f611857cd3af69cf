#pragma once

// What the kit texts write in the formatting locale besides sizes and percents: lists and long dates.
// Each thread keeps its own formatters, built again only when the locale changes.

#include "platform/time/Date.h"

#include <span>
#include <string>
#include <string_view>

namespace tessary::formatting {

/// The texts joined as a conjunction of standard width: "A, B, and C" in English.
std::string list(std::span<const std::string> items);

/// The day of a moment in UTC, in the long date style without time: "January 1, 1970" in English.
std::string longDate(platform::Date date);

/// A moment with an abbreviated date and a short time: "Dec 14, 2026, 4:05 PM" in English. `zone` is an
/// Olson time zone ("Europe/Paris"), empty for the machine's own.
std::string dateTime(platform::Date date, std::string_view zone = {});

/// A moment's day as an abbreviated month and the day's number: "Mar 5" in English. `zone` as for
/// `dateTime`.
std::string monthDay(platform::Date date, std::string_view zone = {});

} // namespace tessary::formatting
