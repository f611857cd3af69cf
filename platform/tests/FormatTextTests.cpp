/*
 * Checks `substitute`, which fills "%@" and "%lld" from a list of values, and the two functions
 * that inspect a format without filling it. Most tests run a table of cases in a loop and print
 * the failing format. `placeholders` lists what a format asks for, and `takesSameValues` tells
 * whether two formats can be given the same values.
 */
#include "platform/text/FormatText.h"

#include <gtest/gtest.h>

#include <limits>

using platform::format::Kind;
using platform::format::Placeholder;
using platform::format::Value;

TEST(FormatText, FillsPlaceholdersInOrderOrByPlace)
{
    // Places in a format count from 1, so "%2$@" takes "Mail" and "%3$lld" takes -12.
    const Value values[] = {std::int64_t{3}, std::string_view("Mail"), std::int64_t{-12}};
    const std::pair<const char*, const char*> cases[] = {
        {"%lld of %@", "3 of Mail"},
        {"%2$@ (%1$lld)", "Mail (3)"},
        {"%3$lld %3$lld", "-12 -12"},
        {"%2$@ %lld", "Mail 3"}, // unplaced placeholders count among themselves
        {"", ""},
        {"no values", "no values"},
    };
    for (auto [format, expected] : cases)
        EXPECT_EQ(platform::format::substitute(format, values), expected) << "from " << format;
}

// A doubled percent gives one: "%%%lld" reads as "%%" and then "%lld", hence "%5".
TEST(FormatText, APercentBeforeNoKnownPlaceholderIsLiteral)
{
    // Nothing but "%@", "%lld" and their placed forms has a meaning; printf's specifiers do not.
    const Value values[] = {std::int64_t{5}};
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"Downloading %lld%", "Downloading 5%"},
        {"%lld%%", "5%"},
        {"%d %s %n %x %ld %ll", "%d %s %n %x %ld %ll"},
        {"%0$@ %1000$@ %1$", "%0$@ %1000$@ %1$"},
        {"%", "%"},
        {"%%%lld", "%5"},
    };
    // clang-format on
    for (auto [format, expected] : cases)
        EXPECT_EQ(platform::format::substitute(format, values), expected) << "from " << format;
}

TEST(FormatText, AMissingOrMismatchedValueLeavesItsPlaceholder)
{
    const Value values[] = {std::string_view("a")};
    // The first "%@" uses up the only value, so the later placeholders stay as written.
    EXPECT_EQ(platform::format::substitute("%@ %@ %lld", values), "a %@ %lld");
    // Place 1 exists but holds text, which "%lld" does not accept.
    EXPECT_EQ(platform::format::substitute("%1$lld", values), "%1$lld");
}

TEST(FormatText, ValuesGoInLiterally)
{
    // The text itself looks like placeholders and must not be scanned again; the smallest integer
    // has no positive counterpart to negate into.
    const Value values[] = {std::string_view("50%@ %lld"), std::numeric_limits<std::int64_t>::min()};
    EXPECT_EQ(platform::format::substitute("%@|%lld", values), "50%@ %lld|-9223372036854775808");
}

TEST(FormatText, TellsWhetherTwoFormatsTakeTheSameValues)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"%@ of %@", "%2$@ von %1$@", true},
        {"%lld of %lld ticked", "%lld von %lld", true},
        {"%@", "%@ von %@", false},            // more values
        {"%@ von %@", "%@", false},            // fewer
        {"%lld files", "%@ Dateien", false},   // another kind
        {"%@ and %lld", "%lld and %@", false}, // the kinds swapped places
        {"%@ and %lld", "%2$lld und %1$@", true},
        {"%@", "%2$@", false}, // another place
        {"%@ %@", "%1$@ %1$@", false},
        {"100%", "100 %", true},
        {"Downloading %lld%", "Lade %lld%% herunter", true},
    };
    for (auto [a, b, same] : cases)
        EXPECT_EQ(platform::format::takesSameValues(a, b), same) << a << " / " << b;
    // The stored place counts from 0: "%2$lld" gives 1, and the two unplaced ones give 0 and 1.
    const std::vector<Placeholder> expected{{1, Kind::integer}, {0, Kind::text}, {1, Kind::text}};
    EXPECT_EQ(platform::format::placeholders("%2$lld %@ %@"), expected);
}
