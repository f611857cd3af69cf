/*
 * Holds NameCollator to a fixed order of names in the current locale and to differing orders in
 * named locales. The last test compares sort keys with direct comparison on every pair from a
 * small list, so that a list sorted by key and one sorted by comparison agree.
 */
#include "platform/text/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using platform::NameCollator;

namespace {

// Names that compare equal keep their input order. The first test passes "App" ahead of "app" and
// expects the reverse, so a collator that called them equal would fail there.
std::vector<std::string> sortedBy(const NameCollator& collator, std::vector<std::string> names)
{
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return collator.compare(a, b) < 0; });
    return names;
}

} // namespace

TEST(NameCollator, OrdersNamesAsFinderDoes)
{
    const auto& current = NameCollator::current();
    const std::vector<std::string> expected{"app", "App", "App 2", "App 9", "App 10", "\u00C9clair", "Zebra", "zed"};
    EXPECT_EQ(sortedBy(current, {"zed", "App 10", "Zebra", "App", "App 9", "\u00C9clair", "App 2", "app"}), expected);
    EXPECT_LT(platform::localizedStandardCompare("file9.txt", "file10.txt"), 0);
    // Composed and decomposed spellings are the same name.
    EXPECT_EQ(current.compare("Caf\u00E9", "Cafe\u0301"), 0);
}

TEST(NameCollator, FollowsTheLocale)
{
    const NameCollator english("en_US"), swedish("sv_SE");
    EXPECT_LT(english.compare("\u00C4pple", "Zebra"), 0);
    EXPECT_GT(swedish.compare("\u00C4pple", "Zebra"), 0);
    // Even an unknown locale has to read digits as numbers: 2 comes before 10, while plain byte
    // order would put "a 10" first.
    EXPECT_LT(NameCollator("no_such_locale").compare("a 2", "a 10"), 0);
}

TEST(NameCollator, SortKeysOrderAsComparisonDoes)
{
    const auto& collator = NameCollator::current();
    const std::vector<std::string> names{"App 10", "app", "App 9", "\u00E9t\u00E9", "ete", "ZZ", "", "z\u0000x"};
    for (const auto& a : names)
        for (const auto& b : names) {
            const int byKey = collator.sortKey(a).compare(collator.sortKey(b));
            const int direct = collator.compare(a, b);
            EXPECT_EQ(byKey < 0, direct < 0) << a << " / " << b;
            EXPECT_EQ(byKey == 0, direct == 0) << a << " / " << b;
        }
}
