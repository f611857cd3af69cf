#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The percent escapes of URLs: "%" and two hex digits standing for one byte.
namespace platform::percent {

/// The byte that the escape at `at` stands for; nothing when no "%" with two hex digits starts there.
std::optional<char> escapeAt(std::string_view text, std::size_t at);

/// Appends the escape of a byte: "%" and two upper-case hex digits.
void appendEscape(std::string& out, char byte);

/// Appends the text with every byte that `keeps` does not keep escaped.
template <typename Keeps>
void appendEncoded(std::string& out, std::string_view text, Keeps keeps)
{
    for (const char c : text) {
        if (keeps(c))
            out += c;
        else
            appendEscape(out, c);
    }
}

/// The unreserved characters of URLs (RFC 3986): ASCII letters and digits, "-", ".", "_" and "~".
constexpr bool isUnreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace platform::percent
