#include "Binsentry/Options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using binsentry::Options;

TEST(Options, FlagsCountAtTheirFirstOccurrenceWithTheNextArgumentAsValue)
{
    struct Case {
        std::vector<std::string> arguments;
        Options expected;
    };
    const uninstall::ItemPath trash("/home/ann/.Trash");
    const Case cases[] = {
        {{"binsentry"}, {trash, std::nullopt, std::nullopt}},
        {{"binsentry", "--watch", "/T//x/", "--report", "/r", "--for", "12"},
         {uninstall::ItemPath("/T/x"), "/r", 12.0}},
        // The value is taken as it stands, a flag's name included, and a later occurrence is never read.
        {{"binsentry", "--report", "--for", "--for", "3"}, {trash, "--for", std::nullopt}},
        {{"binsentry", "--watch", "/a", "--watch", "/b"}, {uninstall::ItemPath("/a"), std::nullopt, std::nullopt}},
        // A flag as the last argument is absent.
        {{"binsentry", "--watch"}, {trash, std::nullopt, std::nullopt}},
        {{"binsentry", "--for", "5", "--for"}, {trash, std::nullopt, 5.0}},
        {{"binsentry", "--report", "/r", "--for"}, {trash, "/r", std::nullopt}},
        {{"binsentry", "--for", "1e-400"}, {trash, std::nullopt, 0.0}},
        // Arguments that are no flag are ignored.
        {{"binsentry", "-for", "5", "watch", "/x"}, {trash, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += argument + " ";
        EXPECT_EQ(Options::read(c.arguments, "/home/ann"), c.expected) << shown;
    }
}

TEST(Options, TheLimitIsAWholeFiniteNumberInTheCNotation)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0", 0.0},
        {"12", 12.0},
        {"1.5", 1.5},
        {".5", 0.5},
        {"+2", 2.0},
        {"1e3", 1000.0},
        {"-3", 0.0},
        {"-0", 0.0},
        {"1e9", 1e9},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5s", std::nullopt},
        {"1,5", std::nullopt},
        {"+-1", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"1e999", std::nullopt},
        {"1.5e9", std::nullopt},
        // Too close to 0 for a double: as good as 0, not as no limit at all.
        {"1e-400", 0.0},
        {"-1e-400", 0.0},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         0.0},
        {"123e-99999999999999999999", 0.0},
        {"4e-320", 4e-320},
        {"1e99999999999999999999", std::nullopt},
        // Hexadecimal numbers are C notation too.
        {"0x10", 16.0},
        {"0x1.8p1", 3.0},
        {"-0x10", 0.0},
        {"0x1p-2000", 0.0},
        {"0x1p2000", std::nullopt},
        {"0x", std::nullopt},
        {"0x-1", std::nullopt},
        {"0xg", std::nullopt},
        {"-+1", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Options::limit(text), expected) << "'" << text << "'";
}
