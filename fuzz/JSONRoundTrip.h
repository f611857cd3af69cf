#pragma once

// The promise every stored JSON value keeps: what decodes can be written, and what is written decodes
// to a value that is written the same again. Decoding fails only with a DecodingError; anything else
// thrown escapes and ends the run.

#include "TessaryKit/store/JSONFileStore.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/JSON.h"

#include <optional>
#include <string>

namespace fuzz {

template <typename T>
std::optional<T> decoded(const platform::JSON& json)
{
    try {
        return platform::json::decode<T>(json);
    } catch (const platform::DecodingError&) {
        return std::nullopt;
    }
}

/// The text a value is stored as; ends the run when a value that decoded cannot be written.
template <typename T>
std::string stored(const T& value)
{
    try {
        return tessary::JSONFileStoreFile::storedText(platform::json::encode(value));
    } catch (const platform::EncodingError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        check(false, "a value that decodes can be written");
        return {};
    }
}

/// Decodes the JSON as a T and, when it is one, hands it to `use` and checks that it is written and
/// read back alike; with `sameValue`, the value read back must also equal the first.
template <typename T, typename Use>
void roundTrip(const platform::JSON& json, bool sameValue, Use use)
{
    const auto value = decoded<T>(json);
    if (!value)
        return;
    use(*value);
    const std::string text = stored(*value);
    const auto parsed = platform::json::parse(text);
    check(parsed.has_value(), "a written value is JSON");
    const auto again = decoded<T>(*parsed);
    check(again.has_value(), "a written value decodes");
    if (sameValue)
        check(*again == *value, "a written value reads back the same");
    check(stored(*again) == text, "a value read back is written the same");
}

template <typename T>
void roundTrip(const platform::JSON& json, bool sameValue)
{
    roundTrip<T>(json, sameValue, [](const T&) {});
}

} // namespace fuzz
