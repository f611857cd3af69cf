#include "platform/time/LocalTime.h"

#include <cmath>
#include <ctime>

namespace platform {

LocalTime LocalTime::of(Date date)
{
    // A date beyond what a time_t holds has no local time; converting it would be undefined.
    const double whole = std::floor(date.secondsSince1970);
    if (!(whole >= -0x1p62 && whole <= 0x1p62))
        return {};
    const std::time_t seconds = static_cast<std::time_t>(whole);
    std::tm parts{};
    if (!::localtime_r(&seconds, &parts))
        return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

} // namespace platform
