#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

/// Steam's text key-value format, as far as its app manifests need it.
namespace uninstall::VDF {

struct Open {
    friend bool operator==(const Open&, const Open&) = default;
};
struct Close {
    friend bool operator==(const Close&, const Close&) = default;
};
/// A quoted text, a section's `{`, or its `}`.
using Token = std::variant<std::string, Open, Close>;

/// The tokens, read code point by code point. A double quote always ends a text (there are no
/// escapes, a backslash is kept), even when a combining mark follows it; anything outside quotes but
/// braces is ignored, and a text still open at the end is dropped. Bytes that are not UTF-8 read as
/// U+FFFD.
std::vector<Token> tokens(std::string_view text);

/// Every pair of two texts in a row, sections flattened, keys lower-cased; of two equal keys anywhere
/// the later wins.
std::unordered_map<std::string, std::string> parse(std::string_view text);

} // namespace uninstall::VDF
