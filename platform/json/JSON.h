#pragma once

// JSON coding in the style of the Mac's keyed coders: records are objects keyed by field name,
// an absent optional is an absent key, and decoding failures say which kind of fault they are.
//
// A codable type T provides, found by argument-dependent lookup:
//     void to_json(platform::JSON&, const T&);
//     void from_json(const platform::JSON&, T&);   // throws DecodingError
// and the helpers below compose lists, optionals, dictionaries and dates around it.

#include "platform/base/Bytes.h"
#include "platform/base/UUID.h"
#include "platform/json/JSONFwd.h"
#include "platform/time/Date.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

namespace json {

/// Parses JSON text of any shape; nothing when it is not JSON. Never throws.
std::optional<JSON> parse(std::string_view text);
std::optional<JSON> parse(const Bytes& data);

/// Compact text with keys in sorted order and no white space. Throws EncodingError for a number that is
/// not finite or a text or key that is not UTF-8, which JSON text cannot hold unchanged.
std::string dump(const JSON& value);

[[noreturn]] void typeMismatch(std::string_view expected, const JSON& found);
[[noreturn]] void corrupted(const std::string& message);

template <typename T>
struct IsOptional : std::false_type {
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
};
template <typename T>
struct IsVector : std::false_type {
};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
};
template <typename T>
struct IsSet : std::false_type {
};
template <typename T>
struct IsSet<std::set<T>> : std::true_type {
};
template <typename T>
struct IsStringMap : std::false_type {
};
template <typename T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {
};

template <typename T>
T decode(const JSON& value);
template <typename T>
JSON encode(const T& value);

template <typename T>
T decodeInteger(const JSON& value)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            corrupted("Number " + value.dump() + " does not fit.");
        return static_cast<T>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0)
                corrupted("Number " + value.dump() + " does not fit.");
            if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                corrupted("Number " + value.dump() + " does not fit.");
        } else {
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                corrupted("Number " + value.dump() + " does not fit.");
        }
        return static_cast<T>(v);
    }
    if (value.is_number_float()) {
        // The type's range as doubles: its lowest value is 0 or a power of two, and one past its
        // highest is 2^digits; both are exact, where the highest itself may round up out of range.
        const double v = value.get<double>();
        const double lowest = static_cast<double>(std::numeric_limits<T>::min());
        const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (std::trunc(v) != v || v < lowest || v >= beyond)
            corrupted("Number " + value.dump() + " is not an exact integer.");
        return static_cast<T>(v);
    }
    typeMismatch("a number", value);
}

/// How the calling thread codes dates. `standard` writes ISO 8601 text with the fraction of a second
/// kept and also reads a number as seconds since 2001 (the Mac coders' default form); `iso8601` is the
/// Mac coders' ISO 8601 strategy: whole seconds written, only ISO 8601 text read.
enum class DateCoding { standard, iso8601 };

DateCoding dateCoding();

/// Sets the calling thread's date coding for as long as it lives.
class DateCodingScope {
public:
    explicit DateCodingScope(DateCoding coding);
    ~DateCodingScope();
    DateCodingScope(const DateCodingScope&) = delete;
    DateCodingScope& operator=(const DateCodingScope&) = delete;

private:
    DateCoding previous_;
};

Date decodeDate(const JSON& value);
JSON encodeDate(Date date);
Bytes decodeBase64(std::string_view text);
std::string encodeBase64(const Bytes& data);

template <typename T>
T decode(const JSON& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            typeMismatch("a Boolean", value);
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        return decodeInteger<T>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number())
            typeMismatch("a number", value);
        return value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            typeMismatch("a string", value);
        return value.get<std::string>();
    } else if constexpr (std::is_same_v<T, Date>) {
        return decodeDate(value);
    } else if constexpr (std::is_same_v<T, UUID>) {
        if (!value.is_string())
            typeMismatch("a UUID string", value);
        auto id = UUID::parse(value.get_ref<const std::string&>());
        if (!id)
            corrupted("Attempted to decode UUID from invalid UUID string.");
        return *id;
    } else if constexpr (std::is_same_v<T, Bytes>) {
        // Data is coded as Base64 text, as the Mac's coder does.
        if (!value.is_string())
            typeMismatch("a Base64 string", value);
        return decodeBase64(value.get_ref<const std::string&>());
    } else if constexpr (IsOptional<T>::value) {
        if (value.is_null())
            return std::nullopt;
        return decode<typename T::value_type>(value);
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array())
            typeMismatch("an array", value);
        T result;
        result.reserve(value.size());
        for (const auto& element : value)
            result.push_back(decode<typename T::value_type>(element));
        return result;
    } else if constexpr (IsSet<T>::value) {
        if (!value.is_array())
            typeMismatch("an array", value);
        T result;
        for (const auto& element : value)
            result.insert(decode<typename T::value_type>(element));
        return result;
    } else if constexpr (IsStringMap<T>::value) {
        if (!value.is_object())
            typeMismatch("an object", value);
        T result;
        for (const auto& [key, element] : value.items())
            result.emplace(key, decode<typename T::mapped_type>(element));
        return result;
    } else {
        T result{};
        from_json(value, result);
        return result;
    }
}

template <typename T>
JSON encode(const T& value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return JSON(value);
    } else if constexpr (std::is_same_v<T, Date>) {
        return encodeDate(value);
    } else if constexpr (std::is_same_v<T, UUID>) {
        return JSON(value.string());
    } else if constexpr (std::is_same_v<T, Bytes>) {
        return JSON(encodeBase64(value));
    } else if constexpr (IsOptional<T>::value) {
        return value ? encode(*value) : JSON(nullptr);
    } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
        JSON result = JSON::array();
        for (const auto& element : value)
            result.push_back(encode(element));
        return result;
    } else if constexpr (IsStringMap<T>::value) {
        JSON result = JSON::object();
        for (const auto& [key, element] : value)
            result[key] = encode(element);
        return result;
    } else {
        JSON result;
        to_json(result, value);
        return result;
    }
}

/// The object itself; a type mismatch for anything else.
const JSON& object(const JSON& value);

/// A required key of an object: keyNotFound when absent, valueNotFound when null (unless T is optional).
template <typename T>
T field(const JSON& value, const char* key)
{
    const JSON& obj = object(value);
    const auto found = obj.find(key);
    if constexpr (IsOptional<T>::value) {
        if (found == obj.end() || found->is_null())
            return std::nullopt;
        return decode<typename T::value_type>(*found);
    } else {
        if (found == obj.end())
            throw DecodingError(DecodingError::Kind::keyNotFound,
                                std::string("No value associated with key \"") + key + "\".");
        if (found->is_null())
            throw DecodingError(DecodingError::Kind::valueNotFound,
                                std::string("Expected a value for key \"") + key + "\" but found null instead.");
        try {
            return decode<T>(*found);
        } catch (const DecodingError& error) {
            throw DecodingError(error.kind(), std::string(key) + ": " + error.what());
        }
    }
}

/// Sets a key of an object; an absent optional leaves the key out.
template <typename T>
void put(JSON& object, const char* key, const T& value)
{
    if constexpr (IsOptional<T>::value) {
        if (!value)
            return;
        object[key] = encode(*value);
    } else {
        object[key] = encode(value);
    }
}

} // namespace json

/// Decodes a whole document; unreadable text is dataCorrupted.
template <typename T>
T decodeJSON(std::string_view text)
{
    auto parsed = json::parse(text);
    if (!parsed)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The given data was not valid JSON.");
    return json::decode<T>(*parsed);
}

template <typename T>
std::string encodeJSON(const T& value)
{
    return json::dump(json::encode(value));
}

} // namespace platform
