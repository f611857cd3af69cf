#pragma once

// The user's settings that a program keeps by key between launches. The kit reads and writes only
// flags; the program hands in the store it keeps them in.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tessary {

class Defaults {
public:
    virtual ~Defaults() = default;
    /// The flag stored under the key; nothing when no flag is stored there.
    virtual std::optional<bool> flag(std::string_view key) const = 0;
    virtual void setFlag(std::string_view key, bool value) = 0;
    /// Removes whatever is stored under the key; a key with nothing stored is no error.
    virtual void remove(std::string_view key) = 0;
};

/// Settings kept in memory for as long as the value lives, for tests and for programs that keep none.
class MemoryDefaults final : public Defaults {
public:
    std::optional<bool> flag(std::string_view key) const override;
    void setFlag(std::string_view key, bool value) override;
    void remove(std::string_view key) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, bool, std::less<>> flags_;
};

} // namespace tessary
