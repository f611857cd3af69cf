#pragma once

// What a header needs to declare a type's JSON coding (`to_json`, `from_json`) without reading the
// whole JSON library: the value type's name and the decoding error. Sources that code JSON include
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

} // namespace platform
