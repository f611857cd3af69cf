#pragma once

// Texts with placeholders in the form string tables write them: "%@" stands for a text and "%lld" for
// a whole number, taken in order; "%1$@" and "%2$lld" name their value by its place, so that a
// translation may move the values. A format may come from a file a translator wrote, so it is never
// handed to printf: the values are put in here, and nothing else in the format has a meaning. "%%"
// writes one "%", and a "%" before anything else stands for itself ("100%", "%d", "%s").

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::format {

enum class Kind : std::uint8_t {
    text,    ///< "%@"
    integer, ///< "%lld", written in decimal digits without grouping
};

/// One placeholder of a format: which value it takes, counted from 0, and of which kind.
struct Placeholder {
    std::size_t value = 0;
    Kind kind = Kind::text;

    friend auto operator<=>(const Placeholder&, const Placeholder&) = default;
};

/// A value for a placeholder: a whole number for "%lld", a text for "%@".
using Value = std::variant<std::int64_t, std::string_view>;

/// The placeholders of a format in the order they appear. Placeholders without a place take the
/// values in order among themselves ("%@ %2$@ %@" takes values 0, 1 and 1); a place is 1 to 999.
std::vector<Placeholder> placeholders(std::string_view format);

/// True when both formats take the same values: the same placeholders, counted by the value each
/// takes and its kind, whatever their order in the text. A translation that does not is not used.
bool takesSameValues(std::string_view format, std::string_view other);

/// The format with its placeholders filled and "%%" made "%". A placeholder whose value is missing or
/// of the other kind is left as written. Values are put in literally: a text holding "%@" stays so.
std::string substitute(std::string_view format, std::span<const Value> values);

/// The kind of placeholder a value of type `T` fills: whole numbers go in "%lld", all else in "%@".
template <typename T>
inline constexpr Kind kindOf = Kind::text;
template <>
inline constexpr Kind kindOf<std::int64_t> = Kind::integer;

/// One text of a string table with the values it takes; calling it with them gives the text that
/// `lookup` finds for its key, or its English form.
template <auto lookup, typename... Values>
struct TableText {
    std::string_view key;
    std::string_view english;

    static constexpr std::array<Kind, sizeof...(Values)> kinds{kindOf<Values>...};

    std::string operator()(Values... values) const
    {
        const std::array<Value, sizeof...(Values)> all{Value(values)...};
        return lookup(key, english, all);
    }
};

/// A text of a string table as a row of the list of all of them.
struct TableRow {
    std::string_view key;
    std::string_view english;
    std::span<const Kind> kinds;
};

} // namespace platform::format
