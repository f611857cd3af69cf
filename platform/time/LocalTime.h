#pragma once

#include "platform/time/Date.h"

namespace platform {

/// A moment as the machine's local time zone shows it, in the proleptic Gregorian calendar.
struct LocalTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// The local time of a date, seconds truncated; 1970-01-01 00:00:00 when it has none.
    static LocalTime of(Date date);

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

} // namespace platform
