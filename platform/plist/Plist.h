#pragma once

// Property lists, XML and binary, read and written through libplist into a value of our own.

#include "platform/base/Bytes.h"
#include "platform/time/Date.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDictionary = std::map<std::string, PlistValue>;

/// A reference into a keyed archive's object table.
struct PlistUID {
    std::uint64_t index = 0;
    friend bool operator==(const PlistUID&, const PlistUID&) = default;
};

class PlistValue {
public:
    using Storage =
        std::variant<bool, std::int64_t, double, std::string, Date, Bytes, PlistArray, PlistDictionary, PlistUID>;

    PlistValue() : storage_(PlistDictionary{}) {}
    PlistValue(bool v) : storage_(v) {}
    PlistValue(int v) : storage_(std::int64_t(v)) {}
    PlistValue(std::int64_t v) : storage_(v) {}
    PlistValue(double v) : storage_(v) {}
    PlistValue(const char* v) : storage_(std::string(v)) {}
    PlistValue(std::string v) : storage_(std::move(v)) {}
    PlistValue(Date v) : storage_(v) {}
    PlistValue(Bytes v) : storage_(std::move(v)) {}
    PlistValue(PlistArray v) : storage_(std::move(v)) {}
    PlistValue(PlistDictionary v) : storage_(std::move(v)) {}
    PlistValue(PlistUID v) : storage_(v) {}

    const Storage& storage() const { return storage_; }

    // Each accessor answers only for its own type: a number is never a text, an integer never a Boolean.
    const bool* boolean() const { return std::get_if<bool>(&storage_); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&storage_); }
    const double* real() const { return std::get_if<double>(&storage_); }
    const std::string* string() const { return std::get_if<std::string>(&storage_); }
    const Date* date() const { return std::get_if<Date>(&storage_); }
    const Bytes* data() const { return std::get_if<Bytes>(&storage_); }
    const PlistArray* array() const { return std::get_if<PlistArray>(&storage_); }
    const PlistDictionary* dictionary() const { return std::get_if<PlistDictionary>(&storage_); }
    PlistDictionary* dictionary() { return std::get_if<PlistDictionary>(&storage_); }
    const PlistUID* uid() const { return std::get_if<PlistUID>(&storage_); }

    friend bool operator==(const PlistValue&, const PlistValue&) = default;

private:
    Storage storage_;
};

namespace plist {

/// Parses XML or binary property-list bytes; nothing when they are neither, and nothing for a document
/// with a text or key that holds a NUL. A dictionary holding only "CF$UID" with an integer of 32 bits,
/// the XML spelling of a UID, is read as that UID. Never throws.
std::optional<PlistValue> parse(const Bytes& data);

/// XML and binary forms of a value; nothing when it cannot be written as it is (a text or key that
/// holds a NUL or is not UTF-8, a date beyond what the format holds, a UID wider than 32 bits).
std::optional<Bytes> xml(const PlistValue& value);
std::optional<Bytes> binary(const PlistValue& value);

/// The text at a key of a dictionary, when it is a text.
const std::string* string(const PlistDictionary& dictionary, const std::string& key);
const PlistDictionary* dictionary(const PlistDictionary& dictionary, const std::string& key);
const PlistArray* array(const PlistDictionary& dictionary, const std::string& key);
const bool* boolean(const PlistDictionary& dictionary, const std::string& key);
const Bytes* data(const PlistDictionary& dictionary, const std::string& key);

} // namespace plist

} // namespace platform
