#include "platform/time/DateFormat.h"

#include "platform/base/Fatal.h"
#include "platform/text/ICUText.h"

#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <string>

namespace platform {

struct DateFormat::Format {
    std::unique_ptr<icu::SimpleDateFormat> icu;
};

DateFormat::DateFormat(std::string_view pattern) : format_(std::make_unique<Format>())
{
    UErrorCode status = U_ZERO_ERROR;
    format_->icu =
        std::make_unique<icu::SimpleDateFormat>(icutext::fromUTF8(pattern), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status))
        fatal("The date pattern \"" + std::string(pattern) + "\" does not compile: " + u_errorName(status));
    // A text without a zone of its own is read in UTC, never in this machine's zone.
    format_->icu->adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
    // Lenient reading rolls "32 Mar" over into April. Either way a weekday that does not match the
    // date is taken: the day of the month, set after it, decides.
    format_->icu->setLenient(false);
}

DateFormat::~DateFormat() = default;

std::optional<Date> DateFormat::parse(std::string_view text) const
{
    const icu::UnicodeString input = icutext::fromUTF8(text);
    icu::ParsePosition position(0);
    const UDate millis = format_->icu->parse(input, position);
    // ICU stops at the end of the pattern and reports success for what it read: text left over
    // (" extra") is no date.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return Date{millis / 1000.0};
}

} // namespace platform
