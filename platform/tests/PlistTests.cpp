/*
 * Checks that property lists survive writing and parsing in both XML and binary form, and that
 * unreadable or unwritable ones give an empty result. Malformed binary input is assembled byte by
 * byte in `binaryArrays` and `binaryDictionary`, which lay out a header, the objects, a table of
 * their offsets and a trailer. The offsets and the trailer have to agree with the bytes before
 * them; otherwise a document would be refused for another reason than the one under test.
 */
#include "platform/plist/Plist.h"

#include "platform/tests/Inputs.h"
#include "testsupport/ByteOrder.h"

#include <gtest/gtest.h>

#include <functional>

using platform::Bytes;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
namespace plist = platform::plist;

// The last text mixes characters outside ASCII with "<", "&" and ">", which XML must escape. UIDs
// are left to a test of their own.
static PlistValue samplePlist()
{
    return PlistValue(PlistDictionary{
        {"CFBundleIdentifier", "com.example.app"},
        {"Count", 42},
        {"Negative", std::int64_t{-3}},
        {"Ratio", 0.5},
        {"Flag", true},
        {"Data", Bytes{1, 2, 3}},
        {"When", platform::Date::fromReferenceDate(100)},
        {"List", PlistArray{"a", PlistDictionary{{"k", "v"}}}},
        {"Name", "Caf\u00E9 \u2014 <&>"},
    });
}

TEST(Plist, RoundTripsXMLAndBinary)
{
    // Both writers have the same signature, so one loop covers them, and `parse` has to tell the
    // forms apart by itself.
    for (auto writer : {plist::xml, plist::binary}) {
        const auto data = writer(samplePlist());
        ASSERT_TRUE(data);
        EXPECT_EQ(plist::parse(*data), samplePlist());
    }
    const auto xml = plist::xml(samplePlist());
    EXPECT_NE(platform::textOf(*xml).find("<key>CFBundleIdentifier</key>"), std::string::npos);
}

TEST(Plist, TypedLookupsAnswerOnlyForTheirType)
{
    const auto value = samplePlist();
    const auto& dictionary = *value.dictionary();
    EXPECT_EQ(*plist::string(dictionary, "CFBundleIdentifier"), "com.example.app");
    // A value of another type answers null just as a missing key does; 42 is not turned into text
    // or a boolean.
    EXPECT_EQ(plist::string(dictionary, "Count"), nullptr);
    EXPECT_EQ(plist::boolean(dictionary, "Count"), nullptr);
    EXPECT_EQ(plist::array(dictionary, "missing"), nullptr);
    EXPECT_EQ(dictionary.at("Negative").integer() ? *dictionary.at("Negative").integer() : 0, -3);
}

TEST(Plist, BadInputGivesNothing)
{
    const auto xml = *plist::xml(samplePlist());
    const auto binary = *plist::binary(samplePlist());
    // The last three are valid documents cut short: half of the XML, a binary form whose 32-byte
    // trailer lacks its last 10 bytes, and the 8 bytes of the signature alone.
    const Bytes cases[] = {
        {},
        platform::bytesOf("not a plist"),
        platform::bytesOf("{\"json\":true}"),
        Bytes(xml.begin(), xml.begin() + static_cast<std::ptrdiff_t>(xml.size() / 2)),
        Bytes(binary.begin(), binary.begin() + static_cast<std::ptrdiff_t>(binary.size() - 10)),
        Bytes(binary.begin(), binary.begin() + 8),
    };
    for (const auto& data : cases)
        EXPECT_FALSE(plist::parse(data)) << platform::textOf(data);
}

// A binary property list of `count` arrays, each holding the objects `links(i)` names.
static Bytes binaryArrays(std::uint32_t count, const std::function<std::vector<std::uint32_t>(std::uint32_t)>& links)
{
    Bytes data = platform::bytesOf("bplist00");
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Noted before the object is written. Object 0 starts at 8, after the signature; if it
        // holds two references it takes 1 + 2 * 4 bytes, and object 1 starts at 17.
        offsets.push_back(std::uint32_t(data.size()));
        const auto refs = links(i);
        // The high half of the byte marks an array and the low half is its count. That holds up to
        // 14 references, as 15 announces a separate count; the callers here give at most two.
        data.push_back(std::uint8_t(0xA0 | refs.size()));
        for (auto ref : refs)
            testsupport::putBig(data, ref);
    }
    const auto table = std::uint32_t(data.size());
    for (auto offset : offsets)
        testsupport::putBig(data, offset);
    // The trailer is 32 bytes: six left zero, the widths of an offset and of a reference, then
    // three 8-byte numbers, highest byte first, for the object count, the root's index and the
    // start of the offset table.
    for (int i = 0; i < 6; ++i)
        data.push_back(0);
    // Both widths are 4 because offsets and references are written as 32-bit numbers above.
    data.push_back(4);
    data.push_back(4);
    for (std::uint64_t v : {std::uint64_t(count), std::uint64_t(0), std::uint64_t(table)})
        for (int shift = 56; shift >= 0; shift -= 8)
            data.push_back(std::uint8_t(v >> shift));
    return data;
}

TEST(Plist, HostileBinaryNestingIsRefusedWithoutCrashing)
{
    // Array `i` holds array `i + 1` and the last is empty, so the nesting is as deep as `count`.
    auto chain = [](std::uint32_t count) {
        return binaryArrays(count, [count](std::uint32_t i) {
            return i + 1 < count ? std::vector<std::uint32_t>{i + 1} : std::vector<std::uint32_t>{};
        });
    };
    EXPECT_TRUE(plist::parse(chain(10)));
    EXPECT_FALSE(plist::parse(chain(300'000)));
    // Two arrays that hold each other, as `1 - i` swaps 0 and 1.
    EXPECT_FALSE(plist::parse(binaryArrays(2, [](std::uint32_t i) { return std::vector<std::uint32_t>{1 - i}; })));
    // The only object is 0, so reference 7 points past the table.
    EXPECT_FALSE(plist::parse(binaryArrays(1, [](std::uint32_t) { return std::vector<std::uint32_t>{7}; })));
    // Two arrays per level, each holding both of the next level: shallow, but read naively it
    // expands to 2^levels values.
    auto lattice = [](std::uint32_t levels) {
        // Level `n` is made of objects `2n` and `2n + 1`, and a single empty array, object `2 *
        // levels`, comes last. With 8 levels, object 0 holds 2 and 3, while 14 and 15 both hold
        // 16.
        return binaryArrays(2 * levels + 1, [levels](std::uint32_t i) {
            const std::uint32_t level = i / 2;
            if (i == 2 * levels)
                return std::vector<std::uint32_t>{};
            if (level + 1 == levels)
                return std::vector<std::uint32_t>{2 * levels};
            return std::vector<std::uint32_t>{2 * level + 2, 2 * level + 3};
        });
    };
    // Eight levels reach the last array 2^7 = 128 times; forty levels would do so 2^39 times from
    // only 81 objects.
    EXPECT_TRUE(plist::parse(lattice(8)));
    EXPECT_FALSE(plist::parse(lattice(40)));
}

TEST(Plist, DeepNestingIsRefusedWithoutCrashing)
{
    // Each opened array is closed again, so the text is well formed and the depth is the only
    // reason to refuse it.
    std::string deep = "<plist><array>";
    for (int i = 0; i < 100'000; ++i)
        deep += "<array>";
    for (int i = 0; i < 100'000; ++i)
        deep += "</array>";
    deep += "</array></plist>";
    EXPECT_FALSE(plist::parse(platform::bytesOf(deep)));
}

// A binary property list of one dictionary whose key and value are texts given as their encoded objects.
static Bytes binaryDictionary(const Bytes& key, const Bytes& value)
{
    Bytes data = platform::bytesOf("bplist00");
    // The dictionary takes three bytes from 8 on, so the key starts at 11 and the value right
    // after it: at 13 for a key of two bytes.
    const std::uint8_t offsets[] = {8, 11, std::uint8_t(11 + key.size())};
    // One pair, whose key is object 1 and whose value is object 2.
    data.insert(data.end(), {0xD1, 0x01, 0x02});
    data.insert(data.end(), key.begin(), key.end());
    data.insert(data.end(), value.begin(), value.end());
    // Offsets are one byte wide here, so the objects must end below 256; longer texts would need
    // wider offsets and another trailer.
    const auto table = std::uint8_t(data.size());
    data.insert(data.end(), std::begin(offsets), std::end(offsets));
    data.insert(data.end(), {0, 0, 0, 0, 0, 0, 1, 1});
    for (std::uint64_t v : {std::uint64_t(3), std::uint64_t(0), std::uint64_t(table)})
        for (int shift = 56; shift >= 0; shift -= 8)
            data.push_back(std::uint8_t(v >> shift));
    return data;
}

TEST(Plist, TextsHoldingANulMakeTheDocumentUnreadable)
{
    using namespace std::string_view_literals;
    // In the first byte of a text the high half tells ASCII (5) from UTF-16 (6), and the low half
    // counts characters or 16-bit units, not bytes: 0x62 is followed by four bytes.
    const Bytes ascii = {0x51, 'k'}, utf16 = {0x61, 0x00, 'v'};
    // The XML key needs its `sv` suffix: it keeps the length of the literal, while a plain C
    // string would end at the NUL and leave a truncated document that fails anyway.
    const std::pair<const char*, Bytes> cases[] = {
        {"a NUL in an XML text", inputs::bytes("nul-in-xml-string.xml")},
        {"a NUL in an XML key", platform::bytesOf("<plist><dict><key>a\0b</key><string>x</string></dict></plist>"sv)},
        {"a UTF-16 NUL in a binary text", inputs::bytes("nul-in-utf16-string.bplist")},
        {"a UTF-16 NUL in a binary key", inputs::bytes("nul-in-utf16-key.bplist")},
        {"a NUL in an ASCII key", binaryDictionary({0x52, 'k', 0}, utf16)},
        {"a NUL in an ASCII value", binaryDictionary(ascii, {0x52, 'v', 0})},
        {"a UTF-16 NUL in a value", binaryDictionary(ascii, {0x62, 0x00, 'v', 0x00, 0x00})},
    };
    for (const auto& [what, data] : cases)
        EXPECT_FALSE(plist::parse(data)) << what;
    // The same documents without the NUL read.
    EXPECT_EQ(plist::parse(binaryDictionary(ascii, utf16)), PlistValue(PlistDictionary{{"k", "v"}}));
    EXPECT_EQ(plist::parse(binaryDictionary({0x52, 'k', 'k'}, {0x62, 0x00, 'v', 0x00, 'w'})),
              PlistValue(PlistDictionary{{"kk", "vw"}}));
}

TEST(Plist, WritesOnlyTextsThatReadBackTheSame)
{
    // Text that is not UTF-8 reads from XML as its bytes, but libplist would write it in binary form
    // as a UTF-16 NUL that no reader takes; a NUL would cut a text short in either form.
    for (const char* name : {"not-utf8-string.xml", "not-utf8-text-1.xml", "not-utf8-text-2.xml", "not-utf8-text-3.xml",
                             "not-utf8-text-4.xml"}) {
        // Reading has to succeed first, so that the refusals below come from the writers.
        const auto value = plist::parse(inputs::bytes(name));
        ASSERT_TRUE(value) << name;
        EXPECT_FALSE(plist::binary(*value)) << name;
        EXPECT_FALSE(plist::xml(*value)) << name;
    }
    // The explicit lengths keep the NUL inside the strings. The bad text sits at the root, in an
    // array and in keys, so checking top-level values alone is not enough.
    const PlistValue refused[] = {
        PlistValue(std::string("a\0b", 3)),
        PlistValue(PlistArray{"ok", std::string("\xC0\xC0")}),
        PlistValue(PlistDictionary{{std::string("k\0", 2), "v"}}),
        PlistValue(PlistDictionary{{"\xFF", "v"}}),
    };
    for (const auto& value : refused) {
        EXPECT_FALSE(plist::binary(value));
        EXPECT_FALSE(plist::xml(value));
    }
}

TEST(Plist, ReadsTheXMLSpellingOfAUIDAsAUID)
{
    // XML has no UID element: a UID is written as a dictionary holding only "CF$UID", and read back as
    // the UID, in either form; any other dictionary stays a dictionary.
    const auto xmlOf = [](const char* body) {
        return platform::bytesOf(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") +
                                 body + "</plist>");
    };
    // The range ends at 2^32 - 1 = 4294967295. One more, a negative number, a text or a second key
    // leaves the dictionary as it is.
    const std::pair<const char*, PlistValue> cases[] = {
        {"<dict><key>CF$UID</key><integer>5</integer></dict>", platform::PlistUID{5}},
        {"<array><dict><key>CF$UID</key><integer>0</integer></dict></array>", PlistArray{platform::PlistUID{0}}},
        {"<dict><key>CF$UID</key><integer>4294967295</integer></dict>", platform::PlistUID{4294967295}},
        {"<dict><key>CF$UID</key><integer>4294967296</integer></dict>", PlistDictionary{{"CF$UID", 4294967296}}},
        {"<dict><key>CF$UID</key><integer>-1</integer></dict>", PlistDictionary{{"CF$UID", -1}}},
        {"<dict><key>CF$UID</key><string>5</string></dict>", PlistDictionary{{"CF$UID", "5"}}},
        {"<dict><key>CF$UID</key><integer>5</integer><key>more</key><true/></dict>",
         PlistDictionary{{"CF$UID", 5}, {"more", true}}},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(plist::parse(xmlOf(body)), expected) << body;

    // One UID needs two bytes and the other is the largest of four, so a reference narrowed on the
    // way would not compare equal.
    const PlistValue uids(PlistDictionary{{"$top", PlistDictionary{{"root", platform::PlistUID{44262}}}},
                                          {"last", platform::PlistUID{4294967295}}});
    // A reference wider than an archive's 32 bits is not written at all rather than cut to another one.
    const PlistValue tooWide(PlistArray{platform::PlistUID{std::uint64_t{1} << 32}});
    for (auto writer : {plist::xml, plist::binary}) {
        const auto data = writer(uids);
        ASSERT_TRUE(data);
        EXPECT_EQ(plist::parse(*data), uids);
        // Cut to 32 bits, 2^32 would become UID 0, a different reference.
        EXPECT_FALSE(writer(tooWide));
    }
}
