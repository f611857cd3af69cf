/*
 * Runs small documents through platform::xml::replay and checks which events come out, or that the
 * document is refused. Recorder writes the callbacks down as strings, and events() returns those
 * strings or nothing on refusal, so one table can hold accepted and refused inputs side by side.
 * Tests that care about the encoding argument, the place of an event or sheer depth call replay
 * themselves, some with a handler declared inside the test. Inputs kept as files come in through
 * inputs::bytes and are viewed as text without a copy.
 */
#include "platform/xml/XMLEvents.h"

#include "Inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The events of a document as lines: "<name a=v>", "'text'" (a run of text, however many calls bring
// it), "</name>".
class Recorder final : public platform::xml::Events {
public:
    // In the order of the callbacks. A text entry keeps its closing quote as its last character,
    // which characters() relies on.
    std::vector<std::string> lines;

    void start(std::string_view name, std::span<const platform::xml::Attribute> attributes) override
    {
        // Values are written without quotes or escapes, so a="1 b=2" gives the same line as a="1"
        // b="2". Keep that in mind when choosing a value for a new case.
        std::string line = "<" + std::string(name);
        for (const auto& attribute : attributes)
            line += " " + std::string(attribute.name) + "=" + std::string(attribute.value);
        lines.push_back(line + ">");
        // A tag ends the run of text: "<a>x<b/>y</a>" records 'x' and 'y' as two lines.
        inText_ = false;
    }
    void characters(std::string_view text) override
    {
        // Joins this piece to the run by inserting it before the closing quote: "'1'" has size 3,
        // so ".2" goes in at index 2 and gives "'1.2'". The flag is set only once a text line has
        // been pushed, so back() exists and is that line.
        if (inText_)
            lines.back().insert(lines.back().size() - 1, text);
        else
            lines.push_back("'" + std::string(text) + "'");
        inText_ = true;
    }
    void end(std::string_view name) override
    {
        lines.push_back("</" + std::string(name) + ">");
        inText_ = false;
    }

private:
    // True just while the last entry of lines is text. Nothing but a start or an end clears it, so
    // text on both sides of a comment counts as one run.
    bool inText_ = false;
};

// Calls replay without an encoding argument, so the default applies. An empty vector and nothing
// are different results: the first would mean a document that was accepted without events.
std::optional<std::vector<std::string>> events(std::string_view document)
{
    Recorder recorder;
    // Whatever was recorded up to the fault is dropped, so the tables don't say how far a refused
    // document got.
    if (!platform::xml::replay(document, recorder))
        return std::nullopt;
    return recorder.lines;
}

using Lines = std::vector<std::string>;

} // namespace

// An element closed by "/>" gives the same start and end as one written with two tags. Prefixes
// stay in the names, and xmlns:sparkle is reported like any other attribute.
TEST(XMLEvents, ReplaysElementsTextAndCDATAInDocumentOrder)
{
    // The text "1" and the CDATA section ".2" must come out as the single run '1.2'. The
    // parentheses around Lines{...} keep the macro from taking the commas in the braces as
    // separators of its own arguments.
    EXPECT_EQ(
        events(R"(<?xml version="1.0"?><rss xmlns:sparkle="x"><item><sparkle:version>1<![CDATA[.2]]></sparkle:version>)"
               R"(<enclosure url="https://a/b?x=1&amp;y=2" sparkle:version="7"/><empty></empty></item></rss>)"),
        (Lines{"<rss xmlns:sparkle=x>", "<item>", "<sparkle:version>", "'1.2'", "</sparkle:version>",
               "<enclosure url=https://a/b?x=1&y=2 sparkle:version=7>", "</enclosure>", "<empty>", "</empty>",
               "</item>", "</rss>"}));
}

TEST(XMLEvents, HoldsWhatItAcceptsAndRefuses)
{
    // The documents are C strings, which end at their first zero byte when made into a
    // string_view. A case with a NUL in it needs a std::string with its length, as in the next
    // test.
    const std::pair<const char*, std::optional<Lines>> cases[] = {
        {"<a>&</a>", std::nullopt},
        {"<a>&undefined;</a>", std::nullopt},
        {"<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>", Lines{"<a>", "'boom'", "</a>"}},
        {"<a>&#65;&lt;</a>", Lines{"<a>", "'A<'", "</a>"}},
        {"", std::nullopt},
        {"<a><b></a>", std::nullopt},
        {"<a>", std::nullopt},
        {"not xml <", std::nullopt},
        {"<a x='1' x='2'/>", std::nullopt},
        {"\x01\x02\xff\xfe<", std::nullopt},
    };
    // Both sides are optionals, so an accepted document fails a case that expects nothing, and a
    // refused one fails a case that expects lines.
    for (const auto& [document, expected] : cases)
        EXPECT_EQ(events(document), expected) << document;
}

// The s suffix matters here: it keeps the length of the literal, so "<a/>\0"s really has five
// bytes and the NUL reaches the parser.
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
    // PrintToString escapes the zero bytes, which would otherwise garble the message of a failing
    // case.
    for (const auto& [document, expected] : cases)
        EXPECT_EQ(events(document), expected) << testing::PrintToString(document);

    // Inputs that once passed: a feed of two roots read the items of both.
    for (const char* name : {"two-roots-feed.xml", "cdata-after-root.xml", "cdata-not-utf8-after-root.xml",
                             "text-after-root.xml", "text-and-nul-outside-root.xml"}) {
        // Has to outlive the string_view made over its bytes in the next statement.
        const auto kept = inputs::bytes(name);
        EXPECT_EQ(events(std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size())), std::nullopt)
            << name;
    }
}

// Both 4294967296 and 0x100000000 are exactly 2^32, which leaves 0 after the wrap. U+10FFFF is the
// last code point and reads, while 0x110000 is one past it. Inside CDATA or a comment "&#0;" is no
// reference but four plain characters, and "&amp;#0;" yields the same four because the result of
// an expansion to "&" isn't read again.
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
        {"<v><!-- &#0; --><![CDATA[&#0;]]>&amp;#0;</v>", Lines{"<v>", "'&#0;&#0;'", "</v>"}},
        {"<v>&#X0;</v>", std::nullopt},
        {"<v>&#;</v>", std::nullopt},
        {"<v>&#0</v>", std::nullopt},
    };
    // The reference is spelled out in ASCII, so these documents hold no zero byte themselves and
    // can be C strings.
    for (const auto& [document, expected] : cases)
        EXPECT_EQ(events(document), expected) << document;

    const auto kept = inputs::bytes("nul-character-reference.xml");
    EXPECT_EQ(events(std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size())), std::nullopt);
}

// Each document breaks one rule of XML and is refused; the same document without the fault reads.
TEST(XMLEvents, RefusesEveryDocumentThatIsNotWellFormed)
{
    using namespace std::string_literals;
    // One fault and its repair. The repaired half shows that the refusal is due to the fault and
    // not to something else in the document, so the two should differ in as little as possible.
    struct Case {
        std::string faulty;
        std::string mended;
    };
    // Some pairs mark a boundary. Versions 1.1 and 1.10 read while 2.0, "1." and 1a0 don't. The
    // bytes ED A0 80 would be the surrogate U+D800, which UTF-8 doesn't allow. A byte order mark
    // is accepted before the root and refused after it. An entity must close the elements it
    // opens, and must not refer to itself.
    const Case cases[] = {
        {"<r a=\"1\">t<c/></r><!-- a -- b -->"s, "<r a=\"1\">t<c/></r><!-- a - b -->"s},
        {"<r><!-- a---></r>"s, "<r><!-- a- --></r>"s},
        {" <?xml version=\"1.0\"?><r a=\"1\">t<c/></r>"s, "<?xml version=\"1.0\"?> <r a=\"1\">t<c/></r>"s},
        {"<r a=\"1\">t<c/></r><?xml version=\"1.0\"?>"s, "<?xml version=\"1.0\"?><r a=\"1\">t<c/></r>"s},
        {"<?xml version=\"1.0\"?><?xml version=\"1.0\"?><r/>"s, "<?xml version=\"1.0\"?><r/>"s},
        {"<?xml encoding=\"UTF-8\"?><r/>"s, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>"s},
        {"<?xml version=\"2.0\"?><r/>"s, "<?xml version=\"1.1\"?><r/>"s},
        {"<?xml version=\"1.\"?><r/>"s, "<?xml version=\"1.10\"?><r/>"s},
        {"<?xml version=\"1a0\"?><r/>"s, "<?xml version='1.0'?><r/>"s},
        {"<r a=\"1\">t<c/></r><!DOCTYPE r>"s, "<!DOCTYPE r><r a=\"1\">t<c/></r>"s},
        {"<!DOCTYPE r SYSTEM><r a=\"1\">t<c/></r>"s, "<!DOCTYPE r SYSTEM \"r.dtd\"><r a=\"1\">t<c/></r>"s},
        {"<!DOCTYPEr><r a=\"1\">t<c/></r>"s, "<!DOCTYPE r><r a=\"1\">t<c/></r>"s},
        {"<!DOCTYPE r><!DOCTYPE r><r a=\"1\">t<c/></r>"s, "<!DOCTYPE r><r a=\"1\">t<c/></r>"s},
        {"<r a=\"1\">t<c/></r><?XML x?>"s, "<r a=\"1\">t<c/></r><?XMLX x?>"s},
        {"<r><?xml x?></r>"s, "<r><?xmlx x?></r>"s},
        {"<r>&#1;</r>"s, "<r>&#9;</r>"s},
        {"<r>&#xFFFE;</r>"s, "<r>&#xFFFD;</r>"s},
        {"<r>a]]>b</r>"s, "<r>a]]&gt;b</r>"s},
        {"<r a=\"1\" a=\"2\"/>"s, "<r a=\"1\" b=\"2\"/>"s},
        {"<r a=\"2<\"/>"s, "<r a=\"2&lt;\"/>"s},
        {"<r a=\"2\x01\"/>"s, "<r a=\"2\"/>"s},
        {"<r>a\x01b</r>"s, "<r>ab</r>"s},
        {"<r>a\x7f\xff</r>"s, "<r>a\x7f\xc3\xbf</r>"s},
        {"<r>\xed\xa0\x80</r>"s, "<r>\xef\xbf\xbd</r>"s},
        {"<r>a & b</r>"s, "<r>a &amp; b</r>"s},
        {"<r>&bogus;</r>"s, "<!DOCTYPE r [<!ENTITY bogus \"b\">]><r>&bogus;</r>"s},
        {"<r a='&bogus;'/>"s, "<!DOCTYPE r [<!ENTITY bogus \"b\">]><r a='&bogus;'/>"s},
        {"<r a=1/>"s, "<r a=\"1\"/>"s},
        {"<r a/>"s, "<r a=\"\"/>"s},
        {"<r><1/></r>"s, "<r><a1/></r>"s},
        {"<r></R>"s, "<r></r>"s},
        {"<r>x</r>\xef\xbb\xbf"s, "\xef\xbb\xbf<r>x</r>"s},
        {"<r><![CDATA[x]]</r>"s, "<r><![CDATA[x]]></r>"s},
        {"<!DOCTYPE r [<!ENTITY e \"<x>\">]><r>&e;</r>"s, "<!DOCTYPE r [<!ENTITY e \"<x/>\">]><r>&e;</r>"s},
        {"<!DOCTYPE r [<!ENTITY e \"&e;\">]><r>&e;</r>"s, "<!DOCTYPE r [<!ENTITY e \"e\">]><r>&e;</r>"s},
    };
    // The mended document need only be accepted; its events aren't compared, so a wrong reading of
    // it would go unnoticed here.
    for (const auto& [faulty, mended] : cases) {
        EXPECT_EQ(events(faulty), std::nullopt) << testing::PrintToString(faulty);
        EXPECT_NE(events(mended), std::nullopt) << testing::PrintToString(mended);
    }
}

TEST(XMLEvents, ReadsTheEncodingTheDocumentDeclares)
{
    using namespace std::string_literals;
    using platform::xml::Encoding;
    // "café €" in UTF-8, with é as C3 A9 and € as E2 82 AC. Events are expected in UTF-8 whatever
    // the encoding of the document, so several cases share this one result.
    const Lines cafe{"<a>", "'caf\xC3\xA9 \xE2\x82\xAC'", "</a>"};
    // The same byte tells the encodings apart: A4 is € in ISO-8859-15 but the currency sign
    // U+00A4, or C2 A4, in ISO-8859-1. With Encoding::utf8 the declared name doesn't choose the
    // decoder, yet the declaration must still be well formed: '8UTF' is refused because a name
    // starts with a letter, while 'x_y.z-1' passes.
    const std::tuple<std::string, Encoding, std::optional<Lines>> cases[] = {
        {"<a>caf\xC3\xA9 \xE2\x82\xAC</a>"s, Encoding::declared, cafe},
        {"\xEF\xBB\xBF<a>caf\xC3\xA9 \xE2\x82\xAC</a>"s, Encoding::declared, cafe},
        {"\xFF\xFE<\0a\0>\0c\0a\0f\0\xE9\0 \0\xAC\x20<\0/\0a\0>\0"s, Encoding::declared, cafe},
        {"<?xml version='1.0' encoding='UTF-16BE'?>"s, Encoding::declared, std::nullopt},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a>caf\xE9 \xA4</a>"s, Encoding::declared,
         Lines{"<a>", "'caf\xC3\xA9 \xC2\xA4'", "</a>"}},
        {"<?xml version='1.0' encoding='windows-1252'?><a>caf\xE9 \x80</a>"s, Encoding::declared, cafe},
        {"<?xml version='1.0' encoding='ISO-8859-15'?><a>caf\xE9 \xA4</a>"s, Encoding::declared, cafe},
        // An encoding of several bytes a character, one that does not keep ASCII's bytes, and a name
        // nobody knows.
        {"<?xml version='1.0' encoding='Shift_JIS'?><a>a</a>"s, Encoding::declared, std::nullopt},
        {"<?xml version='1.0' encoding='EBCDIC-CP-US'?><a>a</a>"s, Encoding::declared, std::nullopt},
        {"<?xml version='1.0' encoding='no-such-encoding'?><a>a</a>"s, Encoding::declared, std::nullopt},
        // Read as UTF-8 whatever the document says.
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a>caf\xC3\xA9 \xE2\x82\xAC</a>"s, Encoding::utf8, cafe},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a>caf\xE9</a>"s, Encoding::utf8, std::nullopt},
        {"\xFF\xFE<\0a\0/\0>\0"s, Encoding::utf8, std::nullopt},
        {"<?xml version='0.0' encoding='UTF-8'?><a/>"s, Encoding::utf8, std::nullopt},
        {"<?xml version='1.0' encoding='UTF\xEF\xBF\xBE-8'?><a/>"s, Encoding::utf8, std::nullopt},
        {"<?xml version='1.0' encoding='8UTF'?><a/>"s, Encoding::utf8, std::nullopt},
        {"<?xml version='1.0' encoding='x_y.z-1'?><a/>"s, Encoding::utf8, Lines{"<a>", "</a>"}},
    };
    for (const auto& [document, encoding, expected] : cases) {
        // A new recorder for each case, so that no lines carry over from the one before.
        Recorder recorder;
        // Called directly because events() has no way to pass an encoding on.
        const auto read = platform::xml::replay(document, recorder, encoding);
        // The same rule as in events(): lines count only when the whole document was read.
        EXPECT_EQ(read ? std::optional<Lines>(recorder.lines) : std::nullopt, expected)
            << testing::PrintToString(document);
    }
}

// ISO-8859-1 has three characters that look like letters and are none in XML's names: the feminine and
// masculine ordinals and the micro sign (ª, º, µ). Each is refused wherever a name stands, as it is in
// UTF-8, with or without a byte order mark before the declaration; a letter in their place reads.
TEST(XMLEvents, ReadsTheNamesOfADocumentOfISO88591AsThoseOfAnyOther)
{
    using namespace std::string_literals;
    // "@" stands for the character tried.
    const std::string places[] = {
        "<a@/>"s,
        "<@/>"s,
        "<a b@='1'/>"s,
        "<a@></a@>"s,
        "<a/><?p@ x?>"s,
        "<!DOCTYPE a@><a@/>"s,
        "<!DOCTYPE a [<!ENTITY e@ 'x'>]><a>&e@;</a>"s,
        "<!DOCTYPE a [<!ENTITY % e@ ''>]><a/>"s,
        "<!DOCTYPE a SYSTEM 'a.dtd'><a>&e@;</a>"s,
        "<!DOCTYPE a [<!ATTLIST a b (c@|d) 'd'>]><a/>"s,
        "<!DOCTYPE a [<!ELEMENT a (b@)*>]><a/>"s,
        "<!DOCTYPE a [<!NOTATION n@ SYSTEM 'x'>]><a/>"s,
    };
    // They differ in quotes, in letter case and in what follows the encoding. The third starts
    // with the byte order mark of UTF-8, yet the lone byte E9 must still read after it, so there
    // the declared name decides.
    const std::string declarations[] = {
        "<?xml version='1.0' encoding='ISO-8859-1'?>"s,
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone='no'?>"s,
        "\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?>"s,
    };
    // Takes the text by value, so the template in places stays as it was. Each "@" is replaced,
    // which keeps the two tags of "<a@></a@>" matching.
    const auto with = [](std::string text, const std::string& character) {
        // The search goes on behind the inserted character, which may be two bytes long, as in the
        // UTF-8 cases.
        for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + character.size()))
            text.replace(at, 1, character);
        return text;
    };
    // Three declarations with twelve places make 36 combinations, each tried with three refused
    // characters and one accepted letter: 108 refusals and 36 readings.
    for (const auto& declaration : declarations)
        for (const auto& place : places) {
            for (const char* character : {"\xAA", "\xB5", "\xBA"}) {
                const std::string document = declaration + with(place, character);
                EXPECT_EQ(events(document), std::nullopt) << testing::PrintToString(document);
            }
            // E9 is é, a letter. That it reads shows the place itself is sound, even the one
            // referring to an undeclared entity, whose document names an external DTD.
            const std::string mended = declaration + with(place, "\xE9");
            EXPECT_NE(events(mended), std::nullopt) << testing::PrintToString(mended);
        }
    // The same characters in UTF-8.
    for (const char* character : {"\xC2\xAA", "\xC2\xB5", "\xC2\xBA"})
        EXPECT_EQ(events(with("<a@/>", character)), std::nullopt) << character;

    // Feeds that read with their items; the places of what reads are the document's own bytes.
    for (const char* name : {"latin1-letter-in-element-name-feed.xml", "latin1-letter-in-attribute-name-feed.xml"}) {
        const auto kept = inputs::bytes(name);
        EXPECT_EQ(events(std::string_view(reinterpret_cast<const char*>(kept.data()), kept.size())), std::nullopt)
            << name;
    }
    // Sets the decoded name beside the raw bytes of its tag, to show that places count bytes of
    // the input and not of the UTF-8 it is turned into.
    struct Places final : platform::xml::Events {
        std::vector<std::string> seen;
        // Must view the very text given to replay, as the offsets index into it. It is set again
        // for each document.
        std::string_view document;
        void start(std::string_view name, std::span<const platform::xml::Attribute> attributes) override
        {
            // Asked for inside the callback, where it describes the event being reported.
            const auto at = place();
            std::string line = std::string(name) + "@" + std::to_string(at.offset) + ":" +
                               std::string(document.substr(at.offset, at.length));
            for (const auto& attribute : attributes)
                line += " " + std::string(attribute.name) + "=" + std::string(attribute.value);
            seen.push_back(line);
        }
        void characters(std::string_view) override {}
        void end(std::string_view) override {}
    } read;
    for (const auto& declaration : declarations) {
        // One handler serves all the declarations, so the entries of the last round have to go
        // first.
        read.seen.clear();
        // B7, the middle dot, may stand inside a name but not begin one, so it never comes first
        // here. B5, refused in names above, is fine in an attribute value.
        const std::string document = declaration + "\n<r\xE9 b\xB7\xE9='\xB5'><c\xB7/></r\xE9>";
        read.document = document;
        // Stops the test on refusal, since the places of a half-read document would only add
        // noise.
        ASSERT_TRUE(platform::xml::replay(document, read)) << testing::PrintToString(document);
        // The 1 is the line break between the declaration and the root.
        const std::string at = std::to_string(declaration.size() + 1);
        // The tag of c lies 13 bytes after the declaration: 1 for the line break and 12 for the
        // start tag of the root, in which é, · and µ take one byte each. Counted in UTF-8 they
        // would take two and the offset would be wrong.
        EXPECT_EQ(read.seen,
                  (std::vector<std::string>{"r\xC3\xA9@" + at + ":<r\xE9 b\xB7\xE9='\xB5'> b\xC2\xB7\xC3\xA9=\xC2\xB5",
                                            "c\xC2\xB7@" + std::to_string(declaration.size() + 13) + ":<c\xB7/>"}));
    }
}

TEST(XMLEvents, ExpandsTheEntitiesTheDocumentDeclaresWithinABound)
{
    // The entity e holds a whole element, so each of the two references gives a start, a text and
    // an end. Its own references are resolved too: n is "N" both in the attribute and in the text,
    // where "&amp;" joins it as 'N&'.
    EXPECT_EQ(events("<!DOCTYPE a [<!ENTITY n \"&#x4E;\"><!ENTITY e \"<b x='&n;'>&n;&amp;</b>\">]><a>&e;&e;</a>"),
              (Lines{"<a>", "<b x=N>", "'N&'", "</b>", "<b x=N>", "'N&'", "</b>", "</a>"}));
    // External entities are never read.
    EXPECT_EQ(events("<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>[&x;]</a>"),
              (Lines{"<a>", "'[]'", "</a>"}));
    // Ten entities of ten references each would make 10^10 characters of one document of 800 bytes.
    std::string laughs = "<!DOCTYPE a [<!ENTITY l0 \"lol\">";
    // l1 refers ten times to l0, l2 ten times to l1, and so on, so l10 stands for 10^10 copies of
    // l0.
    for (int level = 1; level <= 10; ++level) {
        laughs += "<!ENTITY l" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += "&l" + std::to_string(level - 1) + ";";
        laughs += "\">";
    }
    // The one reference in the body sets the whole expansion going; the declarations alone are
    // small.
    laughs += "]><a>&l10;</a>";
    // Going past the bound refuses the document; a shortened text would not pass.
    EXPECT_EQ(events(laughs), std::nullopt);
}

TEST(XMLEvents, TellsWhereEachEventLiesAndWhyADocumentIsRefused)
{
    // Notes every kind of event, text and ends included, with the slice of the document it came
    // from.
    struct Places final : platform::xml::Events {
        std::vector<std::string> seen;
        std::string_view document;
        void note(const std::string& what)
        {
            // Valid for the event in progress, so note() must be called from within a callback.
            const auto at = place();
            seen.push_back(what + "@" + std::to_string(at.offset) + ":" +
                           std::string(document.substr(at.offset, at.length)));
        }
        void start(std::string_view name, std::span<const platform::xml::Attribute>) override
        {
            note("<" + std::string(name));
        }
        void characters(std::string_view) override { note("t"); }
        void end(std::string_view name) override { note("/" + std::string(name)); }
    } places;
    // The view is of a string literal, which lives as long as the program, so nothing else has to
    // hold the text.
    places.document = "<?xml version='1.0'?>\n<a x='1'><b/><c >&amp;</c ></a>";
    ASSERT_TRUE(platform::xml::replay(places.document, places));
    // The declaration is 21 bytes and the line break one, so "<a x='1'>" starts at 22, and its
    // nine bytes put "<b/>" at 31. The end of "<b/>" has no text of its own and is an empty slice
    // just behind it, at 35. The text is placed by its source, "&amp;", not by the "&" it stands
    // for.
    EXPECT_EQ(places.seen, (std::vector<std::string>{"<a@22:<a x='1'>", "<b@31:<b/>", "/b@35:", "<c@35:<c >",
                                                     "t@39:&amp;", "/c@44:</c >", "/a@49:</a>"}));

    // What an entity holds lies where the entity is referred to.
    places.seen.clear();
    places.document = "<!DOCTYPE a [<!ENTITY e \"<b>t</b>\">]><a>&e;</a>";
    ASSERT_TRUE(platform::xml::replay(places.document, places));
    // The document type takes 37 bytes and "<a>" three, so "&e;" lies at 40. All three events from
    // the entity share that place and its length of 3.
    EXPECT_EQ(places.seen, (std::vector<std::string>{"<a@37:<a>", "<b@40:&e;", "t@40:&e;", "/b@40:&e;", "/a@43:</a>"}));

    const auto refused = platform::xml::replay("<a>\n  <b>&e;</b>\n</a>", places);
    ASSERT_FALSE(refused);
    // Line and column both count from 1: on the second line two blanks and "<b>" fill columns 1 to
    // 5, so the "&" is at 6. Here the reason is compared as well, so a change of its wording
    // breaks this test.
    EXPECT_EQ(refused.error(), (platform::xml::Fault{.what = "undefined entity", .line = 2, .column = 6}));
}

// A reader that called itself for each level would need a million stack frames here and would
// probably crash instead of failing a check.
TEST(XMLEvents, ReplaysAMillionNestedElementsWithoutRecursion)
{
    constexpr int depth = 1'000'000;
    std::string document;
    // "<a>" and "</a>" make 7 bytes a level, 7,000,000 in all, reserved at once to spare the
    // regrowth.
    document.reserve(depth * 7);
    for (int i = 0; i < depth; ++i)
        document += "<a>";
    for (int i = 0; i < depth; ++i)
        document += "</a>";

    // Counts instead of recording, since Recorder would keep two million strings.
    struct Counter final : platform::xml::Events {
        int starts = 0, ends = 0, deepest = 0, open = 0;
        void start(std::string_view, std::span<const platform::xml::Attribute>) override
        {
            ++starts;
            // Raises open before comparing, so the element just started counts towards the depth.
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
    // Equal only if all the starts came before the first end; the two totals alone would also fit
    // a million siblings.
    EXPECT_EQ(counter.deepest, depth);
}
