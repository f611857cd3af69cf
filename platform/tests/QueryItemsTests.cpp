/*
 * Checks the query reader and writer against each other and against URL parsing. Text goes in
 * through parseQuery, items go out through queryText, and queryItems takes the query out of a
 * parsed URL first. The round trip ties them together: written items must read back the same,
 * alone and inside a URL.
 */
#include "platform/text/QueryItems.h"

#include <gtest/gtest.h>

using platform::QueryItem;

namespace {

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

} // namespace

TEST(QueryItems, ReadsNamesAndValues)
{
    using Items = std::vector<QueryItem>;
    // Only the first "=" splits, so "a=x=y" has the value "x=y". A missing "=" gives no value,
    // while "a=" gives an empty one, and the gap in "&&" is an item with an empty name. A plus
    // sign stays a plus sign.
    const std::pair<const char*, Items> cases[] = {
        {"", {}},
        {"id=com.example.Editor", {{"id", "com.example.Editor"}}},
        {"path=/Applications/My%20Editor.app", {{"path", "/Applications/My Editor.app"}}},
        {"a=1+2", {{"a", "1+2"}}},
        {"a=x=y", {{"a", "x=y"}}},
        {"a", {{"a", std::nullopt}}},
        {"a=", {{"a", ""}}},
        {"a=1&&b", {{"a", "1"}, {"", std::nullopt}, {"b", std::nullopt}}},
        {"n%C3%A4me=%c3%bc", {{"n\xC3\xA4me", "\xC3\xBC"}}},
        {"a=%00", {{"a", std::string(1, '\0')}}},
    };
    for (const auto& [text, items] : cases) {
        const auto read = platform::parseQuery(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(*read, items) << text;
    }
}

TEST(QueryItems, RefusesMalformedEscapes)
{
    // The last two escapes are well formed but decode to bytes that are not UTF-8. In "a=b&c=%2"
    // one bad item refuses the whole query.
    for (const char* text : {"a=%zz", "a=%4", "a=%", "%g1=b", "a=b&c=%2", "a=%FF", "a=%C3"})
        EXPECT_FALSE(platform::parseQuery(text)) << text;
}

TEST(QueryItems, WrittenItemsReadBackUnchanged)
{
    const std::vector<std::vector<QueryItem>> cases = {
        {{"path", "/Applications/A&B=C+D#E%\xC3\xBC.app"}},
        {{"id", "com.example.Editor"}, {"flag", std::nullopt}, {"", ""}},
        {{"a b", " %20 "}, {"x", "?&=#+"}},
        {{"long", repeated('x', 65536)}},
    };
    for (const auto& items : cases) {
        const std::string text = platform::queryText(items);
        EXPECT_EQ(platform::parseQuery(text), items) << text;
        // Parsing the URL must not encode the written text a second time, or "%20" would read back
        // as an escape.
        const auto url = platform::URL::parse("scheme://host?" + text);
        ASSERT_TRUE(url);
        EXPECT_EQ(platform::queryItems(*url), items) << url->string();
    }
    EXPECT_EQ(platform::queryText({{"path", "/A+B &.app"}}), "path=/A%2BB%20%26.app");
}

TEST(QueryItems, TakesTheQueryOfAURL)
{
    // No "?" gives no list, a bare "?" an empty one. A "?" after "#" belongs to the fragment.
    const std::pair<const char*, std::optional<std::vector<QueryItem>>> cases[] = {
        {"scheme://host/path?a=1#frag?b=2", std::vector<QueryItem>{{"a", "1"}}},
        {"scheme://host?", std::vector<QueryItem>{}},
        {"scheme://host", std::nullopt},
        {"scheme://host#a?b=1", std::nullopt},
        {"scheme:opaque?x", std::vector<QueryItem>{{"x", std::nullopt}}},
    };
    for (const auto& [text, items] : cases)
        EXPECT_EQ(platform::queryItems(*platform::URL::parse(text)), items) << text;
}
