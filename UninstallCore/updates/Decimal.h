#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall::Updates {

/// An optional sign, then decimal digits and nothing else, within 64 bits: how feeds and the App Store
/// write sizes. Nothing for anything else, a 20-digit number included.
inline std::optional<std::int64_t> decimalInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace uninstall::Updates
