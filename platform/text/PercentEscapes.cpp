/*
 * Reads and writes one percent escape at a time, as a single byte, whatever character that byte
 * belongs to.
 */
#include "platform/text/PercentEscapes.h"

namespace platform::percent {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<char> escapeAt(std::string_view text, std::size_t at)
{
    // The bounds test comes first, so nothing past the end is read: in "%41" the last digit is at
    // 2, below the size of 3.
    if (at + 2 >= text.size() || text[at] != '%')
        return std::nullopt;
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return static_cast<char>(high * 16 + low);
}

void appendEscape(std::string& out, char byte)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    // A plain char may be signed; as unsigned, 0xE9 splits into 14 and 9 and gives "%E9".
    const auto value = static_cast<unsigned char>(byte);
    out += '%';
    out += hex[value >> 4];
    out += hex[value & 15];
}

} // namespace platform::percent
