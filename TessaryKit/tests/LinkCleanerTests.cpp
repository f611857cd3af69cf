/*
 * Checks the removal of tracking parameters from a link: the test of a single name, the rewriting
 * of a whole link and the count of what would go. Cleaning and counting look at the query alone,
 * so a fragment such as #gclid=1 is neither removed nor counted.
 */
#include "TessaryKit/text/LinkCleaner.h"

#include <gtest/gtest.h>

namespace LinkCleaner = tessary::LinkCleaner;
using platform::URL;

TEST(LinkCleaner, TellsTrackingParameters)
{
    for (const char* name :
         {"utm_source", "UTM_Source", "FBCLID", "utm_whatever", "utm_", "gclid", "_hsenc", "srsltid", "Li_Fat_Id"})
        EXPECT_TRUE(LinkCleaner::isTracking(name)) << name;
    // Listed names must match in full, so gclid2 and myfbclid miss, and the prefix needs its
    // underscore. Percent escapes are not decoded before the comparison.
    for (const char* name : {"myfbclid", "utm", "id", "", "utm%5Fsource", "gclid2"})
        EXPECT_FALSE(LinkCleaner::isTracking(name)) << name;
}

TEST(LinkCleaner, TakesTrackingParametersOutOfTheQuery)
{
    // A query left empty by the removal loses its question mark, but one that was empty from the
    // start keeps it. In a=1&&utm_id=3 the empty item between the ampersands survives, which gives
    // a=1&.
    const std::pair<const char*, const char*> cases[] = {
        {"https://x/p?utm_source=x&id=5#f", "https://x/p?id=5#f"},
        {"https://x/p?utm_source=x&gclid=2#f", "https://x/p#f"},
        {"https://x/p?gclid=1", "https://x/p"},
        {"https://x/p?UTM_Source=a&FBCLID=b&utm_whatever=c&myfbclid=d", "https://x/p?myfbclid=d"},
        {"https://x/p?b=%20two&fbclid=1&a", "https://x/p?b=%20two&a"},
        {"https://x/p?a=1&&utm_id=3", "https://x/p?a=1&"},
        {"https://x/p?gclid", "https://x/p"},
        {"https://x/p#utm_source=x", "https://x/p#utm_source=x"},
        {"https://x/p?", "https://x/p?"},
        {"https://x/p?id=5&utm=6", "https://x/p?id=5&utm=6"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(LinkCleaner::clean(*URL::parse(text)).string(), expected) << text;
}

TEST(LinkCleaner, CountsEveryTrackingParameter)
{
    // clang-format off
    const std::pair<const char*, std::size_t> cases[] = {
        {"https://x/?gclid=1&gclid=2&a=b", 2},
        {"https://x/?a=b", 0},
        {"https://x/", 0},
        {"https://x/#gclid=1", 0},
        {"https://x/?utm_a&UTM_B=1&c", 2},
    };
    // clang-format on
    for (auto [text, count] : cases)
        EXPECT_EQ(LinkCleaner::trackingCount(*URL::parse(text)), count) << text;
}
