#include "platform/text/Regex.h"

#include <gtest/gtest.h>

using platform::Regex;

TEST(Regex, ReplacesEveryMatchLiterally)
{
    const Regex digits(R"(\d+)");
    EXPECT_EQ(digits.replacingAll("a1b22c333", "#"), "a#b#c#");
    EXPECT_EQ(digits.replacingAll("a1", "$0\\"), "a$0\\");
    EXPECT_EQ(digits.replacingAll("none", "#"), "none");
    EXPECT_TRUE(digits.isFound("x 7"));
    EXPECT_FALSE(digits.isFound("seven"));
}

TEST(Regex, SpeaksUnicode)
{
    // Word boundaries follow Unicode letters, "\s" is Unicode white space, and a class can hold the en dash.
    const Regex word(R"(\bcaf\u00E9\b)");
    EXPECT_TRUE(word.isFound("un caf\u00E9."));
    EXPECT_FALSE(word.isFound("caf\u00E9s"));
    EXPECT_EQ(Regex(R"(\s+)").replacingAll("a\u00A0\u2003 b\tc", " "), "a b c");
    EXPECT_EQ(Regex("[-\u2013]").replacingAll("1\u20132-3", "/"), "1/2/3");
    EXPECT_EQ(Regex(R"(\bx\b)").replacingAll("x \u00E9x x", "_"), "_ \u00E9x _");
}
