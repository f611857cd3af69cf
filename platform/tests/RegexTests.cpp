#include "platform/text/Regex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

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

TEST(Regex, FindsInEachTextAloneWhateverCameBefore)
{
    // One pattern searches text after text: what an earlier text held or where its search stopped
    // never shows in the next answer, and ill-formed bytes read as U+FFFD, which no word matches.
    const Regex name(R"((?i)(?<!\w)(?:ann)(?!\w))");
    const std::pair<std::string, bool> cases[] = {
        {"asked Ann's Mac for its volumes", true},
        {"", false},
        {"Annabel", false},
        {"caf\xC3 ann", true},
        {"\xFF"
         "ann"
         "\xFE",
         true},
        {"j\u00F6ann", false},
        {std::string("ann\0x", 5), true},
        {"joanne", false},
        {"ANN", true},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [text, found] : cases)
            EXPECT_EQ(name.isFound(text), found) << "in \"" << text << "\", pass " << pass;
}

TEST(Regex, SearchesFromManyThreadsAtOnce)
{
    const Regex digits(R"(\d{3})");
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                const bool withDigits = (i + t) % 2 == 0;
                const std::string text =
                    withDigits ? "line " + std::to_string(100 + i) : "line " + std::to_string(i % 10);
                if (digits.isFound(text) != withDigits)
                    ++wrong;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}
