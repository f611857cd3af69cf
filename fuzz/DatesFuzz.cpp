// Dates from outside, as text and as numbers: reading and writing them never crash or overflow, and
// what reads is written as text that reads back to the same text.
//
// The first byte picks the reader: 0 an ISO 8601 text, 1 a release day's text, 2 a date as the eight
// bytes of a double, 3 a release day as the eight bytes of a 64-bit count, followed by eight more for a
// count of days to add.

#include "TessaryKit/updates/ReleaseDay.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/JSON.h"
#include "platform/time/Date.h"
#include "platform/time/LocalTime.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

using platform::Date;
using tessary::ReleaseDay;

template <typename T>
T number(std::string_view bytes)
{
    T value{};
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
    return value;
}

void writeDate(Date date)
{
    (void)platform::LocalTime::of(date);
    const ReleaseDay day = ReleaseDay::of(date);
    (void)day.text();
    (void)day.date();
    const auto text = date.iso8601();
    if (!text)
        return;
    const auto again = Date::parseISO8601(*text);
    fuzz::check(again.has_value(), "a date's text reads");
    fuzz::check(again->iso8601() == text, "a date's text reads back to the same text");
    // The stores write whole seconds, the standard coding every digit of the text.
    for (const auto coding : {platform::json::DateCoding::standard, platform::json::DateCoding::iso8601}) {
        const platform::json::DateCodingScope scope(coding);
        const platform::JSON written = platform::json::encodeDate(date);
        const Date read = platform::json::decodeDate(written);
        fuzz::check(platform::json::encodeDate(read) == written, "a date read from JSON is written the same");
        if (coding == platform::json::DateCoding::standard)
            fuzz::check(read.iso8601() == text, "a date written as JSON reads back to the same text");
    }
}

void writeDay(ReleaseDay day)
{
    const std::string text = day.text();
    (void)day.date();
    if (day.daysSince1970 > -10'000'000'000 && day.daysSince1970 < 10'000'000'000)
        fuzz::check(ReleaseDay::of(day.date()) == day, "the start of a day falls on that day");
    if (text.size() == 10 && text[0] != '-') {
        const auto again = ReleaseDay::parse(text);
        fuzz::check(again == day, "a day's text reads back as that day");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        if (const auto date = Date::parseISO8601(rest)) {
            fuzz::check(date->iso8601().has_value(), "a date that reads can be written");
            writeDate(*date);
        }
        break;
    case 1:
        if (const auto day = ReleaseDay::parse(rest))
            writeDay(*day);
        break;
    case 2:
        writeDate(Date{number<double>(rest)});
        break;
    case 3: {
        const ReleaseDay day{number<std::int64_t>(rest)};
        writeDay(day);
        writeDay(day.adding(number<std::int64_t>(rest.substr(std::min<std::size_t>(8, rest.size())))));
        break;
    }
    }
    return 0;
}
