#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A 128-bit universally unique identifier; written as upper-case hex groups 8-4-4-4-12.
struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    /// A new random (version 4) identifier.
    static UUID random();
    /// Reads the 8-4-4-4-12 hex form in either letter case; nothing for any other text.
    static std::optional<UUID> parse(std::string_view text);

    std::string string() const;

    friend bool operator==(const UUID&, const UUID&) = default;
    friend auto operator<=>(const UUID&, const UUID&) = default;
};

} // namespace platform

template <>
struct std::hash<platform::UUID> {
    std::size_t operator()(const platform::UUID& id) const noexcept;
};
