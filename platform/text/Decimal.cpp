#include "platform/text/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

// Whether a number too small or too large for a double is the small kind: the power of its first
// significant digit, read from the text, is negative. An estimate that may be one off serves, as a
// number out of range lies hundreds of powers away from 1.
bool tooSmall(std::string_view digits, bool hex)
{
    const int base = hex ? 4 : 1; // powers of 2 per hexadecimal digit, of 10 per decimal one
    const auto exponentAt = digits.find_first_of(hex ? "pP" : "eE");
    long long power = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view exponent = digits.substr(exponentAt + 1);
        const bool negative = exponent.starts_with('-');
        if (negative || exponent.starts_with('+'))
            exponent.remove_prefix(1);
        for (const char digit : exponent)
            power = std::min(power * 10 + (digit - '0'), 1'000'000'000LL);
        if (negative)
            power = -power;
        digits = digits.substr(0, exponentAt);
    }
    const auto point = std::min(digits.find('.'), digits.size());
    const auto first = digits.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return true;
    const auto places = static_cast<long long>(first < point ? point - first - 1 : 0) -
                        static_cast<long long>(first < point ? 0 : first - point);
    return power + base * places < 0;
}

std::optional<std::int64_t> signedDigits(std::string_view text, bool minusAllowed)
{
    const bool minus = minusAllowed && text.starts_with('-');
    if (minus || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Read with the sign, so that the most negative number reads as well.
    std::int64_t value = 0;
    const char* begin = minus ? text.data() - 1 : text.data();
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int64_t> decimalInteger(std::string_view text) { return signedDigits(text, true); }

std::optional<std::int64_t> unsignedDecimal(std::string_view text) { return signedDigits(text, false); }

std::optional<double> cNumber(std::string_view text)
{
    // from_chars reads the C notation whatever the process's locale; it takes no sign of its own
    // before a hexadecimal number, nor a "+" at all.
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    if (hex)
        text.remove_prefix(2);
    if (text.empty() || text.starts_with('-') || text.starts_with('+'))
        return std::nullopt;
    double value = 0;
    const auto format = hex ? std::chars_format::hex : std::chars_format::general;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, format);
    if (end != text.data() + text.size())
        return std::nullopt;
    // A number closer to 0 than a double holds is refused by the reader; it is as good as 0.
    if (error == std::errc::result_out_of_range && tooSmall(text, hex))
        return negative ? -0.0 : 0.0;
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace platform
