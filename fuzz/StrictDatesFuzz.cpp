// Dates in a fixed pattern from outside (a feed's publication dates): reading never crashes; the
// pattern takes the whole text, so nothing added after a date reads; the weekday is a name only, so
// a date read with another weekday's name is the same date.
//
// The input is the text, read in both patterns a feed's dates come in.

#include "fuzz/FuzzInput.h"
#include "platform/time/DateFormat.h"

#include <algorithm>
#include <array>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const platform::DateFormat numericZone("EEE, dd MMM yyyy HH:mm:ss Z");
    static const platform::DateFormat namedZone("EEE, dd MMM yyyy HH:mm:ss zzz");
    static constexpr std::array<std::string_view, 7> weekdays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const platform::DateFormat* format : {&numericZone, &namedZone}) {
        const auto date = format->parse(text);
        if (!date)
            continue;
        fuzz::check(!format->parse(std::string(text) + "x"), "the pattern takes the whole text");
        // A text that starts with a weekday's short name and its comma.
        if (text.size() < 4 || text[3] != ',' ||
            std::find(weekdays.begin(), weekdays.end(), text.substr(0, 3)) == weekdays.end())
            continue;
        for (const auto weekday : weekdays)
            fuzz::check(format->parse(std::string(weekday) + std::string(text.substr(3))) == date,
                        "a date reads the same whatever its weekday's name");
    }
    return 0;
}
