/*
 * Covers ItemPath, a path value that tidies its slashes when built and then answers questions
 * about names, parents and containment. The tests go from building and appending to containment,
 * ordering, equality and JSON, and end with names that are not valid UTF-8. One rule runs through
 * them: the text keeps the bytes it was given, while comparing and hashing treat canonically
 * equivalent Unicode as the same.
 */
#include "UninstallCore/paths/ItemPath.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

using uninstall::ItemPath;

TEST(ItemPath, NormalisesText)
{
    // Building a path adds the leading slash, merges repeated ones and drops a trailing one. It
    // does no more than that: dots stay as parts, "~" is an ordinary name and spaces are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"", "/"},
        {"/", "/"},
        {"///", "/"},
        {"//a//b/", "/a/b"},
        {"a/b", "/a/b"},
        {".", "/."},
        {"/a/./b/../c", "/a/./b/../c"},
        {"~/x", "/~/x"},
        {"/a b/ c ", "/a b/ c "},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(ItemPath(text).string(), expected) << "from " << text;
}

TEST(ItemPath, NamesParentsDepthsAndParts)
{
    const ItemPath root("/"), a("/a"), ab("/a/b"), abc("/a/b/c");
    EXPECT_TRUE(root.isRoot());
    EXPECT_EQ(root.name(), "/");
    EXPECT_EQ(a.name(), "a");
    EXPECT_EQ(ab.name(), "b");
    // The root is its own parent, so a loop that climbs by parent() must stop at isRoot().
    EXPECT_EQ(root.parent(), root);
    EXPECT_EQ(a.parent(), root);
    EXPECT_EQ(ab.parent(), a);
    EXPECT_EQ(root.depth(), 0);
    EXPECT_EQ(a.depth(), 1);
    EXPECT_EQ(abc.depth(), 3);
    EXPECT_TRUE(root.parts().empty());
    EXPECT_EQ(abc.parts(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ItemPath("/A/\u00C9").lowercased().string(), "/a/\u00E9");
    EXPECT_EQ(ItemPath("/a b/%").url(), "file:///a%20b/%25");
}

TEST(ItemPath, Appends)
{
    const ItemPath a("/a");
    // A leading slash does not restart at the root: appending "/b" to "/a" gives "/a/b". Appending
    // ".." leaves it in the text, so the result can point outside the base until the dots are
    // resolved.
    const std::pair<const char*, const char*> cases[] = {
        {"", "/a"},     {"/", "/a"},    {"x", "/a/x"},   {"b/c", "/a/b/c"},
        {"/b", "/a/b"}, {"b/", "/a/b"}, {"..", "/a/.."}, {"b/../c", "/a/b/../c"},
    };
    for (auto [name, expected] : cases)
        EXPECT_EQ(a.appending(name).string(), expected) << "appending " << name;
    EXPECT_EQ(ItemPath("/").appending("x").string(), "/x");
    EXPECT_EQ(a.appending(std::vector<std::string>{"b", "c/d"}).string(), "/a/b/c/d");
}

TEST(ItemPath, TellsWhatIsInside)
{
    // Inside means strictly below and ends at a whole name, so "/ab" is not in "/a". The root
    // needs its own checks because its text already ends in the slash that other paths lack.
    const ItemPath a("/a"), ab("/a/b"), root("/");
    EXPECT_TRUE(ab.isInside(a));
    EXPECT_FALSE(a.isInside(a));
    EXPECT_TRUE(a.isSameOrInside(a));
    EXPECT_FALSE(ItemPath("/ab").isInside(a));
    EXPECT_FALSE(ItemPath("/a/bc").isInside(ab));
    EXPECT_TRUE(a.isInside(root));
    EXPECT_FALSE(root.isInside(root));
    EXPECT_EQ(ItemPath("/a/b/c").partsBelow(a), (std::vector<std::string>{"b", "c"}));
    // The path itself gives no value rather than an empty list, the same answer as for a path
    // outside.
    EXPECT_EQ(a.partsBelow(a), std::nullopt);
    EXPECT_EQ(ItemPath("/x").partsBelow(a), std::nullopt);
    EXPECT_EQ(a.partsBelow(root), (std::vector<std::string>{"a"}));
    // Canonical equivalence holds across the prefix too.
    EXPECT_TRUE(ItemPath("/cafe\u0301/x").isInside(ItemPath("/caf\u00E9")));
}

TEST(ItemPath, SortsByCodePoints)
{
    std::vector<ItemPath> paths{ItemPath("/a/bc"), ItemPath("/a/b/c"), ItemPath("/a/b-c"), ItemPath("/a/b"),
                                ItemPath("/B")};
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const auto& path : paths)
        texts.push_back(path.string());
    // "-" sorts before "/" and "/" before letters, so "/a/b-c" lands between "/a/b" and its child
    // "/a/b/c". Code that walks a sorted list cannot expect a folder's contents to follow it
    // directly.
    EXPECT_EQ(texts, (std::vector<std::string>{"/B", "/a/b", "/a/b-c", "/a/b/c", "/a/bc"}));
}

TEST(ItemPath, EqualsCanonicallyEquivalentTexts)
{
    const ItemPath composed("/caf\u00E9"), decomposed("/cafe\u0301");
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(composed.hash(), decomposed.hash());
    EXPECT_EQ(composed.string(), "/caf\u00E9");
    EXPECT_EQ(decomposed.string(), "/cafe\u0301");
    EXPECT_NE(ItemPath("/a"), ItemPath("/A"));
    std::unordered_set<ItemPath> set{composed};
    EXPECT_TRUE(set.contains(decomposed));
    // Neither sorts before the other, so ordered containers see one key, in line with equality and
    // the hash.
    EXPECT_FALSE(composed < decomposed || decomposed < composed);
    // A decomposed name appended to a composed path is compared in composed form.
    EXPECT_EQ(ItemPath("/x").appending("e\u0301"), ItemPath("/x/\u00E9"));
}

TEST(ItemPath, FindsDotPartsAndResolvesThem)
{
    for (const char* text : {"/a/./b", "/a/..", "/a/../b", "/.", "/a/."})
        EXPECT_TRUE(uninstall::hasDotParts(text)) << text;
    // Three or more dots make an ordinary name. "./a" has no slash before its dot and is not
    // reported, so the check suits text that already starts with a slash.
    for (const char* text : {"/a/.b", "/a/...", "/a/..b", "/a.b/c", "/a/.hidden", "/a/....", "./a"})
        EXPECT_FALSE(uninstall::hasDotParts(text)) << text;
    // Going up from the root stays there: "/a/b/../../../c" climbs three levels from a depth of
    // two and still gives "/c".
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b/../c", "/a/c"},     {"/a/./b", "/a/b"}, {"/../x", "/x"},
        {"/a/b/../../../c", "/c"}, {"/a/b", "/a/b"},   {"/..", "/"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(ItemPath(text).resolvingDots().string(), expected) << text;
    // The second argument is a count to start from: two slashes in the text plus 2 make 4.
    EXPECT_EQ(uninstall::countSlashes("/a/b", 2), 4);
    // An empty text passes as a plain name because it holds no slash, but it is no item name.
    EXPECT_TRUE(uninstall::isPlainName(""));
    EXPECT_FALSE(uninstall::isPlainName("a/b"));
    for (const char* name : {"a", "..a", "a..", ".hidden", "a b"})
        EXPECT_TRUE(uninstall::isItemName(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "/a", "a/"})
        EXPECT_FALSE(uninstall::isItemName(name)) << name;
}

TEST(ItemPath, CodesAsABareString)
{
    // Decoding tidies the text as the constructor does, and a number is refused rather than
    // converted.
    EXPECT_EQ(platform::json::decode<ItemPath>(platform::JSON("a//b/")).string(), "/a/b");
    EXPECT_EQ(platform::encodeJSON(ItemPath("a//b/")), "\"/a/b\"");
    EXPECT_THROW(platform::json::decode<ItemPath>(platform::JSON(3)), platform::DecodingError);
}

TEST(ItemPath, AcceptsAnyBytes)
{
    const std::string longText(4096, 'x');
    EXPECT_EQ(ItemPath(longText).depth(), 1);
    const ItemPath bad("/a/\xFF\xFE");
    EXPECT_EQ(bad.name(), "\xFF\xFE");
    EXPECT_TRUE(bad.isInside(ItemPath("/a")));
    EXPECT_EQ(bad, ItemPath("/a/\xFF\xFE"));
}

TEST(ItemPath, KeepsNamesOfDifferentBytesApart)
{
    // Names that are not UTF-8 compare by their bytes, so no two of them name one place.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/\xFF", "/a/\xFE"},
        {"/a/x\xC3", "/a/x\xC4"},
        {"/a/\xFF", "/a/\uFFFD"},
        {"/\xFF/b", "/\xFE/b"},
        {"/caf\u00E9\xFF", "/caf\u00E9\xFE"},
        {"/a/\xED\xA0\x80", "/a/\xED\xA0\x81"},
    };
    // Replacing bad bytes with U+FFFD before comparing would merge several of these pairs, even a
    // bad byte with a real U+FFFD. Equality, order, hash, containment and lower-casing must all
    // keep the two apart.
    for (auto [first, second] : cases) {
        const ItemPath a(first), b(second);
        EXPECT_NE(a, b) << first;
        EXPECT_TRUE(a < b || b < a) << first;
        // The extra parentheses shield the commas in the braces from the macro.
        EXPECT_EQ((std::unordered_set<ItemPath>{a, b}.size()), 2u) << first;
        EXPECT_FALSE(b.appending("x").isInside(a)) << first;
        EXPECT_NE(a.lowercased(), b.lowercased()) << first;
    }
    // Around such bytes, canonically equivalent texts are still one path.
    const ItemPath composed("/caf\u00E9\xFF"), decomposed("/cafe\u0301\xFF");
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(composed.hash(), decomposed.hash());
    EXPECT_TRUE(ItemPath("/cafe\u0301\xFF/x").isInside(composed));
    EXPECT_EQ(ItemPath("/A\xFF\u00C9").lowercased().string(), "/a\xFF\u00E9");
}
