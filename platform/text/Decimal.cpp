#include "platform/text/Decimal.h"

#include <charconv>

namespace platform {

namespace {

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

} // namespace platform
