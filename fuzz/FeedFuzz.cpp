// Update feeds from outside and the XML event reader under them: reading never crashes, a document
// that replays gives the same events again once written back as XML, a feed reads exactly when its
// XML does, every item has a version, and the newest item offered is one of the items and passes the
// rules that pick it.
//
// The input is the document; after a separator, the Mac's version and, after another, the installed
// version.

#include "UninstallCore/updates/Appcast.h"
#include "UninstallCore/updates/Versions.h"
#include "fuzz/FuzzInput.h"
#include "platform/xml/XMLEvents.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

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
    void characters(std::string_view text) override
    {
        if (text.empty())
            return;
        if (!events.empty() && events.back().starts_with("t"))
            events.back() += text;
        else
            events.push_back("t" + std::string(text));
    }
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
    const bool wellFormed = platform::xml::replay(document, events).ok();
    fuzz::check(wellFormed || events.events.empty(), "a document that is not well-formed gives no event");
    fuzz::check(events.balanced && events.open.empty(), "every element that starts ends, in order");
    if (wellFormed) {
        NameCheck names;
        (void)platform::xml::replay(document, names);
        EventWriter writer;
        (void)platform::xml::replay(document, writer);
        EventList again;
        // Names that hold a NUL or a character XML does not allow in a name would write another document.
        if (names.plain && !events.events.empty() && writer.document.find('\0') == std::string::npos) {
            fuzz::check(platform::xml::replay(writer.document, again).ok(), "the events written back are XML");
            fuzz::check(again.events == events.events, "the events written back replay the same");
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
