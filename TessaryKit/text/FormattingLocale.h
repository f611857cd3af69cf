#pragma once

// What the kit texts write in the formatting locale besides sizes and percents: lists and long dates.
// Each thread keeps its own formatters, built again only when the locale changes.

#include "platform/time/Date.h"

#include <span>
#include <string>

namespace tessary::formatting {

/// The texts joined as a conjunction of standard width: "A, B, and C" in English.
std::string list(std::span<const std::string> items);

/// The day of a moment in UTC, in the long date style without time: "January 1, 1970" in English.
std::string longDate(platform::Date date);

} // namespace tessary::formatting
