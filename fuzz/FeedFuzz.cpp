// Update feeds from outside and the XML event reader under them, held to libxml2, a strict reader of its
// own: reading never crashes, a document is well-formed to the reader exactly when it is to libxml2,
// and then gives the events libxml2 gives; a document that replays gives the same events again once
// written back as XML; a feed reads exactly when its XML does, every item has a version, and the newest
// item offered is one of the items and passes the rules that pick it.
//
// The input is the document; after a separator, the Mac's version and, after another, the installed
// version.

#include "UninstallCore/updates/Appcast.h"
#include "UninstallCore/updates/Versions.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/StrictXML.h"
#include "platform/xml/XMLEvents.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

/// Joins a run of character data into one event, as `EventList` does.
void addText(std::vector<std::string>& events, std::string_view text)
{
    if (text.empty())
        return;
    if (!events.empty() && events.back().starts_with("t"))
        events.back() += text;
    else
        events.push_back("t" + std::string(text));
}

/// The events libxml2 gives for a document, read through its first SAX interface, which resolves no
/// namespace either: names and attributes as written, in their order, entities replaced, attributes the
/// document type gives a default added, no outside file ever read. Nothing when libxml2 finds the
/// document not well-formed.
std::optional<std::vector<std::string>> libxml2Events(std::string_view document)
{
    struct Read {
        std::vector<std::string> events;
    } read;
    xmlSetExternalEntityLoader([](const char*, const char*, xmlParserCtxtPtr) -> xmlParserInputPtr { return nullptr; });
    const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(
        xmlCreateMemoryParserCtxt(document.data(), static_cast<int>(document.size())), xmlFreeParserCtxt);
    if (!context)
        return std::nullopt;
    xmlCtxtUseOptions(context.get(), fuzz::xml::libxml2Options | XML_PARSE_SAX1 | XML_PARSE_NOENT | XML_PARSE_DTDATTR);
    context->_private = &read;
    xmlSAXHandler* sax = context->sax;
    sax->startElement = [](void* parser, const xmlChar* name, const xmlChar** attributes) {
        std::string event = "<" + std::string(reinterpret_cast<const char*>(name));
        for (const xmlChar** pair = attributes; pair && *pair; pair += 2)
            event += " " + std::string(reinterpret_cast<const char*>(pair[0])) + "=" +
                     std::string(reinterpret_cast<const char*>(pair[1]));
        static_cast<Read*>(static_cast<xmlParserCtxt*>(parser)->_private)->events.push_back(std::move(event));
    };
    sax->endElement = [](void* parser, const xmlChar* name) {
        static_cast<Read*>(static_cast<xmlParserCtxt*>(parser)->_private)
            ->events.push_back(">" + std::string(reinterpret_cast<const char*>(name)));
    };
    sax->characters = [](void* parser, const xmlChar* text, int length) {
        addText(static_cast<Read*>(static_cast<xmlParserCtxt*>(parser)->_private)->events,
                std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
    };
    sax->ignorableWhitespace = sax->characters;
    sax->cdataBlock = sax->characters;
    xmlParseDocument(context.get());
    const bool wellFormed = context->wellFormed;
    if (context->myDoc)
        xmlFreeDoc(context->myDoc);
    context->myDoc = nullptr;
    if (!wellFormed)
        return std::nullopt;
    return std::move(read.events);
}

/// Whether the reader reads the document's encoding by itself, as libxml2 does: by its byte order mark,
/// else UTF-8, UTF-16, ISO-8859-1 or US-ASCII by its declaration, else UTF-8. Encodings beyond these
/// come of each reader's own tables (ICU's, iconv's), which differ.
bool inACommonEncoding(std::string_view document)
{
    const auto name = fuzz::xml::declared(document, "encoding");
    return !name || *name == "utf-8" || *name == "utf-16" || *name == "iso-8859-1" || *name == "us-ascii";
}

/// The events as one list of texts, a run of character data joined into one.
class EventList final : public platform::xml::Events {
public:
    std::vector<std::string> events;
    int depth = 0;
    int deepest = 0;
    std::vector<std::string> open;
    bool balanced = true;

    void start(std::string_view name, std::span<const platform::xml::Attribute> attributes) override
    {
        std::string event = "<" + std::string(name);
        for (const auto& attribute : attributes)
            event += " " + std::string(attribute.name) + "=" + std::string(attribute.value);
        events.push_back(std::move(event));
        open.emplace_back(name);
        deepest = std::max(deepest, ++depth);
    }
    void characters(std::string_view text) override { addText(events, text); }
    void end(std::string_view name) override
    {
        events.push_back(">" + std::string(name));
        balanced = balanced && !open.empty() && open.back() == name;
        if (!open.empty())
            open.pop_back();
        --depth;
    }
};

std::string escapedXML(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '&':
            result += "&amp;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&apos;";
            break;
        case '\t':
            result += "&#9;";
            break;
        case '\n':
            result += "&#10;";
            break;
        case '\r':
            result += "&#13;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

/// The document the events stand for, written back as XML.
class EventWriter final : public platform::xml::Events {
public:
    std::string document;
    void start(std::string_view name, std::span<const platform::xml::Attribute> attributes) override
    {
        document += "<" + std::string(name);
        for (const auto& attribute : attributes)
            document += " " + std::string(attribute.name) + "=\"" + escapedXML(attribute.value) + "\"";
        document += ">";
    }
    void characters(std::string_view text) override { document += escapedXML(text); }
    void end(std::string_view name) override { document += "</" + std::string(name) + ">"; }
};

/// A name as XML writes one: it starts with a letter, "_" or ":" and goes on with those, digits, "-"
/// and "." (or any byte of a longer UTF-8 sequence).
bool isPlainName(std::string_view name)
{
    const auto nameStart = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
    };
    if (name.empty() || !nameStart(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) {
        return nameStart(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

/// Whether every element and attribute name of the events is plain, so that writing them back makes
/// the same document structure.
class NameCheck final : public platform::xml::Events {
public:
    bool plain = true;
    void start(std::string_view name, std::span<const platform::xml::Attribute> attributes) override
    {
        plain = plain && isPlainName(name);
        for (const auto& attribute : attributes)
            plain = plain && isPlainName(attribute.name);
    }
    void characters(std::string_view) override {}
    void end(std::string_view) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    const std::string_view document = parts[0];

    EventList events;
    const auto replayed = platform::xml::replay(document, events);
    const bool wellFormed = replayed.ok();
    fuzz::check(events.balanced, "every element that ends is the one that started last");
    fuzz::check(!wellFormed || events.open.empty(), "in a well-formed document every element that starts ends");
    // Expat refuses a document whose entities grow its text more than a hundredfold past 8 MiB, which
    // libxml2 reads whole when told that documents may be huge.
    const bool amplified = !wellFormed && replayed.error().what.starts_with("limit on input amplification factor");
    const auto asOneZero = fuzz::xml::asOneZero(document);
    if (inACommonEncoding(document) && !amplified && asOneZero) {
        const auto expected = libxml2Events(*asOneZero);
        const bool toLibxml2 = expected.has_value() && !fuzz::xml::holdsNul(document) &&
                               !fuzz::xml::declaresAVersionWithoutDigits(document);
        fuzz::check(wellFormed == toLibxml2 || (!wellFormed && fuzz::xml::namesADocumentTypeWithoutABlank(document)),
                    "a document is well-formed exactly when it is to libxml2");
        if (wellFormed && toLibxml2)
            fuzz::check(events.events == *expected, "the events are those libxml2 gives");
    }
    if (wellFormed) {
        NameCheck names;
        (void)platform::xml::replay(document, names);
        EventWriter writer;
        (void)platform::xml::replay(document, writer);
        // Names that hold a NUL or a character XML does not allow in a name would write another document.
        if (names.plain && !events.events.empty() && writer.document.find('\0') == std::string::npos) {
            EventList again;
            fuzz::check(platform::xml::replay(writer.document, again).ok(), "the events written back are XML");
            fuzz::check(again.events == events.events, "the events written back replay the same");
            fuzz::check(libxml2Events(writer.document) == events.events,
                        "the events written back are what libxml2 reads of them");
        }
    }

    const auto parsed = Appcast::parse(document);
    fuzz::check(parsed.ok() == wellFormed, "a feed reads exactly when its XML does");
    if (!parsed)
        return 0;
    const std::vector<AppcastItem>& items = parsed.value();
    for (const auto& item : items) {
        fuzz::check(!item.version.empty(), "every item has a version");
        (void)Appcast::isPrerelease(item.shownVersion());
        (void)Updates::versionTexts(std::nullopt, std::nullopt, item);
    }
    const std::string macOS(parts.size() > 1 ? parts[1] : "14.4");
    const std::optional<std::string> installed = parts.size() > 2 ? std::optional<std::string>(parts[2]) : std::nullopt;
    for (const bool arm : {false, true}) {
        const auto newest = Appcast::newest(items, macOS, arm, installed);
        if (!newest)
            continue;
        fuzz::check(std::find(items.begin(), items.end(), *newest) != items.end(), "the newest is an item");
        fuzz::check(!newest->informational && (!newest->channel || newest->channel->empty()),
                    "the newest is offered on no channel and not only for information");
        fuzz::check(arm || newest->hardware.value_or("").find("arm64") == std::string::npos,
                    "a Mac without Arm is offered nothing that needs it");
    }
    return 0;
}
