#pragma once

// The text form of an enumeration without payloads whose text is the case name itself, as the
// Mac's coders write such enumerations: one table per type gives the names in declaration order,
// and the type's own functions answer from it. The enumeration and its table both expand the one
// list of its cases, a `.def` file:
//
//     // Tier.def
//     TIER(certain, "certain")
//     TIER(likely, "likely")
//
//     // Tier.h
//     enum class Tier : std::uint8_t {
//     #define TIER(name, text) name,
//     #include "Tier.def"
//     #undef TIER
//     };
//
//     // Tier.cpp
//     constexpr auto tierNames = platform::caseNames<Tier>("Tier", {
//     #define TIER(name, text) text,
//     #include "Tier.def"
//     #undef TIER
//     });
//     PLATFORM_CASE_CODEC(Tier, tierNames, tierNamed)
//
// The table is named after its type: a library's sources compile in batches (unity builds), where the
// tables of two files would otherwise meet.

#include "platform/json/JSON.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The names of the cases of `E`, whose cases count up from 0 in declaration order.
template <typename E, std::size_t N>
struct CaseNames {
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

/// The table of `E` from the names of its cases in declaration order.
template <typename E, std::size_t N>
constexpr CaseNames<E, N> caseNames(std::string_view type, const std::string_view (&names)[N])
{
    CaseNames<E, N> table{type, {}};
    for (std::size_t i = 0; i < N; ++i)
        table.names[i] = names[i];
    return table;
}

} // namespace platform

/// Defines what the header of an enumeration coded by its case names declares, all answered by its
/// table: `rawValue` and the case with exactly a name (`namedFunction`), then the JSON coding.
#define PLATFORM_CASE_TEXT(Type, table, namedFunction)                                                                 \
    std::string_view rawValue(Type value) { return (table).name(value); }                                              \
    std::optional<Type> namedFunction(std::string_view raw) { return (table).named(raw); }
#define PLATFORM_CASE_JSON(Type, table)                                                                                \
    void to_json(platform::JSON& json, Type value) { json = (table).encode(value); }                                   \
    void from_json(const platform::JSON& json, Type& value) { value = (table).decode(json); }
#define PLATFORM_CASE_CODEC(Type, table, namedFunction)                                                                \
    PLATFORM_CASE_TEXT(Type, table, namedFunction)                                                                     \
    PLATFORM_CASE_JSON(Type, table)
