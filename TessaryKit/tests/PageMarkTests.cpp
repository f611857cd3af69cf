/*
 * Pins down how a page mark is written to and read from JSON, and how the `PageMarks` functions
 * choose the pages, text, numbers and position of a mark. The decoding checks build on one
 * another: `stored` assembles a complete JSON object around a given content, `decode` reads it,
 * and `failure` turns the thrown error into a kind that can be compared. The `PageMarks` checks
 * are mostly tables of plain inputs and expected results. Pages and lines go in as zero-based
 * indexes, while the numbers shown to a reader start at one.
 */
#include "TessaryKit/pages/PageMark.h"
#include "TessaryKit/pages/PageMarks.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <limits>

using tessary::PageMark;
namespace PageMarks = tessary::PageMarks;
using Content = PageMark::Content;
using Role = PageMark::Role;
using Slot = PageMark::Slot;
using platform::DecodingError;

namespace {

PageMark decode(const std::string& text) { return platform::decodeJSON<PageMark>(text); }

// A stored mark with `content` as given and every other key right.
std::string stored(const std::string& content, const std::string& leaveOut = "")
{
    // The values are raw JSON fragments, so strings carry their own quotes, and `pages` is an
    // empty JSON string rather than a missing value.
    const std::pair<const char*, const char*> keys[] = {
        {"role", R"("footer")"}, {"slot", R"("bottomCenter")"},
        {"size", "10"},          {"color", "3355443"},
        {"opacity", "1"},        {"angle", "0"},
        {"behind", "false"},     {"margin", "36"},
        {"pages", R"("")"},
    };
    std::string text = R"({"content":)" + content;
    // `content` is already in the text, so each further key can start with a comma. Leaving one
    // key out serves two purposes: to test its absence, or to let the caller put in its own value
    // without the key appearing twice.
    for (auto [key, value] : keys)
        if (key != leaveOut)
            text += std::string(R"(,")") + key + R"(":)" + value;
    return text + "}";
}

// Returns the kind of the decoding error, and its message when `message` is given. An exception of
// another type is not caught here and ends the calling test.
DecodingError::Kind failure(const std::string& text, std::string* message = nullptr)
{
    try {
        decode(text);
    } catch (const DecodingError& error) {
        if (message)
            *message = error.what();
        return error.kind();
    }
    // Text that decodes is recorded as a failure without stopping the test. The value returned
    // next only satisfies the signature: even where the caller expects `dataCorrupted`, the test
    // has already failed.
    ADD_FAILURE() << "decoded " << text;
    return DecodingError::Kind::dataCorrupted;
}

} // namespace

TEST(PageMark, MakesMarksInTheSettledLook)
{
    const PageMark plain(Content::text("Draft"), Role::header, Slot::topRight);
    EXPECT_EQ(plain.size, 10);
    EXPECT_EQ(plain.color, 0x333333u);
    EXPECT_EQ(plain.opacity, 1);
    EXPECT_EQ(plain.angle, 0);
    EXPECT_FALSE(plain.behind);
    EXPECT_EQ(plain.margin, 36);
    EXPECT_EQ(plain.pages, "");

    const PageMark number = PageMark::pageNumber("{page}", Slot::bottomCenter);
    EXPECT_EQ(number, PageMark(Content::text("{page}"), Role::pageNumber, Slot::bottomCenter));

    const PageMark watermark = PageMark::watermark("CONFIDENTIAL");
    EXPECT_EQ(watermark.content, Content::text("CONFIDENTIAL"));
    EXPECT_EQ(watermark.role, Role::watermark);
    EXPECT_EQ(watermark.slot, Slot::middle);
    EXPECT_EQ(watermark.size, 72);
    EXPECT_EQ(watermark.color, 0x8A1C1Cu);
    EXPECT_EQ(watermark.opacity, 0.18);
    EXPECT_EQ(watermark.angle, 45);
    EXPECT_TRUE(watermark.behind);
    EXPECT_EQ(watermark.margin, 36);

    // One differing field is enough to make two marks unequal, and pictures compare by their
    // bytes, here differing only in the last one.
    PageMark under = plain;
    under.behind = true;
    EXPECT_NE(under, plain);
    EXPECT_NE(Content::picture({1, 2, 3}, 1), Content::picture({1, 2, 4}, 1));
}

TEST(PageMark, RoundTripsEveryContent)
{
    const Content contents[] = {
        Content::text("Page {page} of {pages}"),
        Content::bates("ABC", 6, 1, "-X"),
        Content::lineNumbers(5, true),
        Content::picture({0x89, 'P', 'N', 'G', 0, 0xFF}, 0.5),
    };
    for (const auto& content : contents) {
        // The role stays `bates` for each of the contents, so the round trip also shows that a
        // role is not tied to the kind of content it is stored with.
        PageMark mark(content, Role::bates, Slot::bottomRight);
        mark.pages = "2-4";
        mark.color = 0xFFFFFF;
        const std::string text = platform::encodeJSON(mark);
        EXPECT_EQ(decode(text), mark) << text;
    }
    // The case name is the single outer key, and a value without a label is stored under `_0`. The
    // bytes of "hi" become "aGk=" in base64, and the whole number 2 is written as 2.0 because the
    // scale is a floating-point value.
    EXPECT_EQ(platform::encodeJSON(Content::picture({'h', 'i'}, 2)), R"({"picture":{"_0":"aGk=","scale":2.0}})");
    // Keys come out in alphabetical order, not in the order of the arguments, where the prefix
    // stands before the digits. Stored text can therefore be compared exactly.
    EXPECT_EQ(platform::encodeJSON(Content::bates("A", 3, 7, "")),
              R"({"bates":{"digits":3,"prefix":"A","start":7,"suffix":""}})");
    EXPECT_EQ(tessary::allPageMarkRoles().size(), 6u);
    EXPECT_EQ(tessary::allPageMarkSlots().back(), Slot::bottomRight);
    EXPECT_EQ(tessary::rawValue(Role::lineNumbers), "lineNumbers");
}

TEST(PageMark, DecodesStrictly)
{
    EXPECT_EQ(decode(stored(R"({"text":{"_0":"x"},"note":1})")).content, Content::text("x"))
        << "members that name no case are ignored";

    std::string message;
    // Exactly one known case must be present. The first content names two, the second only an
    // unknown one and the third none, so they share one error. An unknown member next to a known
    // one, as above, is not counted.
    for (const char* content : {R"({"text":{"_0":"x"},"bates":{"prefix":"","digits":1,"start":1,"suffix":""}})",
                                R"({"note":{"_0":"x"}})", "{}"}) {
        EXPECT_EQ(failure(stored(content), &message), DecodingError::Kind::typeMismatch) << content;
        EXPECT_NE(message.find("Invalid number of keys found, expected one."), std::string::npos) << message;
    }
    // A mark has no fallback for a missing key when it is read, although the constructor fills in
    // the same fields by default.
    EXPECT_EQ(failure(stored(R"({"text":{"_0":"x"}})", "pages")), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(failure(stored(R"({"text":{"_0":"x"}})", "opacity")), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(failure(stored(R"({"lineNumbers":{"every":2}})")), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(failure(stored(R"({"picture":{"_0":"aGk=","scale":"2"}})")), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(failure(stored(R"({"text":"x"})")), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(failure(stored(R"("text")")), DecodingError::Kind::typeMismatch);
    // `replace(1, 0, ...)` inserts right after the opening brace, giving
    // `{"role":"side","content":...`. The stored role was left out first, so the inserted one is
    // the only one. A string that names no role has the right type but a bad value, hence
    // `dataCorrupted`.
    EXPECT_EQ(failure(stored(R"({"text":{"_0":"x"}})", "role").replace(1, 0, R"("role":"side",)")),
              DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(failure(stored(R"({"text":{"_0":"x"}})", "color").replace(1, 0, R"("color":"red",)")),
              DecodingError::Kind::typeMismatch);
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold. A number that does not fit is
    // corrupt data, while the word "red" above is a type mismatch.
    EXPECT_EQ(failure(stored(R"({"text":{"_0":"x"}})", "color").replace(1, 0, R"("color":4294967296,)")),
              DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(failure("[1]"), DecodingError::Kind::typeMismatch);
}

TEST(PageMarks, ChoosesThePagesThatCarryAMark)
{
    using Indexes = std::optional<std::vector<std::int64_t>>;
    // Pages are written from one and returned from zero, sorted and without duplicates: "3-4, 1,
    // 3" gives 2, 3, 0, 2 and ends as 0, 2, 3. Blank text means the whole document, which for a
    // document of no pages is an empty list. That differs from `nullopt`, which stands for text
    // that cannot be taken: a page past the end, a backwards range or a word.
    const std::tuple<const char*, std::int64_t, Indexes> cases[] = {
        {"", 4, std::vector<std::int64_t>{0, 1, 2, 3}},
        {" \t ", 4, std::vector<std::int64_t>{0, 1, 2, 3}},
        {"", 0, std::vector<std::int64_t>{}},
        {"3-4, 1, 3", 5, std::vector<std::int64_t>{0, 2, 3}},
        {"4-, 1-2, 2-5", 5, std::vector<std::int64_t>{0, 1, 2, 3, 4}},
        {"7", 5, std::nullopt},
        {"2-1", 5, std::nullopt},
        {"abc", 5, std::nullopt},
    };
    for (const auto& [pages, count, expected] : cases) {
        PageMark mark = PageMark::pageNumber("{page}", Slot::bottomCenter);
        mark.pages = pages;
        EXPECT_EQ(PageMarks::pageIndexes(mark, count), expected) << pages;
    }

    // Many overlapping ranges over a long document cost no more than its pages.
    PageMark many = PageMark::watermark("x");
    // This builds 450,000 characters. Listing each range in full before removing duplicates would
    // produce 50,000 times 100,000, or five billion, entries. The comma left at the end adds only
    // a blank part, which is skipped.
    for (int i = 0; i < 50'000; ++i)
        many.pages += "1-100000,";
    const auto indexes = PageMarks::pageIndexes(many, 100'000);
    ASSERT_TRUE(indexes);
    EXPECT_EQ(indexes->size(), 100'000u);
    EXPECT_EQ(indexes->back(), 99'999);
}

TEST(PageMarks, FillsInPlaceholdersInOrder)
{
    // Each row holds the text, page index, page label, file name and result; the total of 12 and
    // the date are fixed in the call below. The order of replacement shows in two rows: a label of
    // "{date}" is itself filled in, because dates come after pages, while "{page}" inside a file
    // name stays, because files come after pages. Unknown names such as {title} and other letter
    // case such as {PAGE} are left alone. Index 9 prints as 10, twice in the last row.
    const std::tuple<const char*, std::int64_t, std::optional<std::string>, const char*, const char*> cases[] = {
        {"Page {page} of {pages}", 0, std::nullopt, "", "Page 1 of 12"},
        {"Page {page} of {pages}", 0, "iv", "", "Page iv of 12"},
        {"{file}, {date}: {title}", 4, std::nullopt, "a {page}.pdf", "a {page}.pdf, 1 May: {title}"},
        {"{page}", 2, "{date}", "", "1 May"},
        {"No placeholders", 3, std::nullopt, "", "No placeholders"},
        {"{PAGE} {page}{page}", 9, std::nullopt, "", "{PAGE} 1010"},
    };
    for (const auto& [text, page, label, file, expected] : cases)
        EXPECT_EQ(PageMarks::fillIn(text, page, 12, "1 May", file, label), expected) << text;
}

TEST(PageMarks, NumbersPagesTheBatesWay)
{
    // Each row holds the width, start, page index and result. The number is start plus index, so 1
    // + 41 gives 42, padded to 000042. A width of 20 is cut to 12 and one below 1 is raised to 1,
    // but a number longer than its width, such as 12345 in 2, is kept whole.
    const std::tuple<std::int64_t, std::int64_t, std::int64_t, const char*> cases[] = {
        {6, 1, 0, "ABC000001"}, {6, 1, 41, "ABC000042"},   {20, 5, 0, "ABC000000000005"}, {0, 5, 0, "ABC5"},
        {-3, 5, 0, "ABC5"},     {2, 12345, 0, "ABC12345"}, {4, -5, 0, "ABC00-5"}, // the minus sign takes a place of the
                                                                                  // width
    };
    for (auto [digits, start, index, expected] : cases)
        EXPECT_EQ(PageMarks::batesNumber("ABC", digits, start, "", index), expected) << digits << " " << start;
    EXPECT_EQ(PageMarks::batesNumber("", 3, 1, "/Z", 1), "002/Z");
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // Twice the largest signed 64-bit value is 18446744073709551614, so the sum has to be made in
    // something wider than the type of its two parts.
    EXPECT_EQ(PageMarks::batesNumber("", 6, max, "", max), "18446744073709551614");
}

TEST(PageMarks, NumbersEveryNthLine)
{
    using Lines = std::vector<PageMarks::NumberedLine>;
    EXPECT_EQ(PageMarks::lineNumbers(10, 5, true, 99), (Lines{{4, 5}, {9, 10}}));
    EXPECT_EQ(PageMarks::lineNumbers(10, 5, false, 7), (Lines{{2, 10}, {7, 15}}));
    // A step of zero or less counts as 1, which also keeps it from being used as a divisor.
    EXPECT_EQ(PageMarks::lineNumbers(3, 0, true, 0), (Lines{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(PageMarks::lineNumbers(3, 1, true, 0), PageMarks::lineNumbers(3, -4, true, 0));
    EXPECT_TRUE(PageMarks::lineNumbers(0, 1, true, 0).empty());
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    const Lines past = PageMarks::lineNumbers(2, 1, false, max);
    ASSERT_EQ(past.size(), 2u);
    // The second line is the largest signed 64-bit value plus 2, which that type cannot hold, so
    // the number is compared as decimal text.
    EXPECT_EQ(tessary::decimal(past[1].number), "9223372036854775809");
}

TEST(PageMarks, PlacesAMarkInItsSlot)
{
    // The origin is the mark's lower left corner, with y growing upwards from the foot of the
    // page. For a mark of 100 by 20, the top row is 792 - 36 - 20 = 736, the right column 612 - 36
    // - 100 = 476 and the centre (612 - 100) / 2 = 256. The margin plays no part in a centred
    // direction, as the middle slot shows.
    const std::pair<Slot, tessary::Point> cases[] = {
        {Slot::topLeft, {36, 736}},     {Slot::topCenter, {256, 736}}, {Slot::topRight, {476, 736}},
        {Slot::middle, {256, 386}},     {Slot::bottomLeft, {36, 36}},  {Slot::bottomCenter, {256, 36}},
        {Slot::bottomRight, {476, 36}},
    };
    for (auto [slot, expected] : cases)
        EXPECT_EQ(PageMarks::origin(slot, {100, 20}, {612, 792}, 36), expected) << tessary::rawValue(slot);
    // Nothing is clamped: a mark wider than the page lies partly off it.
    EXPECT_EQ(PageMarks::origin(Slot::topRight, {700, 20}, {612, 792}, 36), (tessary::Point{-124, 736}));
}
