#pragma once

#include "UninstallCore/journal/JournalEntry.h"
#include "UninstallCore/journal/Skip.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace uninstall {

/// Writes JSON objects straight into a text, exactly as the JSON coder's compact dump writes them:
/// keys given in the order of its objects (by bytes), integers in decimal, and strings with the
/// coder's escapes. Strings of ASCII alone: `string` answers false for any other, whose validity as
/// UTF-8 only the coder judges, and the caller then leaves the whole value to the coder.
class CoderText {
public:
    explicit CoderText(std::string& text) : text_(text) {}

    void open() { text_ += '{'; }
    void close() { text_ += '}'; }
    /// A key whose value is an object that `open` then begins.
    void key(std::string_view name)
    {
        if (text_.back() != '{')
            text_ += ',';
        text_ += '"';
        text_.append(name).append("\":");
    }

    template <typename Integer>
    void number(std::string_view name, Integer value)
    {
        key(name);
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        text_.append(digits, end);
    }
    void boolean(std::string_view name, bool value)
    {
        key(name);
        text_.append(value ? "true" : "false");
    }
    /// False, and the text left unfinished, for a value with a byte outside ASCII.
    [[nodiscard]] bool string(std::string_view name, std::string_view value)
    {
        key(name);
        text_ += '"';
        // Runs of bytes that need no escape go in whole.
        std::size_t plain = 0;
        for (std::size_t at = 0; at < value.size(); ++at) {
            const auto byte = static_cast<unsigned char>(value[at]);
            if (byte >= 0x80)
                return false;
            if (byte >= 0x20 && byte != '"' && byte != '\\')
                continue;
            text_.append(value.substr(plain, at - plain));
            plain = at + 1;
            switch (byte) {
            case '"':
                text_.append("\\\"");
                break;
            case '\\':
                text_.append("\\\\");
                break;
            case '\b':
                text_.append("\\b");
                break;
            case '\f':
                text_.append("\\f");
                break;
            case '\n':
                text_.append("\\n");
                break;
            case '\r':
                text_.append("\\r");
                break;
            case '\t':
                text_.append("\\t");
                break;
            default: {
                static constexpr char hex[] = "0123456789abcdef";
                text_.append("\\u00");
                text_ += hex[byte >> 4];
                text_ += hex[byte & 0xF];
            }
            }
        }
        text_.append(value.substr(plain));
        text_ += '"';
        return true;
    }

    /// The entry as the coder writes it; false, the text left unfinished, for a path beyond ASCII.
    [[nodiscard]] bool entry(const JournalEntry& entry)
    {
        open();
        number("fileID", entry.fileID);
        if (!string("kind", rawValue(entry.kind)))
            return false;
        number("mode", entry.mode);
        if (!string("original", entry.original.string()))
            return false;
        number("owner", entry.owner);
        number("size", entry.size);
        if (!string("trashed", entry.trashed.string()))
            return false;
        boolean("viaHelper", entry.viaHelper);
        close();
        return true;
    }

    /// The skip as the coder writes it, its detail only when it has one; false, the text left
    /// unfinished, for a path or a detail beyond ASCII.
    [[nodiscard]] bool skip(const Skip& skip)
    {
        open();
        if (skip.detail && !string("detail", *skip.detail))
            return false;
        if (!string("path", skip.path.string()) || !string("why", rawValue(skip.why)))
            return false;
        close();
        return true;
    }

private:
    std::string& text_;
};

} // namespace uninstall
