#pragma once

// The text form of an enumeration without payloads whose text is the case name itself, as the
// Mac's coders write such enumerations: one table per type gives the names in declaration order,
// and the type's own functions answer from it.

#include "platform/json/JSON.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The names of the cases of `E`, whose cases count up from 0 in declaration order.
template <typename E, std::size_t N> struct CaseNames {
    /// The type's name, as decoding errors give it.
    std::string_view type;
    std::array<std::string_view, N> names;

    constexpr std::string_view name(E value) const { return names[static_cast<std::size_t>(value)]; }

    /// The case named exactly so, letter case included; nothing for any other text.
    constexpr std::optional<E> named(std::string_view text) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (names[i] == text)
                return static_cast<E>(i);
        return std::nullopt;
    }

    /// Every case in declaration order.
    constexpr std::array<E, N> all() const
    {
        std::array<E, N> cases{};
        for (std::size_t i = 0; i < N; ++i)
            cases[i] = static_cast<E>(i);
        return cases;
    }

    JSON encode(E value) const { return JSON(std::string(name(value))); }

    /// A string naming a case; a type mismatch for anything but a string, data corrupted for another text.
    E decode(const JSON& value) const
    {
        const auto text = json::decode<std::string>(value);
        const auto found = named(text);
        if (!found)
            json::corrupted("Cannot initialize " + std::string(type) + " from invalid String value " + text);
        return *found;
    }
};

} // namespace platform
