#include "platform/text/QueryItems.h"

#include "platform/text/Unicode.h"

namespace platform {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decoded(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high < 0 ? -1 : hexValue(text[i + 2]);
        if (low < 0)
            return std::nullopt;
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (!unicode::isValidUTF8(result))
        return std::nullopt;
    return result;
}

void appendEncoded(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
}

} // namespace

std::optional<std::vector<QueryItem>> parseQuery(std::string_view query)
{
    std::vector<QueryItem> items;
    if (query.empty())
        return items;
    std::size_t start = 0;
    while (true) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string_view field = query.substr(start, end - start);
        const auto equals = field.find('=');
        QueryItem item;
        auto name = decoded(field.substr(0, equals));
        if (!name)
            return std::nullopt;
        item.name = std::move(*name);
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
