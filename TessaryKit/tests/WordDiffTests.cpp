/*
 * Checks splitting text into words and comparing two lists of words. changes returns the runs that
 * differ, in order, each with a half-open range in the old list, one in the new list and a kind.
 */
#include "TessaryKit/text/WordDiff.h"

#include <gtest/gtest.h>

namespace WordDiff = tessary::WordDiff;
using WordDiff::Change;
using ChangeKind = Change::Kind;
using Words = std::vector<std::string>;
using Changes = std::vector<Change>;

TEST(WordDiff, SplitsAtWhiteSpaceOfAnyKind)
{
    EXPECT_EQ(WordDiff::words("  the\tcat \n\n sat\u00A0down\u2029"), (Words{"the", "cat", "sat", "down"}));
    EXPECT_TRUE(WordDiff::words(" \t\r\n").empty());
    EXPECT_TRUE(WordDiff::words("").empty());
    EXPECT_EQ(WordDiff::words("bad\xFF bytes"), (Words{"bad\xFF", "bytes"})) << "invalid UTF-8 is kept";
}

TEST(WordDiff, FindsRunsOfChangedWords)
{
    // In the case of two runs, b becomes x at {1, 2} on both sides. Then d is removed at {3, 4},
    // with the empty range {3, 3} marking its place in the new list, and f is added at the old
    // list's end, {5, 5}.
    const std::tuple<const char*, Words, Words, Changes> cases[] = {
        {"both empty", {}, {}, {}},
        {"all added", {}, {"a", "b"}, {{{0, 0}, {0, 2}, ChangeKind::added}}},
        {"all removed", {"a", "b"}, {}, {{{0, 2}, {0, 0}, ChangeKind::removed}}},
        {"one replaced", {"the", "cat", "sat"}, {"the", "dog", "sat"}, {{{1, 2}, {1, 2}, ChangeKind::changed}}},
        // On a tie the new word is taken first, so "a" is the word kept.
        {"swapped",
         {"a", "b"},
         {"b", "a"},
         {{{0, 0}, {0, 1}, ChangeKind::added}, {{1, 2}, {2, 2}, ChangeKind::removed}}},
        {"same", {"x", "y"}, {"x", "y"}, {}},
        {"two runs",
         {"a", "b", "c", "d", "e"},
         {"a", "x", "c", "e", "f"},
         {{{1, 2}, {1, 2}, ChangeKind::changed},
          {{3, 4}, {3, 3}, ChangeKind::removed},
          {{5, 5}, {4, 5}, ChangeKind::added}}},
    };
    for (const auto& [name, before, after, expected] : cases)
        EXPECT_EQ(WordDiff::changes(before, after), expected) << name;
}

TEST(WordDiff, ComparesLargeListsAsWholes)
{
    Words two(2000), other(2000), longer(2001);
    for (int i = 0; i < 2000; ++i) {
        two[i] = "w" + std::to_string(i);
        other[i] = i == 1000 ? "changed" : two[i];
        longer[i] = two[i];
    }
    longer[2000] = "end";
    // 2,000 × 2,000 cells is still within the table: one word is found.
    EXPECT_EQ(WordDiff::changes(two, other), (Changes{{{1000, 1001}, {1000, 1001}, ChangeKind::changed}}));
    // 2,001 × 2,000 = 4,002,000 cells are too many, so the lists become one change as wholes,
    // although their first 2,000 words agree. Equal lists of that length still give no change.
    EXPECT_EQ(WordDiff::changes(longer, two), (Changes{{{0, 2001}, {0, 2000}, ChangeKind::changed}}));
    EXPECT_TRUE(WordDiff::changes(longer, longer).empty());

    // One empty side never builds a table, however long the other.
    const Words many(3'000'000, "w");
    EXPECT_EQ(WordDiff::changes({}, many), (Changes{{{0, 0}, {0, 3'000'000}, ChangeKind::added}}));
}

TEST(WordDiff, NamesKindsByRawValue)
{
    EXPECT_EQ(WordDiff::rawValue(ChangeKind::removed), "removed");
    EXPECT_EQ(WordDiff::kindNamed("changed"), ChangeKind::changed);
    // Names are matched exactly, so a capital letter is enough to find no kind.
    EXPECT_FALSE(WordDiff::kindNamed("Changed"));
    EXPECT_FALSE(WordDiff::kindNamed(""));
}
