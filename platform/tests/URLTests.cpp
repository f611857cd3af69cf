/*
 * Checks one URL type from parsing to taking apart and rebuilding. Parsing encodes characters that
 * may not stand where they are and refuses text whose structure is broken; the accessors then
 * answer from the parsed result. Query and fragment come back still encoded, while the last path
 * component is decoded. The accessor tests dereference the parse result directly, so their cases
 * must all be texts that parse.
 */
#include "platform/text/URL.h"

#include <gtest/gtest.h>

using platform::URL;

TEST(URL, EncodesWhatMayNotStandInAURL)
{
    // Existing escapes are kept, so "100%25" is not encoded twice, while the lone "%" after 50
    // becomes "%25". The first "#" starts the fragment and a second one is encoded. Brackets may
    // stand around an IPv6 host but not in a path.
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.com/a b", "https://example.com/a%20b"},
        {"https://example.com/caf\xC3\xA9?q=1#top", "https://example.com/caf%C3%A9?q=1#top"},
        {"https://example.com/100%25/50%", "https://example.com/100%25/50%25"},
        {"https://example.com/a#b#c", "https://example.com/a#b%23c"},
        {"https://[::1]:8080/x[1]", "https://[::1]:8080/x%5B1%5D"},
        {" ", "%20"},
        {"example.com/path", "example.com/path"},
        {"mailto:help@example.com", "mailto:help@example.com"},
    };
    for (auto [text, expected] : cases) {
        const auto url = URL::parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->string(), expected);
    }
}

TEST(URL, RefusesTextNoEncodingMakesAURL)
{
    // In order: nothing at all, a scheme starting with a digit, a space in the scheme, a letter in
    // the port, an unclosed bracket, brackets around something other than an IP address, and
    // brackets after a host name.
    for (const char* text :
         {"", "1http://x", "ht tp://x", "https://example.com:80a/", "https://[::1/", "https://[zz]/", "https://a[b]/"})
        EXPECT_FALSE(URL::parse(text)) << text;
}

TEST(URL, AnswersSchemeAndHost)
{
    // User and port are left out of the host, the case of its letters is kept, and an IPv6 address
    // loses its brackets. A missing part is an empty text.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"https://user@Example.com:443/a", "https", "Example.com"},
        {"http://[fe80::1]/", "http", "fe80::1"},
        {"file:///Users/a", "file", ""},
        {"relative/path", "", ""},
        {"//host.example/x", "", "host.example"},
    };
    for (auto [text, scheme, host] : cases) {
        EXPECT_EQ(URL::parse(text)->scheme(), scheme) << text;
        EXPECT_EQ(URL::parse(text)->host(), host) << text;
    }
}

TEST(URL, GivesQueryAndFragmentAsWritten)
{
    using Parts = std::pair<std::optional<std::string>, std::optional<std::string>>;
    // A part that is absent has no value, while a bare "?" or "#" gives an empty one. Everything
    // after the first "#" is fragment, even a "?".
    const std::pair<const char*, Parts> cases[] = {
        {"https://x/p?utm_source=x&id=5#f", {"utm_source=x&id=5", "f"}},
        {"https://x/p?a=%20b", {"a=%20b", std::nullopt}},
        {"https://x/p#f?not=query", {std::nullopt, "f?not=query"}},
        {"https://x/p?", {"", std::nullopt}},
        {"https://x/p#", {std::nullopt, ""}},
        {"https://x?q", {"q", std::nullopt}},
        {"https://x/p", {std::nullopt, std::nullopt}},
        {"https://x/p?a b#c d", {"a%20b", "c%20d"}},
    };
    for (const auto& [text, parts] : cases) {
        const auto url = URL::parse(text);
        EXPECT_EQ(url->query(), parts.first) << text;
        EXPECT_EQ(url->fragment(), parts.second) << text;
    }
}

TEST(URL, ReplacesOrRemovesTheQuery)
{
    // No value removes the "?" along with the query. A new query goes before the fragment, and a
    // "#" inside it is encoded as "%23", or it would start a fragment of its own.
    const std::tuple<const char*, std::optional<std::string>, const char*> cases[] = {
        {"https://x/p?utm_source=x&id=5#f", "id=5", "https://x/p?id=5#f"},
        {"https://x/p?gclid=1#f", std::nullopt, "https://x/p#f"},
        {"https://x/p?gclid=1", std::nullopt, "https://x/p"},
        {"https://x/p", "a=1", "https://x/p?a=1"},
        {"https://x/p#f", "a=1", "https://x/p?a=1#f"},
        {"https://x/p?old", "a#b c", "https://x/p?a%23b%20c"},
    };
    for (const auto& [text, query, expected] : cases) {
        const URL rebuilt = URL::parse(text)->replacingQuery(query);
        EXPECT_EQ(rebuilt.string(), expected) << text;
        EXPECT_EQ(URL::parse(rebuilt.string()), rebuilt) << "the rebuilt URL reads back the same";
    }
}

TEST(URL, GivesItsLastPathComponentDecoded)
{
    // The path is split before it is decoded, so "..%2F..%2Fx" is one component and gives
    // "../../x": the result can hold slashes and need not be a plain file name. One trailing slash
    // is passed over, but the root alone gives "/". Slashes in a query do not count.
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.com/dl/App%202.0.zip?sig=1#x", "App 2.0.zip"},
        {"https://example.com/dl/folder/", "folder"},
        {"https://example.com/", "/"},
        {"https://example.com", ""},
        {"https://example.com?q=/a.zip", ""},
        {"https://example.com/a/..%2F..%2Fx", "../../x"},
        {"https://example.com/100%zz", "100%zz"},
        {"relative/name.dmg", "name.dmg"},
        {"mailto:help@example.com", "help@example.com"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(URL::parse(text)->lastPathComponent(), expected) << text;
}
