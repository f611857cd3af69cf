/*
 * Checks the labels that pages get from a list of ranges, each with a start page, a style, a
 * prefix and a first number. A page takes the range that starts last at or before it, and its
 * number is page minus start plus first number, written in that range's style after the prefix.
 * Separate tests cover putting ranges in order, the number styles, values at the limits of 64
 * bits, and the JSON form. Pages count from zero, while the numbers on the labels normally start
 * at one.
 */
#include "TessaryKit/pages/PageLabels.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

using tessary::PageLabelRange;
namespace PageLabels = tessary::PageLabels;
using Style = PageLabelRange::Style;

namespace {

constexpr std::int64_t maxNumber = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minNumber = std::numeric_limits<std::int64_t>::min();

std::vector<std::string> labels(const std::vector<PageLabelRange>& ranges, std::int64_t pages)
{
    std::vector<std::string> result;
    for (std::int64_t page = 0; page < pages; ++page)
        result.push_back(PageLabels::label(page, ranges).value_or("<none>"));
    return result;
}

} // namespace

TEST(PageLabels, LabelsEachPageByTheRangeItFallsIn)
{
    const std::vector<PageLabelRange> book{{0, Style::romanLower, "", 1}, {4, Style::numbers, "", 1}};
    EXPECT_EQ(labels(book, 6), (std::vector<std::string>{"i", "ii", "iii", "iv", "1", "2"}));

    const std::vector<PageLabelRange> appendix{{0, Style::numbers, "", 1}, {10, Style::numbers, "A-", 1}};
    // Page 12 is the third of its range: 12 - 10 + 1 = 3. Page 400 gives 391 in the same way.
    EXPECT_EQ(PageLabels::label(12, appendix), "A-3");
    EXPECT_EQ(PageLabels::label(400, appendix), "A-391") << "the document's length plays no part";

    // Pages 0 and 1 come before the first range and have no label at all. Page 5 has a range
    // without style or prefix, so its label exists but is empty.
    const std::vector<PageLabelRange> plates{{2, Style::none, "Plate", 1}, {5, Style::none, "", 1}};
    EXPECT_EQ(labels(plates, 6), (std::vector<std::string>{"<none>", "<none>", "Plate", "Plate", "Plate", ""}));
    EXPECT_FALSE(PageLabels::label(0, {}));

    // Unsorted lists work; of two ranges with one start, the first in the list labels.
    const std::vector<PageLabelRange> unsorted{
        {3, Style::lettersUpper, "", 1}, {0, Style::numbers, "", 1}, {3, Style::numbers, "X", 7}};
    EXPECT_EQ(labels(unsorted, 5), (std::vector<std::string>{"1", "2", "3", "A", "B"}));
}

TEST(PageLabels, BringsRangesIntoOrder)
{
    EXPECT_EQ(PageLabels::normalized({}, 5), (std::vector<PageLabelRange>{{0, Style::numbers, "", 1}}));
    const std::vector<PageLabelRange> given{{4, Style::romanUpper, "", 1},
                                            {-1, Style::numbers, "", 1},
                                            {9, Style::numbers, "", 1},
                                            {4, Style::lettersLower, "x", 2},
                                            {3, Style::numbers, "", 5}};
    // With nine pages, valid starts run from 0 to 8, so -1 and 9 are dropped. Of the two ranges at
    // 4 the later one in the list wins, the opposite of label, which takes the first, so
    // normalizing such a list can change its labels. As nothing starts at 0, a plain numbered
    // range is put there.
    EXPECT_EQ(PageLabels::normalized(given, 9),
              (std::vector<PageLabelRange>{
                  {0, Style::numbers, "", 1}, {3, Style::numbers, "", 5}, {4, Style::lettersLower, "x", 2}}));
    const std::vector<PageLabelRange> atZero{{0, Style::romanLower, "", 1}, {1, Style::numbers, "", 1}};
    // Even with no pages the range at 0 is kept, so the result is never empty here. The range at 1
    // lies beyond the end and goes.
    EXPECT_EQ(PageLabels::normalized(atZero, 0), (std::vector<PageLabelRange>{{0, Style::romanLower, "", 1}}));
}

TEST(PageLabels, WritesNumbersInEveryStyle)
{
    // Roman numerals cover 1 to 3999 and fall back to decimal outside that. Letters repeat instead
    // of counting like digits: 53 is one past two full alphabets, so it gives AAA, and 28 gives
    // BB, not AB. Zero and negative numbers have no letters and give empty text.
    const std::tuple<std::int64_t, Style, const char*> cases[] = {
        {3999, Style::romanUpper, "MMMCMXCIX"},
        {4, Style::romanUpper, "IV"},
        {14, Style::romanLower, "xiv"},
        {4000, Style::romanUpper, "4000"},
        {0, Style::romanUpper, "0"},
        {-7, Style::romanLower, "-7"},
        {1, Style::lettersUpper, "A"},
        {26, Style::lettersUpper, "Z"},
        {27, Style::lettersUpper, "AA"},
        {28, Style::lettersUpper, "BB"},
        {52, Style::lettersUpper, "ZZ"},
        {53, Style::lettersUpper, "AAA"},
        {27, Style::lettersLower, "aa"},
        {0, Style::lettersUpper, ""},
        {-3, Style::lettersLower, ""},
        {-12, Style::numbers, "-12"},
        {5, Style::none, ""},
    };
    for (auto [number, style, expected] : cases)
        EXPECT_EQ(PageLabels::format(number, style), expected) << number << " " << tessary::rawValue(style);
    EXPECT_EQ(PageLabels::roman(1994), "MCMXCIV");
    EXPECT_EQ(PageLabels::letters(30), "DD");
}

TEST(PageLabels, WritesHugeNumbersExactlyAndBriefly)
{
    // A thousand letters at most; beyond that, decimal, as roman numerals do beyond their range.
    EXPECT_EQ(PageLabels::letters(26'000), std::string(1000, 'Z'));
    EXPECT_EQ(PageLabels::letters(26'001), "26001");
    EXPECT_EQ(PageLabels::format(maxNumber, Style::lettersLower), "9223372036854775807");
    EXPECT_EQ(PageLabels::format(minNumber, Style::numbers), "-9223372036854775808");

    // Decoded ranges may hold any numbers; the label is the exact sum.
    EXPECT_EQ(PageLabels::label(maxNumber, {{0, Style::numbers, "", maxNumber}}), "18446744073709551614");
    EXPECT_EQ(PageLabels::label(maxNumber, {{minNumber, Style::romanUpper, "", maxNumber}}), "27670116110564327422");
    // The page lies before the range's start, so there is no label.
    EXPECT_EQ(PageLabels::label(0, {{maxNumber, Style::numbers, "", 1}}), std::nullopt);
    PageLabelRange lowest(minNumber, Style::numbers, "", 1);
    // Assigning the field gets past the constructor, which would have raised the value to 1.
    lowest.firstNumber = minNumber;
    EXPECT_EQ(PageLabels::label(minNumber, {lowest}), "-9223372036854775808");
    // The distance from the start is 2^63 - 1, and adding the lowest number brings it back to -1.
    EXPECT_EQ(PageLabels::label(-1, {lowest}), "-1");
    // Adding one to the largest page gives 2^63, which no longer fits in a signed 64-bit integer.
    // It is also far beyond the limit for letters, so it is written in decimal.
    EXPECT_EQ(PageLabels::label(maxNumber, {{0, Style::lettersUpper, "", 1}}), "9223372036854775808");
}

TEST(PageLabels, RaisesTheFirstNumberOnlyWhenMadeNotWhenDecoded)
{
    EXPECT_EQ(PageLabelRange(0, Style::numbers, "", 0).firstNumber, 1);
    EXPECT_EQ(PageLabelRange(0, Style::numbers, "", -5).firstNumber, 1);
    PageLabelRange assigned(0, Style::numbers, "", 1);
    assigned.firstNumber = -2;
    EXPECT_EQ(assigned.firstNumber, -2);

    // Decoding keeps the zero as stored, so a range read from a file can label pages in a way that
    // a newly made one can't.
    const auto decoded =
        platform::decodeJSON<PageLabelRange>(R"({"startPage":0,"style":"numbers","prefix":"","firstNumber":0})");
    EXPECT_EQ(decoded.firstNumber, 0);
    EXPECT_EQ(PageLabels::label(0, {decoded}), "0");
}

TEST(PageLabels, CodesRangesByFieldName)
{
    const PageLabelRange range(3, Style::romanLower, "p. ", 2);
    const std::string text = platform::encodeJSON(range);
    // The keys come out in alphabetical order, not in the order of the fields, so the text can be
    // compared directly.
    EXPECT_EQ(text, R"({"firstNumber":2,"prefix":"p. ","startPage":3,"style":"romanLower"})");
    EXPECT_EQ(platform::decodeJSON<PageLabelRange>(text), range);
    // The bad inputs are a missing field, a style in the wrong case, text for a number, a null
    // prefix, a fractional page and an array. Each must throw, so no field is filled with a
    // default.
    for (const char* bad : {R"({"startPage":0,"style":"numbers","prefix":""})",
                            R"({"startPage":0,"style":"Numbers","prefix":"","firstNumber":1})",
                            R"({"startPage":"0","style":"numbers","prefix":"","firstNumber":1})",
                            R"({"startPage":0,"style":"numbers","prefix":null,"firstNumber":1})",
                            R"({"startPage":0.5,"style":"numbers","prefix":"","firstNumber":1})", "[]"})
        EXPECT_THROW(platform::decodeJSON<PageLabelRange>(bad), platform::DecodingError) << bad;

    // These are the style codes that PDF page labels use. A range without numbering has no code,
    // so its result is empty and not a blank name.
    const std::pair<Style, std::optional<std::string_view>> names[] = {
        {Style::numbers, "D"},      {Style::romanUpper, "R"},   {Style::romanLower, "r"},
        {Style::lettersUpper, "A"}, {Style::lettersLower, "a"}, {Style::none, std::nullopt},
    };
    for (auto [style, name] : names)
        EXPECT_EQ(tessary::pdfName(style), name) << tessary::rawValue(style);
    EXPECT_EQ(tessary::allPageLabelStyles().size(), 6u);
    // Equal ranges must also hash alike, or the set would keep both copies.
    EXPECT_EQ(std::unordered_set<PageLabelRange>({range, PageLabelRange(3, Style::romanLower, "p. ", 2)}).size(), 1u);
}
