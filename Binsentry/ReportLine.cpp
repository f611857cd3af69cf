#include "Binsentry/ReportLine.h"

#include <array>
#include <cstdint>
#include <unicode/utf8.h>

namespace binsentry {

namespace {

// The C1 control characters (U+0085, NEL, ends a line for a reader of Unicode) and the line and
// paragraph separators, which do too.
bool breaksLines(UChar32 character)
{
    return (character >= 0x80 && character <= 0x9F) || character == 0x2028 || character == 0x2029;
}

// Moves `at` past the well-formed UTF-8 sequence there, appending it to the line; false when there is
// none or when it holds a C1 control character or a line or paragraph separator.
bool appendSequence(std::string& line, std::string_view name, std::size_t& at)
{
    std::int32_t next = static_cast<std::int32_t>(at);
    UChar32 character = 0;
    U8_NEXT(name.data(), next, static_cast<std::int32_t>(name.size()), character);
    if (character < 0 || breaksLines(character))
        return false;
    line.append(name.substr(at, static_cast<std::size_t>(next) - at));
    at = static_cast<std::size_t>(next);
    return true;
}

} // namespace

std::string reportLine(std::string_view name)
{
    constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string line = "offer ";
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<std::uint8_t>(name[at]);
        if (byte == '\\') {
            line += "\\\\";
            ++at;
        } else if (byte >= 0x20 && byte < 0x7F) {
            line += name[at];
            ++at;
        } else if (byte >= 0x80 && appendSequence(line, name, at)) {
            continue;
        } else {
            line += "\\x";
            line += digits[byte >> 4];
            line += digits[byte & 0xF];
            ++at;
        }
    }
    return line;
}

} // namespace binsentry
