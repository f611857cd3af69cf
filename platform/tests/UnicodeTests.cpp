#include "platform/text/FileNames.h"
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

namespace unicode = platform::unicode;

TEST(Unicode, ComposesAndDecomposes)
{
    const std::string composedE = "caf\u00E9", decomposedE = "cafe\u0301";
    EXPECT_TRUE(unicode::isComposed(composedE));
    EXPECT_FALSE(unicode::isComposed(decomposedE));
    EXPECT_EQ(unicode::composed(decomposedE), composedE);
    EXPECT_EQ(unicode::decomposed(composedE), decomposedE);
    EXPECT_EQ(unicode::composed("plain"), "plain");
    // Invalid UTF-8 is never composed and comes back repaired.
    EXPECT_FALSE(unicode::isComposed("a\xFF"));
    EXPECT_EQ(unicode::composed("a\xFF"), "a\uFFFD");
    EXPECT_EQ(unicode::repaired("ok\xC3"), "ok\uFFFD");
    for (const char* valid : {"", "plain", "\u00E9cole", "e\u0301", "\U0001F600"})
        EXPECT_TRUE(unicode::isValidUTF8(valid)) << valid;
    for (const char* invalid : {"a\xFF", "ok\xC3", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_FALSE(unicode::isValidUTF8(invalid)) << invalid;
}

TEST(Unicode, LowerCasesTheSameInEveryLocale)
{
    const std::pair<const char*, const char*> cases[] = {
        {"COM.Example.App", "com.example.app"},
        {"\u00C9COLE", "\u00E9cole"},
        {"\u0130", "i\u0307"},          // dotted capital I: the full mapping, not the Turkish one
        {"\u03A3\u0391", "\u03C3\u03B1"},
        {"", ""},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(unicode::lowercased(text), expected) << text;
    EXPECT_EQ(unicode::uppercased("stra\u00DFe"), "STRASSE");
}

TEST(Unicode, CountsUserPerceivedCharacters)
{
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0}, {"ab", 2}, {"e\u0301", 1}, {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1}, {"\r\n", 1}, {"\U0001F1EB\U0001F1F7x", 2},
    };
    for (auto [text, count] : cases)
        EXPECT_EQ(unicode::characterCount(text), count) << text;
    EXPECT_EQ(unicode::characters("ae\u0301")[1], "e\u0301");
}

TEST(Unicode, ClassifiesLettersAndDigits)
{
    EXPECT_TRUE(unicode::isLetter(U'\u00E9'));
    EXPECT_TRUE(unicode::isLetter(U'\u4E2D'));
    EXPECT_FALSE(unicode::isLetter(U'-'));
    EXPECT_TRUE(unicode::isDecimalDigit(U'\u0663')); // Arabic-Indic three
    EXPECT_TRUE(unicode::isNumber(U'\u2167'));       // Roman numeral eight
    EXPECT_FALSE(unicode::isDecimalDigit(U'\u2167'));
    EXPECT_TRUE(unicode::isMark(U'\u0301'));
    EXPECT_TRUE(unicode::isHexDigit(U'F'));
    EXPECT_TRUE(unicode::isHexDigit(U'\uFF41')); // full-width a
    EXPECT_FALSE(unicode::isHexDigit(U'g'));
    EXPECT_FALSE(unicode::isHexDigit(U'\u0663'));
    EXPECT_EQ(unicode::trimmed(" \t\u00A0name \n"), "name");
    EXPECT_EQ(unicode::utf8(unicode::codePoints("a\u00E9\U0001F600")), "a\u00E9\U0001F600");
}

TEST(FileNames, SplitsTheExtension)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Report.pdf", "pdf", "Report"}, {"archive.tar.gz", "gz", "archive.tar"}, {"README", "", "README"},
        {".hidden", "", ".hidden"},      {"a.", "", "a."},                        {"Tool.app", "app", "Tool"},
        {"", "", ""},
    };
    for (auto [name, extension, stem] : cases) {
        EXPECT_EQ(platform::pathExtension(name), extension) << name;
        EXPECT_EQ(platform::deletingPathExtension(name), stem) << name;
    }
}

TEST(Unicode, ComparesCanonically)
{
    const std::string composedE = "caf\u00E9", decomposedE = "cafe\u0301";
    EXPECT_TRUE(unicode::canonicallyEqual(composedE, decomposedE));
    EXPECT_FALSE(unicode::canonicallyEqual("Cafe", "cafe"));
    EXPECT_EQ(unicode::canonicalHash(composedE), unicode::canonicalHash(decomposedE));
    EXPECT_EQ(unicode::canonicalCompare(composedE, decomposedE), 0);
    // Code-point order: upper case before lower case, "é" (U+00E9) after "z".
    EXPECT_LT(unicode::canonicalCompare("Zed", "abc"), 0);
    EXPECT_GT(unicode::canonicalCompare(decomposedE, "cafz"), 0);
}
