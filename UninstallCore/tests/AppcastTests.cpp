/*
 * Checks the path of an update from feed text to decision. Appcast::parse turns XML into
 * AppcastItem values, Appcast::newest picks one for a given system and installed version, and
 * UpdateRoute::forFeed decides between installing the item and opening the app. The helpers build
 * one-channel feeds and expected items, so a test states just the markup it cares about. No state
 * is shared between tests.
 */
#include "UninstallCore/updates/Appcast.h"
#include "UninstallCore/updates/UpdateRoute.h"
#include "UninstallCore/updates/Versions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uninstall;

namespace {

// The caller passes bare item elements; the root declares the sparkle prefix they use. The view is
// copied into a std::string because operator+ may not accept a string_view beside a string.
std::string feed(std::string_view items)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><title>App</title>)" +
           std::string(items) + "</channel></rss>";
}

// A refused feed is recorded as a test failure and gives an empty list. EXPECT is needed here
// because ASSERT works just in functions that return void, so callers that index the result first
// assert its size.
std::vector<AppcastItem> items(std::string_view document)
{
    auto parsed = Appcast::parse(document);
    EXPECT_TRUE(parsed.ok()) << document;
    return parsed.ok() ? parsed.value() : std::vector<AppcastItem>{};
}

// Fields not named here keep their defaults. An expected item built this way therefore also says
// which fields the parser should have left alone.
AppcastItem item(std::string version, std::optional<std::string> shortVersion = std::nullopt)
{
    AppcastItem made;
    made.version = std::move(version);
    made.shortVersion = std::move(shortVersion);
    return made;
}

} // namespace

TEST(Appcast, ReadsAnItemsFields)
{
    // The first item takes its version from enclosure attributes, the second from a child element.
    // The blanks around the notes link are there to be trimmed, and the two dates spell their zone
    // differently, as +0000 and as GMT.
    const auto read = items(feed(R"(<item><title>2.0</title>
        <pubDate>Tue, 05 Mar 2024 10:00:00 +0000</pubDate>
        <sparkle:releaseNotesLink> https://example.com/notes.html </sparkle:releaseNotesLink>
        <sparkle:minimumSystemVersion>13.0</sparkle:minimumSystemVersion>
        <sparkle:maximumSystemVersion>27</sparkle:maximumSystemVersion>
        <sparkle:minimumAutoupdateVersion>150</sparkle:minimumAutoupdateVersion>
        <sparkle:hardwareRequirements>arm64</sparkle:hardwareRequirements>
        <sparkle:channel></sparkle:channel>
        <enclosure url="https://example.com/App-2.0.zip" length="5242880" type="application/octet-stream"
                   sparkle:version="200" sparkle:shortVersionString="2.0" sparkle:edSignature="c2ln"/>
      </item>
      <item><pubDate>Mon, 04 Mar 2024 10:00:00 GMT</pubDate><sparkle:version>190</sparkle:version></item>)"));
    ASSERT_EQ(read.size(), 2u);
    AppcastItem expected = item("200", "2.0");
    // 5 March 2024, 10:00 UTC, in seconds since 1970. The second item is one day earlier, so its
    // value is 86,400 lower.
    expected.date = platform::Date{1'709'632'800};
    expected.size = 5'242'880;
    expected.notesURL = "https://example.com/notes.html";
    expected.minimumSystem = "13.0";
    expected.maximumSystem = "27";
    expected.minimumAutoupdate = "150";
    expected.hardware = "arm64";
    expected.channel = "";
    expected.url = "https://example.com/App-2.0.zip";
    expected.edSignature = "c2ln";
    EXPECT_EQ(read[0], expected);
    AppcastItem second = item("190");
    second.date = platform::Date{1'709'546'400};
    EXPECT_EQ(read[1], second);
    // The short version is shown when the item has one; otherwise the machine version stands in,
    // here 190.
    EXPECT_EQ(read[0].shownVersion(), "2.0");
    EXPECT_EQ(read[1].shownVersion(), "190");
}

TEST(Appcast, TheLaterVersionInTheDocumentWins)
{
    // Attribute and element have no fixed rank: 12 followed by an enclosure with 13 gives 13,
    // while an enclosure with 14 followed by 15 gives 15. The last two items have no version or a
    // blank one and are dropped, so seven items give five versions.
    const auto read = items(feed(R"(
        <item><enclosure url="https://e/a.zip" sparkle:version="10"/></item>
        <item><sparkle:version>11</sparkle:version></item>
        <item><sparkle:version>12</sparkle:version><enclosure url="https://e/a.zip" sparkle:version="13"/></item>
        <item><enclosure url="https://e/a.zip" sparkle:version="14"/><sparkle:version>15</sparkle:version></item>
        <item><sparkle:version><![CDATA[1.2]]></sparkle:version></item>
        <item><title>no version</title><enclosure url="https://e/a.zip"/></item>
        <item><sparkle:version>  </sparkle:version></item>)"));
    std::vector<std::string> versions;
    for (const auto& each : read)
        versions.push_back(each.version);
    EXPECT_EQ(versions, (std::vector<std::string>{"10", "11", "13", "15", "1.2"}));
}

TEST(Appcast, DeltasNeverChangeTheArchive)
{
    // The delta enclosure comes after the full one and carries its own version, so the rule that
    // the later version wins would turn 2 into 3 if deltas were read like the item's own
    // enclosure. Address, size and signature must also stay those of the full archive.
    const auto read = items(feed(R"(<item>
        <enclosure url="https://e/full.zip" length="100" sparkle:version="2" sparkle:edSignature="full"/>
        <sparkle:deltas>
          <enclosure url="https://e/delta.delta" length="5" sparkle:version="3" sparkle:deltaFrom="1" sparkle:edSignature="delta"/>
        </sparkle:deltas></item>)"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].url, "https://e/full.zip");
    EXPECT_EQ(read[0].size, 100);
    EXPECT_EQ(read[0].edSignature, "full");
    EXPECT_EQ(read[0].version, "2");
}

TEST(Appcast, InformationalItemsAreMarkedAndNeverOffered)
{
    // The inner version 9 comes later in the document but belongs to the informationalUpdate
    // element, so the item keeps 5.
    const auto read = items(feed(R"(<item><sparkle:version>5</sparkle:version>
        <sparkle:informationalUpdate><sparkle:version>9</sparkle:version></sparkle:informationalUpdate></item>)"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].version, "5");
    EXPECT_TRUE(read[0].informational);
    // Version 5 is above the installed 1 and the item sets no system or hardware limit, so the
    // informational mark is what keeps it from being offered.
    EXPECT_EQ(Appcast::newest(read, "26.0.0", true, "1"), std::nullopt);
}

TEST(Appcast, SizesAndDatesThatDoNotReadAreLeftOut)
{
    // A length is one optional sign followed by digits up to the end. Blanks, exponents and double
    // signs refuse the whole value instead of giving the part that reads. The largest 64-bit
    // number is kept, while a twenty-digit one is left out, not clamped.
    const std::pair<const char*, std::optional<std::int64_t>> lengths[] = {
        {"123", 123},
        {"+7", 7},
        {"-1", -1},
        {"12345678901234567890", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"9223372036854775807", INT64_MAX},
    };
    for (const auto& [length, expected] : lengths) {
        const auto read =
            items(feed("<item><enclosure sparkle:version=\"1\" length=\"" + std::string(length) + "\"/></item>"));
        // The item must survive a bad length; just its size is missing.
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].size, expected) << length;
    }
    // These dates lack the weekday and time, name a 32nd day, carry trailing text or are empty. As
    // with sizes, the item stays and its date is absent.
    for (const char* date :
         {"32 Mar 2024", "Tue, 32 Mar 2024 10:00:00 +0000", "Tue, 05 Mar 2024 10:00:00 +0000 extra", ""}) {
        const auto read = items(
            feed("<item><sparkle:version>1</sparkle:version><pubDate>" + std::string(date) + "</pubDate></item>"));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].date, std::nullopt) << date;
    }
}

TEST(Appcast, BrokenFeedsGiveNoItemsAndNeverCrash)
{
    // A million open tags that are never closed. A parser that recursed once per level could
    // exhaust the stack here instead of returning an error.
    std::string nested;
    for (int i = 0; i < 1'000'000; ++i)
        nested += "<item>";
    const std::string full = feed("<item><sparkle:version>2</sparkle:version></item>");
    // The binary case passes its length of 10 explicitly, since its first byte is zero and a plain
    // C string would end there, leaving it empty.
    const std::string cases[] = {
        full.substr(0, full.size() / 2),
        std::string("\x00\xff\x13\x37\x89PNG\r\n", 10),
        nested,
        "<html><body>Not found</body></html>",
        "",
    };
    // The loop accepts either a refusal or an empty list, because the cases differ in which one
    // they give; the checks after it pin down the ones that matter. The message is cut to 40
    // characters because one document is millions of characters long.
    for (const auto& document : cases) {
        auto parsed = Appcast::parse(document);
        EXPECT_TRUE(!parsed.ok() || parsed.value().empty()) << document.substr(0, 40);
    }
    EXPECT_FALSE(Appcast::parse(nested).ok());
    // A reference to U+0000 would cut the version at it ("2" for "29"): no well-formed feed holds one.
    const auto cut = Appcast::parse("<rss><channel><item><sparkle:version>2&#0;9</sparkle:version>"
                                    "<title>T&#0;his</title></item></channel></rss>");
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error(), Appcast::Failure::malformed);
    // A web page that is well-formed is no error, just a document without items. Callers must
    // therefore not take success to mean that an update was found.
    EXPECT_TRUE(Appcast::parse("<html><body>Not found</body></html>").ok());
    // Two feeds in one document are no feed, whose items would mix.
    const auto twoRoots =
        Appcast::parse("<rss><channel><item><sparkle:version>2</sparkle:version></item></channel></rss>"
                       "<rss><channel><item><sparkle:version>9</sparkle:version></item></channel></rss>");
    ASSERT_FALSE(twoRoots.ok());
    EXPECT_EQ(twoRoots.error(), Appcast::Failure::malformed);
}

// Feeds that are not well-formed are malformed, whatever items they seem to hold; each one mended reads.
TEST(Appcast, AFeedThatIsNotWellFormedIsMalformed)
{
    using namespace std::string_literals;
    const std::string item = R"(<item><enclosure sparkle:version="2" url="https://x/a.zip"/></item>)";
    // The item stands before the title, so a parser has already met a usable version 2 when it
    // reaches a fault in the title. The whole feed must still be refused. These roots do not
    // declare the sparkle prefix, and the mended feeds must read all the same.
    const auto rss = [&](const std::string& title) { return "<rss><channel>" + item + title + "</channel></rss>"; };
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    // Each pair holds a faulty feed and a near twin without the fault, so a refusal can be laid to
    // that fault. For example, &#1; names a character XML 1.0 forbids while &#9; is a tab, and
    // &bogus; becomes readable once a DOCTYPE declares it. Other pairs cover raw control bytes,
    // invalid UTF-8, repeated attributes and declarations in the wrong place.
    const std::pair<std::string, std::string> cases[] = {
        {rss("<title>&#1;</title>"), rss("<title>&#9;</title>")},
        {rss("<title>a]]>b</title>"), rss("<title>a]]&gt;b</title>")},
        {" <?xml version=\"1.0\"?>" + rss(""), "<?xml version=\"1.0\"?> " + rss("")},
        {"<rss><!-- a -- b --><channel>" + item + "</channel></rss>",
         "<rss><!-- a - b --><channel>" + item + "</channel></rss>"},
        {R"(<rss><channel><item><enclosure sparkle:version="2" sparkle:version="3" url="https://x/a.zip"/></item>)"
         "</channel></rss>",
         R"(<rss><channel><item><enclosure sparkle:version="2" url="https://x/a.zip"/></item></channel></rss>)"},
        {rss("<title>\xff</title>"), rss("<title>\xc3\xbf</title>")},
        {rss("<title>a & b</title>"), rss("<title>a &amp; b</title>")},
        {R"(<rss><channel><item><enclosure sparkle:version="2<" url="https://x/a.zip"/></item></channel></rss>)",
         R"(<rss><channel><item><enclosure sparkle:version="2" url="https://x/a.zip?&lt;"/></item></channel></rss>)"},
        {"<rss><channel><item><enclosure sparkle:version=\"2\x01\" url=\"https://x/a.zip\"/></item></channel></rss>",
         R"(<rss><channel><item><enclosure sparkle:version="2" url="https://x/a.zip"/></item></channel></rss>)"},
        {rss("<title>a\x01b</title>"), rss("<title>ab</title>")},
        {rss("<title>&bogus;</title>"), "<!DOCTYPE rss [<!ENTITY bogus \"b\">]>" + rss("<title>&bogus;</title>")},
        {rss("") + "\n<!DOCTYPE rss>\n<?xml version=\"1.0\"?>\n",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE rss>\n" + rss("")},
        // ª and µ are no letters of a name in any encoding.
        {latin1 + rss("<\xAA>t</\xAA>"), latin1 + rss("<\xE9>t</\xE9>")},
        {latin1 + rss("<title \xB5=\"1\">t</title>"), latin1 + rss("<title \xE9=\"1\">t</title>")},
    };
    for (const auto& [faulty, mended] : cases) {
        const auto refused = Appcast::parse(faulty);
        // PrintToString escapes control and invalid bytes, which would otherwise garble the
        // message.
        ASSERT_FALSE(refused.ok()) << testing::PrintToString(faulty);
        EXPECT_EQ(refused.error(), Appcast::Failure::malformed);
        const auto read = Appcast::parse(mended);
        ASSERT_TRUE(read.ok()) << testing::PrintToString(mended);
        ASSERT_EQ(read.value().size(), 1u) << mended;
        EXPECT_EQ(read.value()[0].version, "2") << mended;
    }
}

TEST(Appcast, ChoosesTheNewestItemThisMacMayInstall)
{
    // Takes the item by value, so a change never reaches the item it was made from.
    const auto with = [](AppcastItem each, auto change) {
        change(each);
        return each;
    };
    const auto beta = with(item("200", "2.0"), [](auto& e) { e.channel = "beta"; });
    const auto stable = item("190", "1.9");
    // The beta item has the higher version, 200 against 190, but sits on a named channel and is
    // passed over.
    EXPECT_EQ(Appcast::newest({beta, stable}, "26.0.0", true, "1.0"), stable);

    const auto rc = item("300", "3.0rc1");
    // A prerelease is offered to someone who already runs one: 3.0b1 may move to 3.0rc1, but 2.9
    // stays with the stable item. With no installed version known, the prerelease is not offered
    // either.
    EXPECT_EQ(Appcast::newest({stable, rc}, "26.0.0", true, "3.0b1"), rc);
    EXPECT_EQ(Appcast::newest({stable, rc}, "26.0.0", true, "2.9"), stable);
    EXPECT_EQ(Appcast::newest({rc}, "26.0.0", true, std::nullopt), std::nullopt);

    const auto needs27 = with(item("400"), [](auto& e) { e.minimumSystem = "27.0"; });
    const auto upTo26 = with(item("401"), [](auto& e) { e.maximumSystem = "26"; });
    const auto upTo261 = with(item("350"), [](auto& e) { e.maximumSystem = "26.1"; });
    // On 26.1.0 the item that needs 27.0 is out, and so is 401, whose limit of 26 counts as below
    // 26.1. A limit of 26.1 equals 26.1.0 and still admits 350, which then beats 190.
    EXPECT_EQ(Appcast::newest({needs27, upTo26, upTo261, stable}, "26.1.0", true, "1.0"), upTo261);

    const auto first = with(item("5"), [](auto& e) { e.url = "https://e/first.zip"; });
    const auto second = with(item("5.0"), [](auto& e) { e.url = "https://e/second.zip"; });
    // 5 and 5.0 are equal versions, so the one listed first is kept. The addresses differ to show
    // which was chosen.
    EXPECT_EQ(Appcast::newest({first, second}, "26.0.0", true, "1"), first);
    // The machine version decides, never the shown one.
    EXPECT_EQ(Appcast::newest({item("10", "9.0"), item("9", "10.0")}, "26.0.0", true, "1"), item("10", "9.0"));

    const auto armOnly = with(item("600"), [](auto& e) { e.hardware = "arm64"; });
    // The boolean tells whether the Mac can run arm64 items. Without it, 600 is skipped and the
    // lower 190 is chosen.
    EXPECT_EQ(Appcast::newest({stable, armOnly}, "26.0.0", false, "1"), stable);
    EXPECT_EQ(Appcast::newest({stable, armOnly}, "26.0.0", true, "1"), armOnly);
}

TEST(Appcast, TellsPrereleases)
{
    // Markers count in either case, and a marker may follow other letters: arc2 is taken for a
    // prerelease because it ends in rc2.
    for (const char* text :
         {"3.0b2", "3.0-RC1", "4.0 Preview", "1.0a1", "rc5", "arc2", "2.0 alpha", "1.0 BETA", "5.0.dev"})
        EXPECT_TRUE(Appcast::isPrerelease(text)) << text;
    // A marker must not be found inside an ordinary word, so developer does not count as dev, nor
    // does a bracketed build number.
    for (const char* text : {"2.0", "10.3.1", "Release 5", "developer 2", "1.0 (500)"})
        EXPECT_FALSE(Appcast::isPrerelease(text)) << text;
}

TEST(UpdateRoute, KnowsTheArchiveByItsName)
{
    using enum UpdateRoute::Archive;
    // The last path component decides, ignoring case, the query and a closing slash. It is
    // percent-decoded first, so App%2Ezip reads as App.zip. A bare zip has no extension and gives
    // nothing, and pkg is not among the archives.
    const std::pair<const char*, std::optional<UpdateRoute::Archive>> cases[] = {
        {"https://e/App-2.0.TAR.GZ", tar},
        {"https://e/App.zip?token=1", zip},
        {"https://e/App.dmg", dmg},
        {"https://e/a.tgz", tar},
        {"https://e/a.tar.bz2", tar},
        {"https://e/a.tar.xz", tar},
        {"https://e/a.tar", tar},
        {"https://e/App%2Ezip", zip},
        {"https://e/App.pkg", std::nullopt},
        {"https://e/zip", std::nullopt},
        {"https://e/dir.zip/", zip},
        {"1http://x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(UpdateRoute::archive(address), expected) << address;
}

TEST(UpdateRoute, OpensTheAppWhenItCannotInstallTheItemItself)
{
    AppIdentity app;
    app.path = ItemPath("/Applications/Editor.app");
    app.version = "1.0";
    app.build = "120";
    app.signature.state = SignatureFacts::State::signed_;
    app.signature.teamID = "TEAM123456";
    AppcastItem offered = item("130", "1.1");
    offered.url = "https://example.com/Editor-1.1.zip";
    // This app and item can be installed as they stand. The ASSERT matters: if the starting pair
    // already led to OpenApp, the cases below would pass without showing anything.
    ASSERT_EQ(UpdateRoute::forFeed(app, offered), UpdateRoute::Route(UpdateRoute::Install{offered}));

    // Copies both values for each call, so one change at a time is tested and none carries over to
    // the next case.
    const auto opens = [&](auto change) {
        AppIdentity changedApp = app;
        AppcastItem changedItem = offered;
        change(changedApp, changedItem);
        return UpdateRoute::forFeed(changedApp, changedItem) == UpdateRoute::Route(UpdateRoute::OpenApp{});
    };
    EXPECT_TRUE(opens([](auto& a, auto&) { a.signature.state = SignatureFacts::State::adHoc; }));
    EXPECT_TRUE(opens([](auto& a, auto&) { a.signature.teamID.reset(); }));
    EXPECT_TRUE(opens([](auto& a, auto&) { a.ownedByRoot = true; }));
    // macOS runs some quarantined apps from a temporary AppTranslocation path, which is not where
    // the user keeps the app.
    EXPECT_TRUE(
        opens([](auto& a, auto&) { a.path = ItemPath("/private/var/folders/x/AppTranslocation/1/d/Editor.app"); }));
    EXPECT_TRUE(opens([](auto&, auto& i) { i.url = "https://example.com/Editor.pkg"; }));
    // The archive type is still zip here; the plain http scheme alone rules out installing.
    EXPECT_TRUE(opens([](auto&, auto& i) { i.url = "http://example.com/Editor.zip"; }));
    EXPECT_TRUE(opens([](auto&, auto& i) { i.url.reset(); }));
    // The installed build 100 is below the minimum of 120.
    EXPECT_TRUE(opens([](auto& a, auto& i) {
        a.build = "100";
        i.minimumAutoupdate = "120";
    }));
    // The limit is inclusive: build 120 meets a minimum of 120.
    EXPECT_FALSE(opens([](auto&, auto& i) { i.minimumAutoupdate = "120"; }));
    // With no build number, the app's version 1.0 is compared instead and meets the minimum.
    EXPECT_FALSE(opens([](auto& a, auto& i) {
        a.build.reset();
        i.minimumAutoupdate = "1.0";
    }));
}
