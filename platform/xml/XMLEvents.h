#pragma once

// An XML document read as the stream of events a streaming parser gives: element starts with their
// attributes, character data and element ends, in document order. Names arrive as written, prefix
// and all ("sparkle:version"); no namespace is resolved. Expat reads the document and holds it to
// every rule of well-formedness that XML 1.0 sets.

#include "platform/base/Error.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform::xml {

struct Attribute {
    std::string_view name;
    std::string_view value;
    /// Not written in the tag: a default that the document's type declaration gives.
    bool defaulted = false;
};

/// Where an event lies in the document's bytes.
struct Place {
    std::size_t offset = 0;
    std::size_t length = 0;

    friend bool operator==(const Place&, const Place&) = default;
};

/// The receiver of one document's events. The views live only for the call.
class Events {
public:
    virtual ~Events() = default;
    virtual void start(std::string_view name, std::span<const Attribute> attributes) = 0;
    /// Text and CDATA sections alike, with every reference replaced (the five predefined entities,
    /// characters and the entities the document declares) and every line end a line feed; a run of
    /// text may arrive in several calls.
    virtual void characters(std::string_view text) = 0;
    virtual void end(std::string_view name) = 0;

protected:
    /// Where the event being given lies: a start tag, an end tag (for an element written as one
    /// empty tag, no bytes where that tag ends), or a piece of text as written. What comes of an
    /// entity the document declares lies where the entity is referred to.
    Place place() const { return place_; }

private:
    friend class Reading;
    Place place_;
};

/// Why a document is not well-formed: the reader's words, and where it stopped reading (line and
/// column, from 1).
struct Fault {
    std::string what;
    std::size_t line = 0;
    std::size_t column = 0;

    friend bool operator==(const Fault&, const Fault&) = default;
};

/// How the document's bytes are taken.
enum class Encoding {
    /// As the document says: by its byte order mark, else its declaration, else as UTF-8. Beside
    /// UTF-8, UTF-16, ISO-8859-1 and US-ASCII, every encoding of one byte a character that ICU knows
    /// and that keeps ASCII's bytes (windows-1252, ISO-8859-15, KOI8-R...); a document in any other is
    /// refused.
    declared,
    /// UTF-8 whatever the declaration says, as readers that take nothing else read it.
    utf8,
};

/// Reads the document, giving its events as it goes; the fault when it is not well-formed, which the
/// reader may find after it gave the events of what came before: the receiver then drops what it made
/// of them. Entities the document declares are expanded, within a bound on how far their text may
/// grow beyond the document's own; external ones are never read, so a reference to one gives nothing.
/// However deep the elements nest, the reading uses no recursion.
Result<void, Fault> replay(std::string_view document, Events& events, Encoding encoding = Encoding::declared);

} // namespace platform::xml
