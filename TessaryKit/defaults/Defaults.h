#pragma once

// The user's settings that a program keeps by key between launches: flags, texts and lists of texts.
// The program hands in the store it keeps them in.

#include "platform/plist/Plist.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

/// A store of settings by key. A value of another type than the one asked for (a number where a flag
/// is asked for, a list holding anything but texts) reads as missing.
class Defaults {
public:
    virtual ~Defaults() = default;
    /// The flag stored under the key; nothing when no flag is stored there.
    virtual std::optional<bool> flag(std::string_view key) const = 0;
    virtual void setFlag(std::string_view key, bool value) = 0;
    /// The text stored under the key; nothing when no text is stored there.
    virtual std::optional<std::string> string(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string value) = 0;
    /// The list of texts stored under the key, in its order; nothing when no list of texts is there.
    virtual std::optional<std::vector<std::string>> strings(std::string_view key) const = 0;
    virtual void setStrings(std::string_view key, std::vector<std::string> value) = 0;
    /// Removes whatever is stored under the key; a key with nothing stored is no error.
    virtual void remove(std::string_view key) = 0;
};

/// The typed readings of a stored value: nothing for a value of another type.
namespace defaults {
std::optional<bool> flagOf(const platform::PlistValue& value);
std::optional<std::string> stringOf(const platform::PlistValue& value);
std::optional<std::vector<std::string>> stringsOf(const platform::PlistValue& value);
platform::PlistValue valueOf(std::vector<std::string> texts);
} // namespace defaults

/// Settings kept in memory for as long as the value lives, for tests and for programs that keep none.
class MemoryDefaults final : public Defaults {
public:
    std::optional<bool> flag(std::string_view key) const override;
    void setFlag(std::string_view key, bool value) override;
    std::optional<std::string> string(std::string_view key) const override;
    void setString(std::string_view key, std::string value) override;
    std::optional<std::vector<std::string>> strings(std::string_view key) const override;
    void setStrings(std::string_view key, std::vector<std::string> value) override;
    void remove(std::string_view key) override;

private:
    std::optional<platform::PlistValue> value(std::string_view key) const;
    void set(std::string_view key, platform::PlistValue value);

    mutable std::mutex mutex_;
    std::map<std::string, platform::PlistValue, std::less<>> values_;
};

} // namespace tessary
