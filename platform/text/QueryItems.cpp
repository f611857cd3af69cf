/*
 * Turns the query of a URL into names with optional values, and such a list back into text.
 * Reading splits the raw text first and decodes each piece afterwards, so an encoded "&" or "="
 * stays part of its name or value. One piece that does not decode discards the whole result.
 */
#include "platform/text/QueryItems.h"

#include "platform/text/PercentEscapes.h"
#include "platform/text/Unicode.h"

namespace platform {

namespace {

std::optional<std::string> decoded(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        const auto byte = percent::escapeAt(text, i);
        if (!byte)
            return std::nullopt;
        result += *byte;
        i += 2;
    }
    // Checked once the whole piece is decoded, since a character may span several escapes:
    // "%C3%A9" passes, "%C3" alone does not.
    if (!unicode::isValidUTF8(result))
        return std::nullopt;
    return result;
}

void appendEncoded(std::string& out, std::string_view text)
{
    percent::appendEncoded(out, text, [](char c) { return percent::isUnreserved(c) || c == '/'; });
}

} // namespace

std::optional<std::vector<QueryItem>> parseQuery(std::string_view query)
{
    std::vector<QueryItem> items;
    if (query.empty())
        return items;
    std::size_t start = 0;
    while (true) {
        // With no further "&", min turns npos into the size, which marks the last field. After the
        // "&" of "a&", start equals the size, and one more item with an empty name follows.
        const auto end = std::min(query.find('&', start), query.size());
        const std::string_view field = query.substr(start, end - start);
        const auto equals = field.find('=');
        QueryItem item;
        auto name = decoded(field.substr(0, equals));
        if (!name)
            return std::nullopt;
        item.name = std::move(*name);
        // A bare "a" leaves the value unset, while "a=" sets it to empty text.
        if (equals != std::string_view::npos) {
            item.value = decoded(field.substr(equals + 1));
            if (!item.value)
                return std::nullopt;
        }
        items.push_back(std::move(item));
        if (end == query.size())
            return items;
        start = end + 1;
    }
}

std::string queryText(const std::vector<QueryItem>& items)
{
    std::string text;
    for (const auto& item : items) {
        if (&item != &items.front())
            text += '&';
        appendEncoded(text, item.name);
        if (item.value) {
            text += '=';
            appendEncoded(text, *item.value);
        }
    }
    return text;
}

std::optional<std::vector<QueryItem>> queryItems(const URL& url)
{
    const auto query = url.query();
    if (!query)
        return std::nullopt;
    return parseQuery(*query);
}

} // namespace platform
