#include "platform/text/URL.h"

#include <gtest/gtest.h>

using platform::URL;

TEST(URL, EncodesWhatMayNotStandInAURL)
{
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
    for (const char* text : {"", "1http://x", "ht tp://x", "https://example.com:80a/", "https://[::1/", "https://[zz]/",
                             "https://a[b]/"})
        EXPECT_FALSE(URL::parse(text)) << text;
}

TEST(URL, AnswersSchemeAndHost)
{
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
