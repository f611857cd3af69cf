/*
 * Converts stored property-list values to and from flags, texts and lists of texts, and keeps such
 * values in a map guarded by a mutex. The typed getters fetch a copy through `value` and convert
 * it once the lock is released; the typed setters wrap their argument and go through `set`. The
 * conversions are free functions, so that a store kept elsewhere reads its values by the same
 * rules.
 */
#include "TessaryKit/defaults/Defaults.h"

namespace tessary {

namespace defaults {

std::optional<bool> flagOf(const platform::PlistValue& value)
{
    if (const bool* flag = value.boolean())
        return *flag;
    return std::nullopt;
}

std::optional<std::string> stringOf(const platform::PlistValue& value)
{
    if (const std::string* text = value.string())
        return *text;
    return std::nullopt;
}

std::optional<std::vector<std::string>> stringsOf(const platform::PlistValue& value)
{
    const platform::PlistArray* array = value.array();
    if (!array)
        return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(array->size());
    for (const auto& item : *array) {
        const std::string* text = item.string();
        // One item of another type spoils the whole list: ["a", 1] gives nothing, not ["a"]. An
        // empty array gives an empty list.
        if (!text)
            return std::nullopt;
        texts.push_back(*text);
    }
    return texts;
}

platform::PlistValue valueOf(std::vector<std::string> texts)
{
    platform::PlistArray array;
    array.reserve(texts.size());
    for (auto& text : texts)
        array.emplace_back(std::move(text));
    return array;
}

} // namespace defaults

std::optional<platform::PlistValue> MemoryDefaults::value(std::string_view key) const
{
    // The mutex is not recursive, so the typed getters and setters take no lock themselves and
    // leave it to `value` and `set`.
    const std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void MemoryDefaults::set(std::string_view key, platform::PlistValue value)
{
    const std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
}

std::optional<bool> MemoryDefaults::flag(std::string_view key) const
{
    const auto stored = value(key);
    return stored ? defaults::flagOf(*stored) : std::nullopt;
}

void MemoryDefaults::setFlag(std::string_view key, bool value) { set(key, value); }

std::optional<std::string> MemoryDefaults::string(std::string_view key) const
{
    const auto stored = value(key);
    return stored ? defaults::stringOf(*stored) : std::nullopt;
}

void MemoryDefaults::setString(std::string_view key, std::string value) { set(key, std::move(value)); }

std::optional<std::vector<std::string>> MemoryDefaults::strings(std::string_view key) const
{
    const auto stored = value(key);
    return stored ? defaults::stringsOf(*stored) : std::nullopt;
}

void MemoryDefaults::setStrings(std::string_view key, std::vector<std::string> value)
{
    set(key, defaults::valueOf(std::move(value)));
}

void MemoryDefaults::remove(std::string_view key)
{
    const std::lock_guard lock(mutex_);
    // The map's transparent comparator lets `find` take the view without building a string;
    // `erase` by key accepts one only from C++23.
    if (const auto found = values_.find(key); found != values_.end())
        values_.erase(found);
}

} // namespace tessary
