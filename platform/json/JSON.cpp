/*
 * Reads and writes JSON text and holds the parts of the coding that need no template: the errors,
 * dates and Base64. Text that cannot be parsed gives nothing, while faults found in coding a value
 * are thrown as DecodingError or EncodingError. The date coding is one variable per thread:
 * DateCodingScope sets it and puts it back, and decodeDate and encodeDate read it at each call.
 */
#include "platform/json/JSON.h"

namespace platform::json {

std::optional<JSON> parse(std::string_view text)
{
    // With exceptions off the parser marks a failure by a discarded value, which differs from the
    // null that the valid text "null" gives.
    JSON value = JSON::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<JSON> parse(const Bytes& data)
{
    return parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

namespace {

// nlohmann writes a number that is not finite as null, which reads back as something else.
void refuseNonFinite(const JSON& value)
{
    if (value.is_number_float()) {
        if (!std::isfinite(value.get<double>()))
            throw EncodingError("Unable to encode " + std::to_string(value.get<double>()) + " directly in JSON.");
    } else if (value.is_structured()) {
        // Iterating an object yields its values, so numbers at every depth are reached, one
        // recursion per level.
        for (const auto& element : value)
            refuseNonFinite(element);
    }
}

} // namespace

std::string dump(const JSON& value)
{
    refuseNonFinite(value);
    try {
        // -1 means no indentation and false leaves non-ASCII text unescaped. The strict handler
        // throws on invalid UTF-8 instead of replacing or dropping bytes.
        return value.dump(-1, ' ', false, JSON::error_handler_t::strict);
    } catch (const JSON::type_error& error) {
        throw EncodingError(std::string("Unable to encode text that is not UTF-8 (") + error.what() + ").");
    }
}

static const char* typeName(const JSON& value) { return value.type_name(); }

// Never returns, like corrupted, so callers go on after the check as if it had held.
void typeMismatch(std::string_view expected, const JSON& found)
{
    throw DecodingError(DecodingError::Kind::typeMismatch,
                        "Expected " + std::string(expected) + " but found " + typeName(found) + " instead.");
}

void corrupted(const std::string& message) { throw DecodingError(DecodingError::Kind::dataCorrupted, message); }

// The result refers to the argument itself and is valid only as long as that is.
const JSON& object(const JSON& value)
{
    if (!value.is_object())
        typeMismatch("an object", value);
    return value;
}

static thread_local DateCoding currentDateCoding = DateCoding::standard;

DateCoding dateCoding() { return currentDateCoding; }

// The old coding is saved before the new one is set, so scopes nest. They must end in reverse
// order, on the thread that began them.
DateCodingScope::DateCodingScope(DateCoding coding) : previous_(currentDateCoding) { currentDateCoding = coding; }

DateCodingScope::~DateCodingScope() { currentDateCoding = previous_; }

// Dates are ISO 8601 text; by default a number is read as seconds since the Mac's reference date, the
// default form of the Mac's coder, so that both kinds of stored files read back. Either way a date is
// only taken when it can be written again.
Date decodeDate(const JSON& value)
{
    // Under iso8601 a number skips this branch and fails below as a type mismatch.
    if (value.is_number() && currentDateCoding == DateCoding::standard) {
        const Date date = Date::fromReferenceDate(value.get<double>());
        if (!date.iso8601())
            corrupted("Date " + value.dump() + " lies outside the years 0000 to 9999.");
        return date;
    }
    if (!value.is_string())
        typeMismatch("a date", value);
    auto date = Date::parseISO8601(value.get_ref<const std::string&>());
    if (!date)
        corrupted("Expected date string to be ISO8601-formatted.");
    return *date;
}

JSON encodeDate(Date date)
{
    // Rounds down rather than toward zero, so times before 1970 also go to the earlier second:
    // -0.5 becomes -1.
    const auto text =
        currentDateCoding == DateCoding::iso8601 ? Date{std::floor(date.secondsSince1970)}.iso8601() : date.iso8601();
    if (!text)
        throw EncodingError("Unable to encode the date " + std::to_string(date.secondsSince1970) +
                            " as ISO 8601 text: it lies outside the years 0000 to 9999.");
    return JSON(*text);
}

static const char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encodeBase64(const Bytes& data)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The bound adds to i because size() - 2 would wrap around for fewer than two bytes. The bytes
    // 77, 97, 110 split into 19, 22, 5, 46, written "TWFu".
    for (; i + 2 < data.size(); i += 3) {
        const unsigned v = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8 | data[i + 2];
        text += base64Alphabet[v >> 18];
        text += base64Alphabet[(v >> 12) & 63];
        text += base64Alphabet[(v >> 6) & 63];
        text += base64Alphabet[v & 63];
    }
    // One byte left fills two characters, the missing bits being zero: 77 gives 19 and 16, so
    // "TQ==". With nothing left neither branch runs.
    if (i + 1 == data.size()) {
        const unsigned v = unsigned(data[i]) << 16;
        text += base64Alphabet[v >> 18];
        text += base64Alphabet[(v >> 12) & 63];
        text += "==";
    } else if (i + 2 == data.size()) {
        const unsigned v = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8;
        text += base64Alphabet[v >> 18];
        text += base64Alphabet[(v >> 12) & 63];
        text += base64Alphabet[(v >> 6) & 63];
        text += '=';
    }
    return text;
}

// The inverse of encodeBase64, and strict: white space or left-out padding is corrupted data.
// Empty text gives no bytes.
Bytes decodeBase64(std::string_view text)
{
    auto valueOf = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    if (text.size() % 4 != 0)
        corrupted("Encountered Data is not valid Base64.");
    Bytes data;
    data.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the last group; elsewhere '=' falls
            // through to valueOf, which rejects it.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++padding;
            } else {
                v[k] = valueOf(c);
                // A valid character after padding, as in "TQ=A", is refused too.
                if (v[k] < 0 || padding)
                    corrupted("Encountered Data is not valid Base64.");
            }
        }
        // For "TQ==" the bits are 0x4D0000; with a padding of 2 only the top byte, 77, is kept.
        const unsigned bits = unsigned(v[0]) << 18 | unsigned(v[1]) << 12 | unsigned(v[2]) << 6 | unsigned(v[3]);
        data.push_back(std::uint8_t(bits >> 16));
        if (padding < 2)
            data.push_back(std::uint8_t(bits >> 8));
        if (padding < 1)
            data.push_back(std::uint8_t(bits));
    }
    return data;
}

} // namespace platform::json
