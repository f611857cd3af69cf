/*
 * Reads format strings with "%@" for text, "%lld" for integers, numbered forms such as "%2$@", and
 * "%%" for a percent sign. tokenAt classifies a single "%", scan walks the string and hands
 * literal runs and placeholders to two callbacks, and the public functions are built on that walk.
 * Because they share it, listing, comparing and substituting agree on what a placeholder is.
 */
#include "platform/text/FormatText.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace platform::format {

namespace {

constexpr std::size_t placeLimit = 999;

// What stands at a "%": a placeholder, an escaped "%", or nothing known (the "%" is literal).
struct Token {
    enum class Type { placeholder, percent, literal } type = Type::literal;
    std::size_t length = 1;
    Kind kind = Kind::text;
    std::optional<std::size_t> place; ///< the value's index, when the placeholder names it
};

// Expects at to be the index of a "%". For "%2$lld" it returns place 1, as indexes count from 0,
// and length 6.
Token tokenAt(std::string_view format, std::size_t at)
{
    std::string_view rest = format.substr(at + 1);
    if (rest.starts_with('%'))
        return {.type = Token::Type::percent, .length = 2, .kind = Kind::text, .place = std::nullopt};
    std::size_t used = 1;
    std::optional<std::size_t> place;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    if (digits > 0) {
        // Leaves forms such as "%5", "%01$@" and "%1000$@" as literal text.
        if (digits > 3 || digits >= rest.size() || rest[digits] != '$' || rest[0] == '0')
            return {};
        std::size_t number = 0;
        std::from_chars(rest.data(), rest.data() + digits, number);
        if (number < 1 || number > placeLimit)
            return {};
        place = number - 1;
        used += digits + 1;
        rest.remove_prefix(digits + 1);
    }
    if (rest.starts_with('@'))
        return {.type = Token::Type::placeholder, .length = used + 1, .kind = Kind::text, .place = place};
    if (rest.starts_with("lld"))
        return {.type = Token::Type::placeholder, .length = used + 3, .kind = Kind::integer, .place = place};
    return {};
}

// Hands each run of literal text to `literal`, and each placeholder with its written form to `found`.
template <typename Literal, typename Found>
void scan(std::string_view format, Literal&& literal, Found&& found)
{
    // Moved on by unnumbered placeholders alone: "%@ %2$@ %@" takes the values 0, 1 and 1.
    std::size_t next = 0;
    std::size_t start = 0;
    std::size_t at = format.find('%');
    while (at != std::string_view::npos) {
        const Token token = tokenAt(format, at);
        switch (token.type) {
        case Token::Type::literal:
            // start stays put, so this "%" goes out with the run around it.
            break;
        case Token::Type::percent:
            // Includes the first "%" and skips the second: "50%% off" gives "50%" and then " off".
            literal(format.substr(start, at + 1 - start));
            start = at + token.length;
            break;
        case Token::Type::placeholder:
            literal(format.substr(start, at - start));
            found(Placeholder{token.place ? *token.place : next++, token.kind}, format.substr(at, token.length));
            start = at + token.length;
            break;
        }
        at = format.find('%', at + token.length);
    }
    literal(format.substr(start));
}

} // namespace

std::vector<Placeholder> placeholders(std::string_view format)
{
    std::vector<Placeholder> result;
    scan(
        format, [](std::string_view) {},
        [&](Placeholder placeholder, std::string_view) { result.push_back(placeholder); });
    return result;
}

bool takesSameValues(std::string_view format, std::string_view other)
{
    auto a = placeholders(format);
    auto b = placeholders(other);
    if (a.size() != b.size())
        return false;
    // Sorted so that order doesn't matter: "%2$@ %1$@" matches "%@ %@". Repeats do count.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

std::string substitute(std::string_view format, std::span<const Value> values)
{
    std::string result;
    result.reserve(format.size() + 16 * values.size());
    scan(
        format, [&](std::string_view text) { result.append(text); },
        [&](Placeholder placeholder, std::string_view written) {
            // A placeholder without a value stays in the result as written.
            if (placeholder.value >= values.size()) {
                result.append(written);
                return;
            }
            const Value& value = values[placeholder.value];
            if (placeholder.kind == Kind::text && std::holds_alternative<std::string_view>(value)) {
                result.append(std::get<std::string_view>(value));
            } else if (placeholder.kind == Kind::integer && std::holds_alternative<std::int64_t>(value)) {
                // The longest value, -9223372036854775808, has 20 characters, so to_chars can't
                // run out of room.
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, std::get<std::int64_t>(value)).ptr;
                result.append(digits, end);
            } else {
                // A value of the other kind isn't converted; the placeholder stays visible.
                result.append(written);
            }
        });
    return result;
}

} // namespace platform::format
