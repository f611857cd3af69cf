#include "platform/xml/XMLEvents.h"

#include "Inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <string>
#include <vector>

namespace {

// The events of a document as lines: "<name a=v>", "'text'", "</name>".
class Recorder final : public platform::xml::Events {
public:
    std::vector<std::string> lines;

    void start(std::string_view name, std::span<const platform::xml::Attribute> attributes) override
    {
        std::string line = "<" + std::string(name);
        for (const auto& attribute : attributes)
            line += " " + std::string(attribute.name) + "=" + std::string(attribute.value);
        lines.push_back(line + ">");
    }
    void characters(std::string_view text) override { lines.push_back("'" + std::string(text) + "'"); }
    void end(std::string_view name) override { lines.push_back("</" + std::string(name) + ">"); }
};

std::optional<std::vector<std::string>> events(std::string_view document)
{
    Recorder recorder;
    if (!platform::xml::replay(document, recorder))
        return std::nullopt;
    return recorder.lines;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(XMLEvents, ReplaysElementsTextAndCDATAInDocumentOrder)
{
    EXPECT_EQ(
        events(R"(<?xml version="1.0"?><rss xmlns:sparkle="x"><item><sparkle:version>1<![CDATA[.2]]></sparkle:version>)"
               R"(<enclosure url="https://a/b?x=1&amp;y=2" sparkle:version="7"/><empty></empty></item></rss>)"),
        (Lines{"<rss xmlns:sparkle=x>", "<item>", "<sparkle:version>", "'1'", "'.2'", "</sparkle:version>",
               "<enclosure url=https://a/b?x=1&y=2 sparkle:version=7>", "</enclosure>", "<empty>", "</empty>",
               "</item>", "</rss>"}));
}

TEST(XMLEvents, HoldsWhatItAcceptsAndRefuses)
{
    // What the parser lets pass is pinned here, so a change of it shows.
    const std::pair<const char*, std::optional<Lines>> cases[] = {
        {"<a>&</a>", Lines{"<a>", "'&'", "</a>"}},
        {"<a>&undefined;</a>", Lines{"<a>", "'&undefined;'", "</a>"}},
        {"<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>", Lines{"<a>", "'&e;'", "</a>"}},
        {"<a>&#65;&lt;</a>", Lines{"<a>", "'A<'", "</a>"}},
        {"", std::nullopt},
        {"<a><b></a>", std::nullopt},
        {"<a>", std::nullopt},
        {"not xml <", std::nullopt},
        {"<a x='1' x='2'/>", Lines{"<a x=1 x=2>", "</a>"}},
        {"\x01\x02\xff\xfe<", std::nullopt},
    };
    for (const auto& [document, expected] : cases)
        EXPECT_EQ(events(document), expected) << document;
}

TEST(XMLEvents, RefusesAnythingButOneElementAtTheTopOfTheDocument)
{
    using namespace std::string_literals;
    // Outside the one root element a document holds only white space, comments, processing
    // instructions and its declaration and document type.
    const std::pair<std::string, std::optional<Lines>> cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<!-- c --><a/><?pi x?>\n<!-- d -->  \n"s, Lines{"<a>", "</a>"}},
        {"<a/><b/>"s, std::nullopt},
        {"<a/><a/>"s, std::nullopt},
        {"<a/><![CDATA[x]]>"s, std::nullopt},
        {"<![CDATA[x]]><a/>"s, std::nullopt},
        {"<a/><![CDATA[]]>"s, std::nullopt},
        {"<a/>x"s, std::nullopt},
        {"x<a/>"s, std::nullopt},
        {"<a/>&#000;"s, std::nullopt},
        {"&#0;<a/>"s, std::nullopt},
        {"<a/>&amp;"s, std::nullopt},
        {"<a/>\0"s, std::nullopt},
        {"\0<a/>"s, std::nullopt},
        {"<a/>\0<b/>"s, std::nullopt},
        {"<a>x\0y</a>"s, std::nullopt},
        {"<a x='\0'/>"s, std::nullopt},
        {"<!-- \0 --><a/>"s, std::nullopt},
        {"<!-- only a comment -->"s, std::nullopt},
        // UTF-16 with its mark: a NUL is a unit of two zero bytes, and zero bytes elsewhere are its text.
        {"\xff\xfe<\0a\0/\0>\0"s, Lines{"<a>", "</a>"}},
        {"\xff\xfe<\0a\0/\0>\0\0\0"s, std::nullopt},
        {"\xff\xfe<\0a\0>\0\0\0<\0/\0a\0>\0"s, std::nullopt},
    };
    for (const auto& [document, expected] : cases)
        EXPECT_EQ(events(document), expected) << testing::PrintToString(document);

    // Inputs that once passed: a feed of two roots read the items of both.
    for (const char* name : {"two-roots-feed.xml", "cdata-after-root.xml", "cdata-not-utf8-after-root.xml",
                             "text-after-root.xml", "text-and-nul-outside-root.xml"}) {
        const auto kept = inputs::bytes(name);
        EXPECT_EQ(events(std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size())), std::nullopt)
            << name;
    }
}

TEST(XMLEvents, RefusesAReferenceToACharacterNoTextHolds)
{
    // U+0000 would end the text where it stands ("2&#0;9" read as "2"); the parser's count wraps at
    // 2^32, so a long reference names it too.
    const std::pair<const char*, std::optional<Lines>> cases[] = {
        {"<v>2&#0;9</v>", std::nullopt},
        {"<v>&#x0;</v>", std::nullopt},
        {"<v>&#000;</v>", std::nullopt},
        {"<v>&#4294967296;</v>", std::nullopt},
        {"<v>&#x100000000;</v>", std::nullopt},
        {"<v a='x&#0;y'/>", std::nullopt},
        {"<v>&#xD800;</v>", std::nullopt},
        {"<v>&#x110000;</v>", std::nullopt},
        {"<v><w>a</w><w>&#0;</w></v>", std::nullopt},
        {"<v>&#x10FFFF;&#9;</v>", Lines{"<v>", "'\xF4\x8F\xBF\xBF\t'", "</v>"}},
        {"<v><![CDATA[&#0;]]></v>", Lines{"<v>", "'&#0;'", "</v>"}},
        {"<v><!-- &#0; -->&#X0;&#;&#0</v>", Lines{"<v>", "'&#X0;&#;&#0'", "</v>"}},
    };
    for (const auto& [document, expected] : cases)
        EXPECT_EQ(events(document), expected) << document;

    const auto kept = inputs::bytes("nul-character-reference.xml");
    EXPECT_EQ(events(std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size())), std::nullopt);
}

TEST(XMLEvents, ReplaysAMillionNestedElementsWithoutRecursion)
{
    constexpr int depth = 1'000'000;
    std::string document;
    document.reserve(depth * 7);
    for (int i = 0; i < depth; ++i)
        document += "<a>";
    for (int i = 0; i < depth; ++i)
        document += "</a>";

    struct Counter final : platform::xml::Events {
        int starts = 0, ends = 0, deepest = 0, open = 0;
        void start(std::string_view, std::span<const platform::xml::Attribute>) override
        {
            ++starts;
            deepest = std::max(deepest, ++open);
        }
        void characters(std::string_view) override {}
        void end(std::string_view) override
        {
            ++ends;
            --open;
        }
    } counter;
    ASSERT_TRUE(platform::xml::replay(document, counter));
    EXPECT_EQ(counter.starts, depth);
    EXPECT_EQ(counter.ends, depth);
    EXPECT_EQ(counter.deepest, depth);
}
