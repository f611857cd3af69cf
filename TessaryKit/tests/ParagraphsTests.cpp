/*
 * Pins down how positioned lines of text are joined into paragraphs, how words split by a hyphen
 * are mended and which paragraphs count as headings. `column` lays out lines from text, font size
 * and spacing, `Paragraphs::join` groups them, and `texts` strips the result to strings where only
 * the grouping matters. Heading checks use wide spacing, so that each line stays a paragraph with
 * a size of its own. The settings are also checked as JSON.
 */
#include "TessaryKit/text/Paragraphs.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <cmath>

using tessary::Paragraph;
using tessary::ParagraphSettings;
using tessary::TextLine;
namespace Paragraphs = tessary::Paragraphs;

namespace {

// Lines 10 high, each `spacing` below the one before, all at one left edge unless given.
std::vector<TextLine> column(const std::vector<std::pair<std::string, double>>& lines, double spacing,
                             std::vector<double> lefts = {})
{
    // Heights grow upwards, so the first line runs from 700 down to 690, and with a spacing of 4
    // the next one starts at 686. The box stays 10 high whatever the font size, which keeps size
    // and spacing independent. Lines beyond the end of `lefts` start at 72.
    std::vector<TextLine> result;
    double top = 700;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double left = i < lefts.size() ? lefts[i] : 72;
        result.push_back({lines[i].first, top, top - 10, left, lines[i].second});
        top -= 10 + spacing;
    }
    return result;
}

std::vector<std::string> texts(const std::vector<Paragraph>& paragraphs)
{
    std::vector<std::string> result;
    for (const auto& paragraph : paragraphs)
        result.push_back(paragraph.text);
    return result;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(Paragraphs, JoinsBySpacingSizeAndIndent)
{
    const ParagraphSettings defaults;
    // Only a step to the right parts lines; one 20 to the left joins. Font sizes are not compared
    // by ratio alone: 4.9 joins 4 although it is over 20 percent larger, while 11.5 parts from 10
    // at 15 percent. In the drift row, 11.6 is close to the 11.4 before it but too far from the
    // first line's 10. The dropped blank line leaves a gap of 10 between its neighbours, enough to
    // part them. Text is trimmed at its ends, while double spaces inside stay.
    const std::tuple<const char*, std::vector<TextLine>, Texts> cases[] = {
        {"gap 4 joins", column({{"one", 10}, {"two", 10}}, 4), {"one two"}},
        {"gap 6 splits", column({{"one", 10}, {"two", 10}}, 6), {"one", "two"}},
        {"indent 13 splits", column({{"one", 10}, {"two", 10}}, 0, {72, 85}), {"one", "two"}},
        {"indent 11 joins", column({{"one", 10}, {"two", 10}}, 0, {72, 83}), {"one two"}},
        {"further left joins", column({{"one", 10}, {"two", 10}}, 0, {72, 52}), {"one two"}},
        {"11.4 joins 10", column({{"one", 10}, {"two", 11.4}}, 0), {"one two"}},
        {"11.5 splits from 10", column({{"one", 10}, {"two", 11.5}}, 0), {"one", "two"}},
        {"4.9 joins 4", column({{"one", 4}, {"two", 4.9}}, 0), {"one two"}},
        // Sizes compare with the paragraph's first line, not the last one added.
        {"drift splits", column({{"a", 10}, {"b", 11.4}, {"c", 11.6}}, 0), {"a b", "c"}},
        // A blank line is dropped, but the space it took still parts the lines around it.
        {"blank lines part", column({{" one ", 10}, {" \t", 30}, {"two  words\t", 10}}, 0), {"one", "two  words"}},
        {"blank lines go", column({{" one ", 10}, {"two  words\t", 10}, {"", 10}}, 0), {"one two  words"}},
    };
    for (const auto& [name, lines, expected] : cases)
        EXPECT_EQ(texts(Paragraphs::join(lines, defaults)), expected) << name;
}

TEST(Paragraphs, MendsHyphenatedWords)
{
    ParagraphSettings settings;
    // The hyphen goes only if the setting is on and the next line starts with a lowercase letter,
    // also one outside ASCII or one followed by a combining accent. Before a capital, a digit or a
    // byte that is not valid UTF-8, the hyphen stays and the lines are joined with a space.
    const std::tuple<const char*, const char*, bool, const char*> cases[] = {
        {"exam-", "ple text", true, "example text"},
        {"exam-", "Example", true, "exam- Example"},
        {"exam-", "ple text", false, "exam- ple text"},
        {"stra-", "\u00DFe", true, "stra\u00DFe"},
        {"co-", "\u00E9dition", true, "co\u00E9dition"},
        {"co-", "e\u0301dition", true, "coe\u0301dition"},
        {"item -", "2 more", true, "item - 2 more"},
        {"bad-",
         "\xFF"
         "bytes\xC3 ",
         true,
         "bad- \xFF"
         "bytes\xC3"}, // invalid UTF-8 is kept as it came
    };
    for (auto [first, second, join, expected] : cases) {
        settings.joinHyphens = join;
        const auto paragraphs = Paragraphs::join(column({{first, 10}, {second, 10}}, 0), settings);
        EXPECT_EQ(texts(paragraphs), Texts{expected}) << first << " " << second;
    }
}

TEST(Paragraphs, MarksHeadingsAgainstTheBodySize)
{
    // Sizes 10, 10, 10, 14: the body is 10 (index 2 of the sorted sizes), headings from 13 on.
    const auto paragraphs = Paragraphs::join(column({{"Title", 14}, {"body", 10}, {"body", 10}, {"body", 10}}, 20), {});
    // The spacing of 20 keeps the lines apart, so the three body lines give three sizes to the
    // sorted list. The assertion guards the indexing that follows.
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_EQ(paragraphs[0], (Paragraph{"Title", 14, true}));
    EXPECT_FALSE(paragraphs[1].heading);

    // The limit is 1.3 times the body size and includes the boundary: 13 is a heading over a body
    // of 10, and 12.9 is not.
    const std::pair<double, bool> cases[] = {{13, true}, {12.9, false}};
    for (auto [size, heading] : cases) {
        const auto result = Paragraphs::join(column({{"h", size}, {"a", 10}, {"b", 10}, {"c", 10}}, 20), {});
        EXPECT_EQ(result.front().heading, heading) << size;
    }
    // No lines, or only blank ones, give no paragraphs, so there is no size from which a body size
    // could be taken.
    EXPECT_TRUE(Paragraphs::join({}, {}).empty());
    EXPECT_TRUE(Paragraphs::join(column({{"  ", 10}, {"\t", 10}}, 0), {}).empty());
    // NaN compares false with each number, so a plain less-than gives a sort no consistent order.
    // The size must not upset the choice of a body size or lose a line.
    const auto odd = Paragraphs::join(column({{"a", std::nan("")}, {"b", 10}, {"c", 10}}, 20), {});
    EXPECT_EQ(odd.size(), 3u) << "a size that is no number breaks nothing";
}

TEST(Paragraphs, KeepsEveryLineWhenAsked)
{
    ParagraphSettings settings;
    settings.keepLines = true;
    // With a spacing of 0 these lines touch, yet none are joined, and "two-" keeps its hyphen.
    // Text is still trimmed. The 12 lies below 1.3 times 10, so this case does not show whether
    // larger lines would be marked as headings in this mode.
    const auto paragraphs = Paragraphs::join(column({{" one ", 10}, {"two-", 12}, {"three", 10}}, 0), settings);
    EXPECT_EQ(paragraphs, (std::vector<Paragraph>{{"one", 10, false}, {"two-", 12, false}, {"three", 10, false}}));
}

TEST(Paragraphs, CodesSettingsByFieldName)
{
    const ParagraphSettings settings{1.2, false, true};
    const std::string text = platform::encodeJSON(settings);
    EXPECT_EQ(text, R"({"gap":1.2,"joinHyphens":false,"keepLines":true})");
    EXPECT_EQ(platform::decodeJSON<ParagraphSettings>(text), settings);
    // The three texts lack a key, give a string for a number and give 0 for a boolean. A missing
    // setting is not filled from the defaults, and 0 does not pass for false.
    for (const char* bad : {R"({"gap":1.2,"joinHyphens":false})", R"({"gap":"1","joinHyphens":false,"keepLines":true})",
                            R"({"gap":1,"joinHyphens":0,"keepLines":true})"})
        EXPECT_THROW(platform::decodeJSON<ParagraphSettings>(bad), platform::DecodingError) << bad;
}
