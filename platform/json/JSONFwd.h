#pragma once

// What a header needs to declare a type's JSON coding (`to_json`, `from_json`) without reading the
// whole JSON library: the value type's name and the coding errors. Sources that code JSON include
// "platform/json/JSON.h".

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>

namespace platform {

using JSON = nlohmann::json;

class DecodingError : public std::runtime_error {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };
    DecodingError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

/// A value that JSON cannot hold as it is: a number that is not finite, text that is not UTF-8, a date
/// outside the years ISO 8601 text can name. Writing it anyway would change it, so it is refused.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
