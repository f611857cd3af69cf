/*
 * Checks the text helpers for normal forms, case, user-perceived characters, character classes,
 * comparison, folding and splitting, along with file name extensions. Many cases pair precomposed
 * text with its decomposed spelling, or mix in bytes that are not UTF-8, since the functions treat
 * such bytes differently: composing, case mapping and trimming keep them, repairing and folding
 * replace them with U+FFFD. Which of the two applies decides whether a result can stand for the
 * original bytes.
 */
#include "platform/text/FileNames.h"
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

namespace unicode = platform::unicode;

TEST(Unicode, ComposesAndDecomposes)
{
    // Both show the same word: one stores é as the single code point U+00E9, the other as "e"
    // followed by the combining accent U+0301.
    const std::string composedE = "caf\u00E9", decomposedE = "cafe\u0301";
    EXPECT_TRUE(unicode::isComposed(composedE));
    EXPECT_FALSE(unicode::isComposed(decomposedE));
    EXPECT_EQ(unicode::composed(decomposedE), composedE);
    EXPECT_EQ(unicode::decomposed(composedE), decomposedE);
    EXPECT_EQ(unicode::composed("plain"), "plain");
    // Invalid UTF-8 is never composed; composing keeps its bytes and composes what lies around them.
    EXPECT_FALSE(unicode::isComposed("a\xFF"));
    EXPECT_EQ(unicode::composed("a\xFF"), "a\xFF");
    // The bad bytes in the middle split the text, and both halves are composed on their own.
    EXPECT_EQ(unicode::composed("cafe\u0301\xFF\xC3"
                                "e\u0301"),
              "caf\u00E9\xFF\xC3\u00E9");
    EXPECT_EQ(unicode::decomposed("\xFE\u00E9"), "\xFE"
                                                 "e\u0301");
    // The cut-off lead byte becomes one U+FFFD, so the original byte cannot be recovered from the
    // result.
    EXPECT_EQ(unicode::repaired("ok\xC3"), "ok\uFFFD");
    for (const char* valid : {"", "plain", "\u00E9cole", "e\u0301", "\U0001F600"})
        EXPECT_TRUE(unicode::isValidUTF8(valid)) << valid;
    // The last two look like whole sequences but are not allowed: an overlong form of "/" and an
    // encoded surrogate, U+D800.
    for (const char* invalid : {"a\xFF", "ok\xC3", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_FALSE(unicode::isValidUTF8(invalid)) << invalid;
}

TEST(Unicode, LowerCasesTheSameInEveryLocale)
{
    const std::pair<const char*, const char*> cases[] = {
        {"COM.Example.App", "com.example.app"},
        {"\u00C9COLE", "\u00E9cole"},
        {"\u0130", "i\u0307"}, // dotted capital I: the full mapping, not the Turkish one
        {"\u03A3\u0391", "\u03C3\u03B1"},
        {"", ""},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(unicode::lowercased(text), expected) << text;
    // One letter becomes two here, so case mapping cannot be done in place, character by
    // character.
    EXPECT_EQ(unicode::uppercased("stra\u00DFe"), "STRASSE");
    // Bytes that are not UTF-8 stay as they are; the text around them is mapped.
    EXPECT_EQ(unicode::lowercased("\u00C9\xFF"
                                  "A"),
              "\u00E9\xFF"
              "a");
    EXPECT_EQ(unicode::uppercased("\u00E9\xC3"
                                  "a"),
              "\u00C9\xC3"
              "A");
}

TEST(Unicode, CountsUserPerceivedCharacters)
{
    // The family is three emoji held together by joiners and counts once, as do a line break of
    // two characters and an accent with its letter. Two regional indicators make one flag, so the
    // flag and "x" are 2.
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},        {"ab", 2},
        {"e\u0301", 1}, {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},
        {"\r\n", 1},    {"\U0001F1EB\U0001F1F7x", 2},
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
    // The three number classes widen step by step: a decimal digit, then any number character,
    // then any character with a numeric value, which may also be a letter.
    EXPECT_TRUE(unicode::isDecimalDigit(U'\u0663')); // Arabic-Indic three
    EXPECT_TRUE(unicode::isNumber(U'\u2167'));       // Roman numeral eight
    EXPECT_FALSE(unicode::isDecimalDigit(U'\u2167'));
    EXPECT_TRUE(unicode::hasNumericValue(U'\u2167'));
    EXPECT_TRUE(unicode::hasNumericValue(U'\u4E07')); // ten thousand, a letter with a numeric value
    EXPECT_FALSE(unicode::isNumber(U'\u4E07'));
    EXPECT_FALSE(unicode::hasNumericValue(U'x'));
    EXPECT_TRUE(unicode::isMark(U'\u0301'));
    EXPECT_TRUE(unicode::isHexDigit(U'F'));
    EXPECT_TRUE(unicode::isHexDigit(U'\uFF41')); // full-width a
    EXPECT_FALSE(unicode::isHexDigit(U'g'));
    // It is a decimal digit, as shown above, but hexadecimal digits are limited to the ASCII ones
    // and their full-width forms.
    EXPECT_FALSE(unicode::isHexDigit(U'\u0663'));
    EXPECT_EQ(unicode::trimmed(" \t\u00A0name \n"), "name");
    EXPECT_EQ(unicode::utf8(unicode::codePoints("a\u00E9\U0001F600")), "a\u00E9\U0001F600");
}

TEST(FileNames, SplitsTheExtension)
{
    // Only the last dot counts, so "archive.tar.gz" keeps ".tar" in its stem. A dot at the very
    // start or end makes no extension, and the name then stays whole.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Report.pdf", "pdf", "Report"},
        {"archive.tar.gz", "gz", "archive.tar"},
        {"README", "", "README"},
        {".hidden", "", ".hidden"},
        {"a.", "", "a."},
        {"Tool.app", "app", "Tool"},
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
    // Texts that compare equal must hash equal, or a hash table would miss one spelling when given
    // the other.
    EXPECT_EQ(unicode::canonicalHash(composedE), unicode::canonicalHash(decomposedE));
    EXPECT_EQ(unicode::canonicalCompare(composedE, decomposedE), 0);
    // Code-point order: upper case before lower case, "é" (U+00E9) after "z".
    EXPECT_LT(unicode::canonicalCompare("Zed", "abc"), 0);
    // Byte by byte the decomposed text would sort first, as its "e" is below "z"; the order has to
    // follow the composed form.
    EXPECT_GT(unicode::canonicalCompare(decomposedE, "cafz"), 0);
    // Texts of different bytes that are not UTF-8 are different texts.
    for (auto [a, b] : {std::pair{"a\xFF", "a\xFE"}, std::pair{"a\xFF", "a\uFFFD"}, std::pair{"\xC3", "\xC4"}}) {
        // Repairing both sides first would turn "a\xFF" and "a\xFE" into the same text, so the
        // comparison must look at the original bytes.
        EXPECT_FALSE(unicode::canonicallyEqual(a, b)) << a;
        EXPECT_NE(unicode::canonicalCompare(a, b), 0) << a;
    }
    // A bad byte does not switch normalisation off for the valid text in front of it.
    EXPECT_TRUE(unicode::canonicallyEqual(decomposedE + "\xFF", composedE + "\xFF"));
    EXPECT_EQ(unicode::canonicalHash(decomposedE + "\xFF"), unicode::canonicalHash(composedE + "\xFF"));
}

TEST(Unicode, FoldsCaseDiacriticsAndWidthButDoesNotTransliterate)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"R\u00E9PORT", "report"},
        {"M\u00FCller", "muller"},
        {"Mu\u0308ller", "muller"},
        {"\uFF32\uFF45\uFF50\uFF4F\uFF52\uFF54", "report"}, // full-width letters
        {"\uFF76\uFF9E", "\u30AB"},                         // half-width ka with its voicing mark
        {"Stra\u00DFe", "strasse"},
        {"\uFB01", "fi"},                                   // case folding writes the ligature out
        {"x\u00B2", "x\u00B2"},                             // outside the width forms nothing is mapped
        {"\u00C6", "\u00E6"},
        {"", ""},
    };
    // clang-format on
    for (auto [text, expected] : cases)
        EXPECT_EQ(unicode::folded(text), expected) << text;
    // Folding drops the two dots and gives "muller", not the German spelling "mueller".
    EXPECT_NE(unicode::folded("M\u00FCller"), unicode::folded("Mueller"));
    // Folding repairs its input, unlike case mapping, so a folded text is good for matching but
    // not for writing back.
    EXPECT_EQ(unicode::folded("a\xFF"), "a\uFFFD");
}

TEST(Unicode, TrimsAndSplitsWithoutTouchingTheBytes)
{
    // The predicate decides what goes: blanks include the no-break and the ideographic space but
    // not the line feed. Only the ends are trimmed, so the inner space stays.
    EXPECT_EQ(unicode::trimmedPart(" \t\u00A0name x\u3000", unicode::isBlank), "name x");
    EXPECT_EQ(unicode::trimmedPart("\nname\n", unicode::isBlank), "\nname\n");
    EXPECT_EQ(unicode::trimmedPart(" \xFF ", unicode::isBlank), "\xFF");
    EXPECT_EQ(unicode::trimmedPart(" \t ", unicode::isBlank), "");
    EXPECT_EQ(unicode::trimmedPart("", unicode::isBlank), "");

    using Pieces = std::vector<std::string_view>;
    // A run of separators counts as one, and none at either end leaves an empty piece. The pieces
    // are views rather than strings, so the text split must outlive them.
    EXPECT_EQ(unicode::split("  the\tcat\u2028\u00A0sat\r\n", unicode::isWhitespace), (Pieces{"the", "cat", "sat"}));
    EXPECT_EQ(unicode::split("a\xFF b\xC3", unicode::isWhitespace), (Pieces{"a\xFF", "b\xC3"}));
    // Text of separators alone gives an empty list, not a list with one empty piece.
    EXPECT_EQ(unicode::split(" \n\t", unicode::isWhitespace), Pieces{});
    EXPECT_EQ(unicode::split("one", unicode::isWhitespace), Pieces{"one"});

    EXPECT_TRUE(unicode::isLowercase(U'a'));
    EXPECT_TRUE(unicode::isLowercase(U'\u00DF'));
    EXPECT_TRUE(unicode::isLowercase(U'\u00AA')); // feminine ordinal: lowercase by property, no case mapping
    EXPECT_FALSE(unicode::isLowercase(U'A'));
    EXPECT_FALSE(unicode::isLowercase(U'1'));
}
