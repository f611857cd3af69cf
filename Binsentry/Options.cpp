#include "Binsentry/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace binsentry {

namespace {

std::optional<std::string> flagValue(const std::vector<std::string>& arguments, std::string_view flag)
{
    const auto found = std::ranges::find(arguments, flag);
    if (found == arguments.end() || std::next(found) == arguments.end())
        return std::nullopt;
    return *std::next(found);
}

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

} // namespace

std::optional<double> Options::limit(std::string_view text)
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
        return 0.0;
    if (error != std::errc() || !std::isfinite(value) || value > longestLimit)
        return std::nullopt;
    return negative ? 0.0 : value;
}

Options Options::read(const std::vector<std::string>& arguments, std::string_view home)
{
    Options options;
    if (const auto watch = flagValue(arguments, "--watch"))
        options.folder = uninstall::ItemPath(*watch);
    else
        options.folder = uninstall::ItemPath(std::string(home)).appending(".Trash");
    options.report = flagValue(arguments, "--report");
    if (const auto seconds = flagValue(arguments, "--for"))
        options.seconds = limit(*seconds);
    return options;
}

} // namespace binsentry
