#pragma once

// What the fuzz programs need to hold the XML reader to libxml2, a strict reader of its own: where the
// two read the same document differently by design, and how libxml2 is told to read as expat does.

#include <libxml/parser.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz::xml {

/// libxml2 reads every document strictly, never reaches outside it, and takes names by the letters
/// of the fourth edition of XML 1.0, which expat knows (the old one to libxml2).
inline constexpr int libxml2Options =
    XML_PARSE_OLD10 | XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

/// libxml2 writes what its encoders refuse to the standard error whatever it is told: not here.
inline void sayNothing(void*, const char*, ...) {}
inline const bool libxml2Quiet = [] {
    xmlSetGenericErrorFunc(nullptr, sayNothing);
    return true;
}();

/// Whether the document is written in units of two bytes, by its byte order mark or its first
/// character, as both readers find out.
inline bool isWide(std::string_view document)
{
    return document.starts_with("\xFF\xFE") || document.starts_with("\xFE\xFF") ||
           document.starts_with(std::string_view("<\0", 2)) || document.starts_with(std::string_view("\0<", 2));
}

/// Whether the document holds the character U+0000, which no XML document may: libxml2 takes one for
/// the end of the document where it stands outside the root, and reads no further.
inline bool holdsNul(std::string_view document)
{
    if (!isWide(document))
        return document.find('\0') != std::string_view::npos;
    for (std::size_t at = 0; at + 1 < document.size(); at += 2)
        if (document[at] == 0 && document[at + 1] == 0)
            return true;
    return false;
}

/// Whether a text starts with an XML declaration: "<?xml" and a blank, as both readers ask. Without the
/// blank it is a processing instruction whose name only begins so ("<?xmlm version...?>"), which a
/// well-formed document may hold, and what it says declares nothing.
inline bool startsWithDeclaration(std::string_view text)
{
    return text.starts_with("<?xml") && text.size() > 5 &&
           std::string_view(" \t\r\n").find(text[5]) != std::string_view::npos;
}

/// The value of a pseudo-attribute of the document's declaration, in lower case; nothing when there is
/// no declaration or it has none. A wide document's ASCII is taken a unit a byte.
inline std::optional<std::string> declared(std::string_view document, std::string_view name)
{
    std::string narrow;
    if (isWide(document)) {
        const std::size_t start = document.starts_with("\xFF\xFE") || document.starts_with("\xFE\xFF") ? 2 : 0;
        const bool little = document.starts_with("\xFF\xFE") || document.starts_with(std::string_view("<\0", 2));
        for (std::size_t at = start; at + 1 < document.size() && narrow.size() < 200; at += 2) {
            const char low = little ? document[at] : document[at + 1];
            const char high = little ? document[at + 1] : document[at];
            narrow += high == 0 ? low : '\x80';
        }
    } else {
        narrow = document.substr(document.starts_with("\xEF\xBB\xBF") ? 3 : 0, 200);
    }
    if (!startsWithDeclaration(narrow))
        return std::nullopt;
    narrow = narrow.substr(0, narrow.find("?>"));
    const auto at = narrow.find(name);
    if (at == std::string::npos)
        return std::nullopt;
    const auto quote = narrow.find_first_of("'\"", at);
    if (quote == std::string::npos)
        return std::nullopt;
    std::string value = narrow.substr(quote + 1, narrow.find(narrow[quote], quote + 1) - quote - 1);
    std::ranges::transform(value, value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value;
}

/// The document as libxml2 should read it to read as expat does: a document that says it is of version
/// 1.x is read as one of 1.0 (libxml2 refuses another version with the old letters of names). Only a
/// document of one byte a unit is changed; nothing for a wide one that would need it.
inline std::optional<std::string> asOneZero(std::string_view document)
{
    std::string text(document);
    const auto version = declared(document, "version");
    if (!version || *version == "1.0" || version->size() < 3 || !version->starts_with("1.") ||
        version->find_first_not_of("0123456789", 2) != std::string::npos)
        return text;
    if (isWide(document))
        return std::nullopt;
    text.replace(text.find(*version, text.find("version")), version->size(), "1.0");
    return text;
}

/// libxml2 takes the version "1.", which XML writes with a digit after the point.
inline bool declaresAVersionWithoutDigits(std::string_view document) { return declared(document, "version") == "1."; }

/// libxml2 takes a document type whose name follows "<!DOCTYPE" with no blank between, which XML asks
/// for. A wide document's ASCII is taken a unit a byte.
inline bool namesADocumentTypeWithoutABlank(std::string_view document)
{
    std::string narrow;
    if (isWide(document)) {
        const bool little = document.starts_with("\xFF\xFE") || document.starts_with(std::string_view("<\0", 2));
        for (std::size_t at = 0; at + 1 < document.size(); at += 2) {
            const char low = little ? document[at] : document[at + 1];
            narrow += (little ? document[at + 1] : document[at]) == 0 ? low : '\x80';
        }
        document = narrow;
    }
    constexpr std::string_view start = "<!DOCTYPE";
    for (auto at = document.find(start); at != std::string_view::npos; at = document.find(start, at + 1)) {
        const auto after = at + start.size();
        if (after < document.size() && std::string_view(" \t\r\n").find(document[after]) == std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace fuzz::xml
