#include "Binsentry/Options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

using binsentry::Options;

TEST(Options, FlagsCountAtTheirFirstOccurrenceWithTheNextArgumentAsValue)
{
    struct Expected {
        uninstall::ItemPath folder;
        std::optional<std::string> report;
        std::optional<double> seconds;
    };
    struct Case {
        std::vector<std::string> arguments;
        Expected expected;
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
        // Arguments that are no switch are ignored.
        {{"binsentry", "for", "5", "watch", "/x"}, {trash, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += argument + " ";
        const Options read = Options::read(c.arguments, "/home/ann");
        EXPECT_EQ(std::tie(read.folder, read.report, read.seconds),
                  std::tie(c.expected.folder, c.expected.report, c.expected.seconds))
            << shown;
    }
}

// A switch it does not know is a mistake of the caller's: the program says so with its usage rather than
// watch the Trash it was not asked to. A switch's value is never read as a switch.
TEST(Options, AnUnknownSwitchIsAMistakeAndHelpAsksForTheUsage)
{
    struct Case {
        std::vector<std::string> arguments;
        bool help;
        bool stop;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {{"binsentry"}, false, false, std::nullopt},
        {{"binsentry", "--help"}, true, false, std::nullopt},
        {{"binsentry", "--watch", "/T", "--help", "--for", "3"}, true, false, std::nullopt},
        {{"binsentry", "--watch", "/T", "--stop"}, false, true, std::nullopt},
        {{"binsentry", "--watch", "/T", "--report", "/r", "--for", "1"}, false, false, std::nullopt},
        {{"binsentry", "--bogus"}, false, false, "unknown switch --bogus"},
        {{"binsentry", "-h"}, false, false, "unknown switch -h"},
        {{"binsentry", "--watch", "/T", "-for", "5"}, false, false, "unknown switch -for"},
        {{"binsentry", "--help", "--bogus"}, true, false, "unknown switch --bogus"},
        // Values, however they look.
        {{"binsentry", "--report", "--help", "--watch", "--stop", "--for", "-3"}, false, false, std::nullopt},
        {{"binsentry", "--for", "--bogus"}, false, false, std::nullopt},
        // A switch without its value is as if absent; a lone "-" and words are no switches.
        {{"binsentry", "--watch"}, false, false, std::nullopt},
        {{"binsentry", "-", "later"}, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += argument + " ";
        const Options options = Options::read(c.arguments, "/home/ann");
        EXPECT_EQ(options.help, c.help) << shown;
        EXPECT_EQ(options.stop, c.stop) << shown;
        EXPECT_EQ(options.error, c.error) << shown;
    }
    const std::string usage = Options::usage("Binsentry");
    EXPECT_TRUE(usage.starts_with("Usage: Binsentry ")) << usage;
    for (const char* known : {"--watch <folder>", "--report <file>", "--for <seconds>", "--stop", "--help"})
        EXPECT_NE(usage.find(known), std::string::npos) << known;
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
