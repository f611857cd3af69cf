/*
 * Checks how the known-apps list is decoded, validated and queried. Most tests add rows to a
 * FixtureMac and load them through its knownApps(), so "~/" resolves to the fixture's home,
 * /Users/fixture; decodeText feeds raw JSON instead, for text that is not a proper list. A load
 * gives either the whole list or a single LoadError, and the tests compare that error exactly. The
 * last test loads the shipped resource under two different sets of roots.
 */
#include "UninstallCore/knownapps/KnownApps.h"
#include "platform/json/JSON.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::JSON;
namespace json = platform::json;

namespace {

using Loaded = KnownApps::Loaded;

// Used in failure messages, so that an unexpected outcome shows which way the load went. The error
// is read only when the result holds no value.
std::string describe(const Loaded& loaded)
{
    return loaded ? "a list of " + std::to_string(loaded.value().rows.size()) + " rows" : loaded.error().description();
}

// The default roots matter little here: the texts that decode through this helper carry no places
// to resolve.
Loaded decodeText(std::string_view text, const Roots& roots = Roots::under(ItemPath("/")))
{
    return KnownApps::decode(platform::bytesOf(text), roots);
}

} // namespace

TEST(KnownApps, ResolvesPlacesInsideEitherLibrary)
{
    testsupport::FixtureMac mac;
    // The third place has a doubled slash, which is folded and not refused: "~/Library//Caches/y"
    // comes out as /Users/fixture/Library/Caches/y. The space in "Tool Logs" must survive as it
    // is.
    mac.knownApp("com.example.tool", {"~/Library/Caches/x", "/Library/Application Support/x", "~/Library//Caches/y",
                                      "~/Library/Logs/Tool Logs"});
    const auto loaded = mac.knownApps();
    ASSERT_TRUE(loaded) << describe(loaded);
    // The vector comparison also fixes the order: places come back as the row lists them, not
    // sorted and not grouped by library.
    EXPECT_EQ(
        loaded.value().paths("com.example.tool"),
        (std::vector{ItemPath("/Users/fixture/Library/Caches/x"), ItemPath("/Library/Application Support/x"),
                     ItemPath("/Users/fixture/Library/Caches/y"), ItemPath("/Users/fixture/Library/Logs/Tool Logs")}));
    EXPECT_EQ(loaded.value().source("com.example.tool"), "https://example.com/uninstall");
}

TEST(KnownApps, OnePlaceOutsideTheRulesRefusesTheWholeList)
{
    const char* refused[] = {
        "Library/x",                     // neither "~/" nor "/"
        "~Library/x",                    //
        "~/Documents/x",                 // outside both Library folders
        "/Applications/x",               //
        "/Users/other/Library/Caches/x", //
        "/Users/fixture/Library",        // a Library folder itself
        "~/Library",                     //
        "/Library",                      //
        "~/Library/Caches/../x",         // a dot part
        "~/Library/../Documents/x",      //
        "/Library/./Caches/x",           //
        "~/Library/Application Support", // refused by the safety rules: a denied folder,
        "~/Library/Caches/a/b/c",        // too deep below a known parent,
        "~/Library/Mobile Documents/x",  // synced
        "~/library/Caches/x",            // the Library folders are matched as written
    };
    for (const char* place : refused) {
        // A new fixture for each place, because rows add up: a refused place left over from an
        // earlier round would refuse the later loads as well.
        testsupport::FixtureMac mac;
        mac.knownApp("com.example.good", {"~/Library/Caches/good"});
        // Neither the good row before it nor the good place beside it rescues the list; one bad
        // place is enough to lose both.
        mac.knownApp("com.example.tool", {"~/Library/Caches/fine", place});
        const auto loaded = mac.knownApps();
        ASSERT_FALSE(loaded) << place;
        // The error carries the place as written in the row, "~/" and dot parts included, and not
        // a resolved path.
        EXPECT_EQ(loaded.error(), KnownApps::LoadError::notAllowed(place)) << describe(loaded);
    }
}

TEST(KnownApps, ASourceMustStartWithHttpsAsWritten)
{
    for (const char* source : {"HTTPS://example.com/uninstall", "http://example.com/uninstall", "https:/example.com",
                               "", "ftp://example.com", " https://example.com"}) {
        testsupport::FixtureMac mac;
        mac.knownApp("com.example.good", {"~/Library/Caches/good"});
        // A row without places still has its source tested.
        mac.knownApp("COM.Example.Tool", {}, source);
        const auto loaded = mac.knownApps();
        ASSERT_FALSE(loaded) << source;
        // The identifier is reported in the row's own spelling, although lookups ignore letter
        // case.
        EXPECT_EQ(loaded.error(), KnownApps::LoadError::noSource("COM.Example.Tool")) << describe(loaded);
    }
    // The first fault in file order decides.
    testsupport::FixtureMac mac;
    // The first row has a bad place and the second a bad source. Testing every source before any
    // place would give noSource for the second row, so this pins the rows being judged one after
    // the other.
    mac.knownApp("com.example.first", {"~/Documents/x"});
    mac.knownApp("com.example.second", {}, "http://example.com");
    EXPECT_EQ(mac.knownApps().error(), KnownApps::LoadError::notAllowed("~/Documents/x"));
}

TEST(KnownApps, DataThatIsNoListOfRowsIsMalformed)
{
    // Besides texts that are no JSON or no array, these are rows that lack one of the three keys
    // or hold the wrong type in one. Wherever a source is present it passes the https rule, so
    // only the shape can be at fault.
    const char* texts[] = {
        "",
        "not json",
        "{}",
        R"({"bundleID":"a.b.c","paths":[],"source":"https://x"})",
        R"([{"bundleID":"a.b.c","paths":[]}])",
        R"([{"bundleID":"a.b.c","source":"https://x"}])",
        R"([{"paths":[],"source":"https://x"}])",
        R"([{"bundleID":"a.b.c","paths":"~/Library/Caches/x","source":"https://x"}])",
        R"([{"bundleID":7,"paths":[],"source":"https://x"}])",
        R"([{"bundleID":"a.b.c","paths":[null],"source":"https://x"}])",
        R"([["a.b.c"]])",
    };
    for (const char* text : texts) {
        const auto loaded = decodeText(text);
        ASSERT_FALSE(loaded) << text;
        EXPECT_EQ(loaded.error(), KnownApps::LoadError::malformed()) << text;
    }
    // A key that is not known is ignored, and an empty "paths" array is valid, whereas a row
    // without the "paths" key is malformed above.
    const auto extraKey = decodeText(R"([{"bundleID":"a.b.c","paths":[],"source":"https://x","note":1}])");
    EXPECT_TRUE(extraKey) << describe(extraKey);
}

TEST(KnownApps, LooksAppsUpWithoutRegardToLetterCase)
{
    testsupport::FixtureMac mac;
    // This row and the third one name the same app in different letter case, with a different
    // source and a place in the other library, so the lookups below show how two rows are joined.
    mac.knownApp("COM.EXAMPLE.TOOL", {"~/Library/Caches/first"}, "https://example.com/first");
    mac.knownApp("com.example.other", {"/Library/Caches/other"}, "https://example.com/other");
    mac.knownApp("com.example.Tool", {"/Library/Caches/second"}, "https://example.com/second");
    mac.knownApp("com.example.quiet", {}, "https://example.com/quiet");
    const auto loaded = mac.knownApps();
    ASSERT_TRUE(loaded) << describe(loaded);
    const KnownApps& list = loaded.value();

    // Joining happens at lookup only; all four rows stay in the list.
    EXPECT_EQ(list.rows.size(), 4u);
    // With two rows for one app the source comes from the first, while the places of both are
    // strung together in row order.
    EXPECT_EQ(list.source("com.example.tool"), "https://example.com/first");
    EXPECT_EQ(list.paths("com.example.tool"),
              (std::vector{ItemPath("/Users/fixture/Library/Caches/first"), ItemPath("/Library/Caches/second")}));
    EXPECT_EQ(list.source("com.example.quiet"), "https://example.com/quiet");
    EXPECT_TRUE(list.paths("com.example.quiet").empty());
    // A row without places leaves no entry in resolved. Since paths() is empty for both "quiet"
    // and "missing", only source() tells a listed app without places from an unlisted one.
    EXPECT_FALSE(list.resolved.contains("com.example.quiet"));
    EXPECT_FALSE(list.source("com.example.missing"));
    EXPECT_TRUE(list.paths("com.example.missing").empty());
}

TEST(KnownApps, AnEmptyArrayIsTheEmptyList)
{
    const auto loaded = decodeText("[]");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value(), KnownApps::empty());
    EXPECT_TRUE(KnownApps::empty().rows.empty());
    EXPECT_FALSE(KnownApps::empty().source("com.example.tool"));
}

TEST(KnownApps, RowsCodeTheirThreeKeys)
{
    // A row holds its places unresolved, so coding it gives back "~/Library/Caches/x" whatever the
    // roots are.
    const KnownApps::Row row{"com.example.tool", {"~/Library/Caches/x"}, "https://example.com"};
    const JSON coded = json::encode(row);
    EXPECT_EQ(coded,
              JSON::parse(
                  R"({"bundleID":"com.example.tool","paths":["~/Library/Caches/x"],"source":"https://example.com"})"));
    EXPECT_EQ(json::decode<KnownApps::Row>(coded), row);
    // Equal rows must have equal hashes, or hashed containers would treat a decoded copy as
    // another row.
    EXPECT_EQ(std::hash<KnownApps::Row>{}(json::decode<KnownApps::Row>(coded)), std::hash<KnownApps::Row>{}(row));
}

TEST(KnownApps, TheShippedListPassesItsOwnRules)
{
    // One bad row would drop the whole list at load, on every Mac.
    for (const auto& roots :
         {Roots::live("/Users/someone", "/private/var/folders/zz/xyz/T", {}), Roots::under(ItemPath("/fixture"))}) {
        const auto loaded = KnownApps::loadResource(roots);
        ASSERT_TRUE(loaded) << describe(loaded);
        EXPECT_FALSE(loaded.value().rows.empty());
        for (const auto& row : loaded.value().rows) {
            EXPECT_FALSE(row.paths.empty()) << row.bundleID;
            // Equal counts mean that no place got lost on the way. Because rows for one app pool
            // their places, this also fails if the shipped list names an app twice, even in
            // different letter case, with different places.
            EXPECT_EQ(loaded.value().paths(row.bundleID).size(), row.paths.size()) << row.bundleID;
        }
    }
}
