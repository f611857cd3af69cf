#include "TessaryKit/text/CSV.h"

#include <array>
#include <cstring>

namespace tessary::CSV {

namespace {

// The separators are ASCII and never part of a longer UTF-8 sequence, so the text is read as bytes;
// CR LF is taken as one line end, as it is one character.
constexpr std::array<bool, 256> specials = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {',', '"', '\r', '\n'})
        table[c] = true;
    return table;
}();

std::size_t nextSpecial(std::string_view text, std::size_t at)
{
    while (at < text.size() && !specials[static_cast<unsigned char>(text[at])])
        ++at;
    return at;
}

} // namespace

std::string field(std::string_view value)
{
    if (value.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(value);
    std::string written;
    written.reserve(value.size() + 2);
    written += '"';
    for (char c : value) {
        if (c == '"')
            written += '"';
        written += c;
    }
    written += '"';
    return written;
}

std::string text(const std::vector<Row>& rows)
{
    std::string written;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                written += ',';
            written += field(row[i]);
        }
        written += "\r\n";
    }
    return written;
}

std::vector<Row> rows(std::string_view text)
{
    std::vector<Row> result;
    Row row;
    std::string field;
    std::size_t width = 0; // the last row's number of fields, to size the next one
    auto endRow = [&] {
        width = row.size();
        result.push_back(std::move(row));
        row = Row();
        row.reserve(width);
    };
    std::size_t at = 0;
    const std::size_t size = text.size();
    while (at < size) {
        // Outside quotes: the plain run up to the next special byte.
        const std::size_t special = nextSpecial(text, at);
        const std::string_view run = text.substr(at, special - at);
        if (special == size) {
            field.append(run);
            break;
        }
        const char c = text[special];
        at = special + 1;
        if (c == '"') {
            field.append(run);
            // Inside quotes: everything up to a quote is the field's; a doubled quote is one quote.
            for (;;) {
                const void* found = std::memchr(text.data() + at, '"', size - at);
                const std::size_t quote =
                    found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : size;
                field.append(text.substr(at, quote - at));
                if (quote + 1 < size && text[quote + 1] == '"') {
                    field += '"';
                    at = quote + 2;
                    continue;
                }
                at = quote + 1;
                break;
            }
            continue;
        }
        if (field.empty()) {
            row.emplace_back(run);
        } else {
            field.append(run);
            row.push_back(std::move(field));
            field.clear();
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && at < size && text[at] == '\n')
                ++at;
            endRow();
        }
    }
    if (!field.empty() || !row.empty()) {
        row.push_back(std::move(field));
        result.push_back(std::move(row));
    }
    return result;
}

} // namespace tessary::CSV
