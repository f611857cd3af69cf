#pragma once

#include "platform/time/Date.h"

#include <memory>
#include <optional>
#include <string_view>

namespace platform {

/// Reads dates written in one fixed pattern of ICU's date-format syntax ("EEE, dd MMM yyyy HH:mm:ss Z")
/// in the "en_US_POSIX" locale, strictly: a field out of range ("32 Mar") is no date, and the pattern
/// must take the whole text. A weekday must be a weekday's name but is not checked against the date:
/// the day, month and year say which day it is, and feeds often carry a weekday that does not match,
/// so "Mon, 05 Mar 2024" reads as Tuesday the 5th. Not safe to share between threads; make one per
/// thread.
class DateFormat {
public:
    /// A pattern is written in the code, so one that ICU refuses stops the program.
    explicit DateFormat(std::string_view pattern);
    ~DateFormat();
    DateFormat(const DateFormat&) = delete;
    DateFormat& operator=(const DateFormat&) = delete;

    std::optional<Date> parse(std::string_view text) const;

private:
    struct Format;
    std::unique_ptr<Format> format_;
};

} // namespace platform
