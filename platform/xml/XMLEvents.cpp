#include "platform/xml/XMLEvents.h"

#include <pugixml.hpp>

#include <vector>

namespace platform::xml {

bool replay(std::string_view document, Events& events)
{
    pugi::xml_document tree;
    // The default options but for the document type, which is skipped whole, so nothing it declares
    // is ever expanded.
    const unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol;
    if (!tree.load_buffer(document.data(), document.size(), options, pugi::encoding_auto))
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
