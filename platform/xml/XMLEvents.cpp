#include "platform/xml/XMLEvents.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::xml {

namespace {

// The default options but for the document type, which is skipped whole, so nothing it declares
// is ever expanded.
constexpr unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol;

// Whether `text` holds a character reference, written as the parser reads one, to a character no
// text may hold: U+0000, which the parser would write as the end of the text and so cut it there, a
// surrogate, or one beyond U+10FFFF (the parser's count wraps, so a long one could name U+0000 too).
bool refersToNoCharacter(std::string_view text)
{
    for (auto at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        auto digit = at + 2;
        const bool hex = digit < text.size() && text[digit] == 'x';
        if (hex)
            ++digit;
        std::uint64_t code = 0;
        auto end = digit;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            int value = -1;
            if (c >= '0' && c <= '9')
                value = c - '0';
            else if (hex && (c | ' ') >= 'a' && (c | ' ') <= 'f')
                value = (c | ' ') - 'a' + 10;
            if (value < 0)
                break;
            code = std::min<std::uint64_t>(code * (hex ? 16 : 10) + value, 0x110000);
        }
        if (end == digit || end == text.size() || text[end] != ';')
            continue; // no reference: the parser leaves it as written
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return true;
    }
    return false;
}

// A reference is replaced in place while the document is parsed, so what it named is known only
// before: a second reading without the replacement looks at every text and attribute value as
// written, CDATA sections aside, whose "&#0;" is four characters.
bool refersToNoCharacterAnywhere(std::string_view document)
{
    pugi::xml_document tree;
    if (!tree.load_buffer(document.data(), document.size(), options & ~pugi::parse_escapes, pugi::encoding_auto))
        return false;
    for (pugi::xml_node node = tree.first_child(); node;) {
        if (node.type() == pugi::node_pcdata && refersToNoCharacter(node.value()))
            return true;
        if (node.type() == pugi::node_element)
            for (const auto& attribute : node.attributes())
                if (refersToNoCharacter(attribute.value()))
                    return true;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent() == tree ? pugi::xml_node() : node.parent();
        if (node)
            node = node.next_sibling();
    }
    return false;
}

// Whether the document holds a NUL character, which no XML document may, in whichever encoding the parser
// read it. The parser takes a NUL outside the root element for the end of the document and reads no
// further, so it never refuses one there.
bool holdsNul(std::string_view document, pugi::xml_encoding encoding)
{
    std::size_t unit = 1;
    if (encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be)
        unit = 2;
    else if (encoding == pugi::encoding_utf32_le || encoding == pugi::encoding_utf32_be)
        unit = 4;
    for (std::size_t at = 0; at + unit <= document.size(); at += unit)
        if (std::all_of(document.begin() + at, document.begin() + at + unit, [](char byte) { return byte == 0; }))
            return true;
    return false;
}

} // namespace

bool hasOneRoot(const pugi::xml_document& fragment)
{
    int elements = 0;
    for (pugi::xml_node node = fragment.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element)
            ++elements;
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return false;
    }
    return elements == 1;
}

bool replay(std::string_view document, Events& events)
{
    pugi::xml_document tree;
    const pugi::xml_parse_result parsed =
        tree.load_buffer(document.data(), document.size(), options | pugi::parse_fragment, pugi::encoding_auto);
    if (!parsed || !hasOneRoot(tree) || holdsNul(document, parsed.encoding))
        return false;
    // A '#' in any encoding the parser reads lies in every character reference.
    if (document.find('#') != std::string_view::npos && refersToNoCharacterAnywhere(document))
        return false;

    std::vector<Attribute> attributes;
    // A walk by sibling and parent links: a feed of a million nested elements must not run the
    // stack out.
    pugi::xml_node node = tree.first_child();
    while (node) {
        bool descend = false;
        switch (node.type()) {
        case pugi::node_element:
            attributes.clear();
            for (const auto& attribute : node.attributes())
                attributes.push_back({attribute.name(), attribute.value()});
            events.start(node.name(), attributes);
            descend = true;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            events.characters(node.value());
            break;
        default:
            break;
        }
        if (descend && node.first_child()) {
            node = node.first_child();
            continue;
        }
        if (descend)
            events.end(node.name());
        while (node && !node.next_sibling()) {
            node = node.parent();
            if (node && node.type() == pugi::node_element)
                events.end(node.name());
            if (node == tree)
                node = {};
        }
        if (node)
            node = node.next_sibling();
    }
    return true;
}

} // namespace platform::xml
