#pragma once

// An XML document read as the stream of events a streaming parser gives: element starts with their
// attributes, character data and element ends, in document order. Names arrive as written, prefix
// and all ("sparkle:version"); no namespace is resolved.

#include <span>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace platform::xml {

struct Attribute {
    std::string_view name;
    std::string_view value;
};

/// The receiver of one document's events. The views live only for the call.
class Events {
public:
    virtual ~Events() = default;
    virtual void start(std::string_view name, std::span<const Attribute> attributes) = 0;
    /// Text and CDATA sections alike, with the five predefined entities and character references
    /// replaced; a run of text may arrive in several calls.
    virtual void characters(std::string_view text) = 0;
    virtual void end(std::string_view name) = 0;
};

/// Parses the whole document first, then replays it; false, with no event given, when it is not
/// well-formed, which includes a character reference to U+0000, to a surrogate or beyond U+10FFFF, a
/// NUL anywhere, and anything but one element at the top (a second root, text, a CDATA section).
/// Entities a document type declares are never expanded, and a reference to an entity
/// nobody defined stays as written. However deep the elements nest, the replay uses no recursion.
bool replay(std::string_view document, Events& events);

/// Whether the top of a document read as a fragment (`pugi::parse_fragment`) is one element, with
/// nothing beside it but comments, processing instructions and declarations. Read as a fragment, the
/// parser keeps the text and CDATA sections it finds there, which a document's reading drops without a
/// word, and takes a second root as a sibling.
bool hasOneRoot(const pugi::xml_document& fragment);

} // namespace platform::xml
