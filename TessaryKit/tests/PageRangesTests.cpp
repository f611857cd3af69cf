/*
 * Pins down how typed page ranges are parsed, refused and printed, along with the size comparison
 * and the named choices for compression and splitting. Parsing gives either a list of ranges,
 * numbered from one with both ends included, or an error naming the part that stopped it.
 * `outcome` flattens either result into text, so a table row can state it in one string. The other
 * checks compare values directly.
 */
#include "TessaryKit/pages/PDFCompression.h"
#include "TessaryKit/pages/PageRanges.h"
#include "TessaryKit/pages/SplitMode.h"
#include "TessaryKit/pages/Verdict.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

using tessary::PageRange;
using tessary::PageRangeError;
namespace PageRanges = tessary::PageRanges;

namespace {

using Ranges = std::vector<PageRange>;

// An error becomes its description instead of an empty string, so a row that fails to parse shows
// the reason in the test output.
std::string outcome(const PageRanges::Parsed& parsed)
{
    if (!parsed)
        return parsed.error().description();
    std::string text;
    for (const auto& range : parsed.value())
        text += (text.empty() ? "" : " ") + std::to_string(range.first) + "..." + std::to_string(range.last);
    return text;
}

} // namespace

TEST(PageRanges, ReadsRangesInTheOrderWritten)
{
    // An open end such as "8-" runs to the page count, here 10. En and em dashes count as hyphens,
    // spaces may surround either number, blank parts between commas are skipped, and a leading
    // plus is accepted.
    const std::tuple<const char*, std::int64_t, const char*> cases[] = {
        {"1-3, 5, 8-", 10, "1...3 5...5 8...10"},
        {"1\u20133", 10, "1...3"},
        {"2 \u2014 4", 10, "2...4"},
        {" 7 - 9 ,, 2", 10, "7...9 2...2"},
        {"+2", 10, "2...2"},
        {"4-4, 3, 3-5", 10, "4...4 3...3 3...5"}, // nothing sorted or merged
        {"\u00A03\t", 10, "3...3"},
        {"10-", 10, "10...10"},
    };
    for (auto [text, count, expected] : cases)
        EXPECT_EQ(outcome(PageRanges::parse(text, count)), expected) << text;
}

TEST(PageRanges, SaysWhichPartCannotBeTaken)
{
    // The first bad part decides, and its form is checked before its numbers: "99-1-2" is
    // unreadable although 99 is past page 5. Then the bounds come before the direction, so "9-2"
    // of 4 pages is out of range, not backwards. A number too large for 64 bits is unreadable too.
    // The text in the error has its en dash already turned into a hyphen, as "3-5x" shows.
    const std::tuple<const char*, std::int64_t, PageRangeError> cases[] = {
        {"", 10, PageRangeError::empty()},
        {" , ,", 10, PageRangeError::empty()},
        {"1\u22123", 10, PageRangeError::unreadable("1\u22123")}, // a minus sign is no dash
        {"-3", 10, PageRangeError::unreadable("-3")},
        {"-", 10, PageRangeError::unreadable("-")},
        {"1-2-3", 10, PageRangeError::unreadable("1-2-3")},
        {"99-1-2", 5, PageRangeError::unreadable("99-1-2")},
        {"x, 99", 5, PageRangeError::unreadable("x")},
        {"2a", 10, PageRangeError::unreadable("2a")},
        {"1.5", 10, PageRangeError::unreadable("1.5")},
        {"+", 10, PageRangeError::unreadable("+")},
        {"3\u20135x", 10, PageRangeError::unreadable("3-5x")},
        {"1\n", 10, PageRangeError::unreadable("1\n")}, // line breaks are not trimmed
        {"99999999999999999999", 10, PageRangeError::unreadable("99999999999999999999")},
        {"0", 10, PageRangeError::outOfRange(0, 10)},
        {"11", 10, PageRangeError::outOfRange(11, 10)},
        {"1", 0, PageRangeError::outOfRange(1, 0)},
        {"5-2", 10, PageRangeError::backwards(5, 2)},
        {"9-2", 4, PageRangeError::outOfRange(9, 4)},
        {"5-", 4, PageRangeError::outOfRange(5, 4)},
        {"2-50", 10, PageRangeError::outOfRange(50, 10)},
    };
    for (const auto& [text, count, error] : cases) {
        const auto parsed = PageRanges::parse(text, count);
        // Stops the test here, because the next line may only ask for the error when there is one.
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), error) << text << " gave " << parsed.error().description();
    }
}

TEST(PageRanges, ReadsAMegabyteOfTextOrRefusesIt)
{
    // Five characters repeated 200,000 times make a million bytes. Each range is kept, duplicates
    // included, and the blank part after the last comma adds nothing.
    std::string many;
    for (int i = 0; i < 200'000; ++i)
        many += "1-3, ";
    const auto parsed = PageRanges::parse(many, 3);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed.value().size(), 200'000u);

    // The byte 0xFF cannot occur in valid UTF-8, so this is 1,048,576 bytes that decode to no
    // character. They must come back unchanged in the error.
    const std::string junk(1 << 20, '\xFF');
    const auto refused = PageRanges::parse(junk, 3);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), PageRangeError::unreadable(junk)) << "the part is kept as written";
}

TEST(PageRanges, ListsEveryPageAndPrintsRanges)
{
    // Each page becomes a range of its own instead of one range over the whole document. A count
    // of zero or less gives an empty list.
    EXPECT_EQ(PageRanges::everyPage(3), (Ranges{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_TRUE(PageRanges::everyPage(0).empty());
    EXPECT_TRUE(PageRanges::everyPage(-4).empty());
    EXPECT_EQ(PageRanges::text({4, 4}), "4");
    EXPECT_EQ(PageRanges::text({2, 9}), "2-9");
}

TEST(PageRanges, KeepsTheSmallerFileOnly)
{
    // The arguments are the old size and the new one. An equal size is not kept, since the new
    // file must be strictly smaller.
    EXPECT_TRUE(tessary::Verdict::keeps(100, 99));
    EXPECT_FALSE(tessary::Verdict::keeps(100, 100));
    EXPECT_FALSE(tessary::Verdict::keeps(100, 101));
}

TEST(PageRanges, CodesCompressionAndSplitModesByName)
{
    using tessary::PDFCompression;
    using tessary::SplitMode;
    EXPECT_EQ(tessary::allPDFCompressions(), (std::array{PDFCompression::balanced, PDFCompression::smallest}));
    EXPECT_EQ(tessary::allSplitModes(), (std::array{SplitMode::everyPage, SplitMode::ranges}));
    EXPECT_EQ(platform::encodeJSON(SplitMode::everyPage), R"("everyPage")");
    EXPECT_EQ(platform::decodeJSON<PDFCompression>(R"("smallest")"), PDFCompression::smallest);
    // Names match exactly, including letter case. An empty string names nothing, and a number is
    // refused for its type.
    for (const char* bad : {R"("Smallest")", R"("")", "1"})
        EXPECT_THROW(platform::decodeJSON<PDFCompression>(bad), platform::DecodingError) << bad;
    EXPECT_EQ(tessary::splitModeNamed("ranges"), SplitMode::ranges);
    // A lookup by name gives an empty optional instead of throwing, and part of a name is not
    // enough.
    EXPECT_FALSE(tessary::splitModeNamed("range"));
}
