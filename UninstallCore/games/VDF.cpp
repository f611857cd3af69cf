#include "UninstallCore/games/VDF.h"

#include "platform/text/Unicode.h"

#include <utility>

namespace uninstall::VDF {

namespace unicode = platform::unicode;

std::vector<Token> tokens(std::string_view text)
{
    std::vector<Token> result;
    bool inQuotes = false;
    std::u32string current;
    // Code point by code point, not by user-perceived character: a quote followed by a combining mark
    // still ends its text, and a brace so followed still opens or closes a section.
    for (const char32_t character : unicode::codePoints(text)) {
        if (character == U'"') {
            if (inQuotes)
                result.emplace_back(unicode::utf8(std::exchange(current, std::u32string())));
            inQuotes = !inQuotes;
        } else if (inQuotes) {
            current += character;
        } else if (character == U'{') {
            result.emplace_back(Open{});
        } else if (character == U'}') {
            result.emplace_back(Close{});
        }
    }
    return result;
}

std::unordered_map<std::string, std::string> parse(std::string_view text)
{
    const auto all = tokens(text);
    std::unordered_map<std::string, std::string> pairs;
    for (std::size_t i = 0; i < all.size();) {
        const auto* key = std::get_if<std::string>(&all[i]);
        const auto* value = i + 1 < all.size() ? std::get_if<std::string>(&all[i + 1]) : nullptr;
        if (key && value) {
            pairs.insert_or_assign(unicode::lowercased(*key), *value);
            i += 2;
        } else {
            i += 1;
        }
    }
    return pairs;
}

} // namespace uninstall::VDF
