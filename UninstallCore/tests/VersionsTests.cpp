/*
 * Pins down how version texts are cut into numbers, compared and prepared for display. Comparison
 * works on the numeric parts, so whatever separates them has no weight of its own. Comparing an
 * appcast item adds a choice on top: builds when the app has one, display versions otherwise. The
 * display functions work on text instead, and bring in the build only when it is needed to tell
 * two versions apart.
 */
#include "UninstallCore/updates/AppcastItem.h"
#include "UninstallCore/updates/Versions.h"

#include <gtest/gtest.h>

using namespace uninstall;
using Parts = std::vector<std::int64_t>;

TEST(Versions, NumericPartsAreTheRunsOfNumbers)
{
    // A letter separates just as a dot does, and leading zeros vanish, so "007" is 7. Some
    // literals are split in two because a hex escape takes in every hex digit after it: "\x87"
    // followed by 2 would otherwise be one escape.
    const std::pair<const char*, Parts> cases[] = {
        {"1.2.3b4", {1, 2, 3, 4}},
        {"2024.1 (1234)", {2024, 1, 1234}},
        {"2.10b3", {2, 10, 3}},
        {"", {}},
        {"beta", {}},
        {"007..8", {7, 8}},
        {"9223372036854775807", {9223372036854775807}},
        // Too long for 64 bits, and 25 digits: the run counts 0, the others still count.
        {"1.9223372036854775808.2", {1, 0, 2}},
        {"1.1234567890123456789012345", {1, 0}},
        // Digits of another script, and numbers that are no digits, are runs that count 0.
        {"1.\xD9\xA3\xD9\xA4", {1, 0}}, // Arabic-Indic 3 4
        {"2\xD9\xA3", {0}},             // one run mixing scripts
        {"3\xC2\xBD", {0}},             // 3½
        {"v\xE2\x85\xAB-5", {0, 5}},    // Roman twelve
        {"1\xE4\xB8\x87"
         "2",
         {0}}, // a Han number joins the run
        {"4\xC3\xA9"
         "5",
         {4, 5}}, // an accented letter separates
        {"\xFF"
         "7",
         {7}}, // bytes that are no UTF-8 separate
    };
    for (const auto& [text, parts] : cases)
        EXPECT_EQ(Updates::numericParts(text), parts) << text;
}

TEST(Versions, ComparesPartByPart)
{
    // The shorter list counts as padded with zeros, so "2.1" equals "2.1.0" and an empty text
    // equals "0". "3.0b2" and "3.0.2" both give 3, 0, 2 and are therefore equal.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"1.10", "1.9", 1},    {"2.1", "2.1.0", 0},
        {"10", "9.9.9", 1},    {"", "0", 0},
        {"3.0b2", "3.0.2", 0}, {"2.9", "2.10", -1},
        {"1.0", "1.0.0", 0},   {"1.0.1", "1", 1},
        {"", "0.0.1", -1},     {"2.4.1 (5120)", "2.4.1 (5121)", -1},
    };
    for (auto [a, b, expected] : cases) {
        EXPECT_EQ(Updates::compareVersions(a, b), expected) << a << " against " << b;
        // Swapping the sides must flip the sign, or sorting by this comparison would depend on the
        // order of its input.
        EXPECT_EQ(Updates::compareVersions(b, a), -expected) << b << " against " << a;
    }
}

namespace {

AppcastItem versionItem(std::string version, std::optional<std::string> shortVersion = std::nullopt)
{
    AppcastItem made;
    made.version = std::move(version);
    made.shortVersion = std::move(shortVersion);
    return made;
}

} // namespace

TEST(Versions, ComparesAnItemByBuildWhenTheAppHasOne)
{
    using enum Updates::Comparison;
    // Builds decide when the app has one: 5121 beats 5120 although both are 2.4.1, and in the next
    // line equal builds are the same despite 2.5 against 2.4.1.
    EXPECT_EQ(Updates::compare(versionItem("5121", "2.4.1"), "2.4.1", "5120"), newer);
    EXPECT_EQ(Updates::compare(versionItem("5120", "2.5"), "2.4.1", "5120"), same);
    // Without a build the item's short version is compared, so 2.5 beats 2.4.9 and the 200 plays
    // no part. An item lacking a short version uses its version instead, which makes 2.4 older.
    EXPECT_EQ(Updates::compare(versionItem("200", "2.5"), "2.4.9", std::nullopt), newer);
    EXPECT_EQ(Updates::compare(versionItem("2.4"), "2.4.9", std::nullopt), older);
    EXPECT_EQ(Updates::compare(versionItem("0.1"), std::nullopt, std::nullopt), newer);
}

TEST(Versions, WritesBothVersionsSoTheChangeShows)
{
    using Texts = std::pair<std::string, std::string>;
    // Both texts clean to 2.4.1, which would hide the change, so each gets its build in brackets.
    // In the next case 2.4 and 2.5 already differ and the builds stay out.
    EXPECT_EQ(Updates::versionTexts("2.4.1 (5120)", "5120", versionItem("5121", "2.4.1")),
              (Texts{"2.4.1 (5120)", "2.4.1 (5121)"}));
    EXPECT_EQ(Updates::versionTexts("2.4", "5120", versionItem("5200", "2.5")), (Texts{"2.4", "2.5"}));
    EXPECT_EQ(Updates::versionTexts(std::nullopt, "77", versionItem("78")), (Texts{"77", "78"}));
    EXPECT_EQ(Updates::versionTexts("  ", std::nullopt, versionItem("3", " (beta) ")), (Texts{"", "(beta)"}));

    // One bracketed group is cut from the end, and only if text remains before it, so "(beta)"
    // survives. Spaces and tabs are trimmed, a line break is not.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cleaned[] = {
        {"2.4.1 (5120)", "2.4.1"},  {"(beta)", "(beta)"}, {"3.0", "3.0"},
        {" \t3.0\t ", "3.0"},       {"", std::nullopt},   {std::nullopt, std::nullopt},
        {"1.0 (a) (b)", "1.0 (a)"}, {"1.0\n", "1.0\n"},
    };
    for (const auto& [text, expected] : cleaned)
        EXPECT_EQ(Updates::cleanVersion(text), expected) << text.value_or("<none>");
}
