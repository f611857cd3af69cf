/*
 * Covers a plan of what to redact: boxes marked on pages, and terms searched for in text and
 * metadata. Marks are filtered by size as they are added and keep their order. Terms are stored as
 * typed, but compared in a folded form that ignores case, accents and character width, both when
 * duplicates are refused and when text is matched.
 */
#include "TessaryKit/pages/RedactionPlan.h"

#include <gtest/gtest.h>

#include <cmath>

using tessary::Rect;
using tessary::RedactionPlan;

TEST(RedactionPlan, KeepsOnlyRectanglesAtLeastOneByOne)
{
    RedactionPlan plan;
    EXPECT_TRUE(plan.isEmpty());
    plan.addMark(1, Rect(0, 0, 0.5, 10));
    plan.addMark(1, Rect(0, 0, 10, 0.99));
    plan.addMark(1, Rect::null());
    // NaN is neither below nor above 1, so the size check has to accept what is large enough, not
    // just reject what is too small.
    plan.addMark(1, Rect(0, 0, std::nan(""), 10));
    EXPECT_TRUE(plan.isEmpty());
    plan.addMark(3, Rect(5, 5, 1, 1));
    plan.addMark(1, Rect(10, 10, -4, -2)); // taken without sign, kept as given
    plan.addMark(3, Rect(0, 0, 20, 20));
    ASSERT_EQ(plan.marks.size(), 3u);
    EXPECT_EQ(plan.marks[1].box.size.width, -4);
    // Marks were added for pages 3, 1 and 3; pages come back sorted and without repeats.
    EXPECT_EQ(plan.pages(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(plan.rects(3), (std::vector<Rect>{Rect(5, 5, 1, 1), Rect(0, 0, 20, 20)}));
    EXPECT_TRUE(plan.rects(2).empty());

    // With three marks the valid indexes are 0 to 2; -1 and 3 must change nothing.
    const RedactionPlan before = plan;
    plan.removeMark(-1);
    plan.removeMark(3);
    EXPECT_EQ(plan, before);
    plan.removeMark(0);
    EXPECT_EQ(plan.marks.front().page, 1);
    plan.clear();
    EXPECT_TRUE(plan.isEmpty());
}

TEST(RedactionPlan, StoresATermOncePerFoldedForm)
{
    RedactionPlan plan;
    // The first four spellings fold alike, so only the first is kept. Empty and blank terms are
    // refused, and " Report\n" is a duplicate once trimmed.
    for (const char* term : {"Report", "REPORT", "R\u00E9port", "\uFF32\uFF45\uFF50\uFF4F\uFF52\uFF54", "", " \n\t",
                             " Report\n", "M\u00FCller"})
        plan.addTerm(term);
    EXPECT_EQ(plan.terms, (std::vector<std::string>{"Report", "M\u00FCller"}));
    plan.removeTerm("report");
    plan.removeTerm(" Report");
    EXPECT_EQ(plan.terms.size(), 2u) << "removal is exact";
    plan.removeTerm("Report");
    EXPECT_EQ(plan.terms, (std::vector<std::string>{"M\u00FCller"}));
    EXPECT_EQ(RedactionPlan::fold("Cr\u00E8me BR\u00DBL\u00C9E"), "creme brulee");
}

TEST(RedactionPlan, MatchesTextsAndScrubsMetadata)
{
    RedactionPlan empty;
    EXPECT_FALSE(empty.matches("anything"));
    EXPECT_TRUE(empty.keeps("anything"));
    const std::map<std::string, std::string> metadata{{"Title", "Annual report"}, {"Author", "Jane Doe"}};
    EXPECT_EQ(empty.scrubbed(metadata), metadata);

    RedactionPlan plan;
    plan.addTerm("M\u00FCller");
    EXPECT_FALSE(plan.matches("Mueller")) << "folding does not transliterate";
    EXPECT_TRUE(plan.matches("Dr. MULLER, Berlin"));
    EXPECT_TRUE(plan.matches("mu\u0308ller"));
    EXPECT_FALSE(plan.keeps("muller"));

    plan.addTerm("doe");
    // "doe" matches inside "Jane Doe", and the whole Author entry goes, not just the word.
    EXPECT_EQ(plan.scrubbed(metadata), (std::map<std::string, std::string>{{"Title", "Annual report"}}));

    // A term that folds to nothing finds nothing rather than everything.
    RedactionPlan accent;
    // A lone combining accent is stored, but folds to empty text, which every string contains.
    accent.addTerm("\u0301");
    EXPECT_EQ(accent.terms.size(), 1u);
    EXPECT_FALSE(accent.matches("any text"));
    EXPECT_EQ(accent.scrubbed(metadata), metadata);
}
