// The update check against real answers: update feeds and the App Store's lookup from a local https
// server, Homebrew's answers from the fake brew run through the live door, and the apps and the
// Software Update preferences read from a fixture Mac.

#include "UninstallCore/updates/AppStoreLookup.h"
#include "UninstallCore/updates/Homebrew.h"
#include "UninstallCore/updates/SystemUpdate.h"
#include "UninstallCore/updates/UpdateCheck.h"
#include "bindings/network/TestNetwork.h"
#include "bindings/network/UpdateFetch.h"
#include "bindings/update/LiveUpdateDoor.h"
#include "testsupport/FakeTools.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace uninstall;
using testsupport::LocalServer;

namespace {

// Wraps the items in a complete feed that declares the sparkle namespace, without which the
// `sparkle:` names inside them would not be valid XML.
std::string feed(std::string_view items)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><title>Editor</title>)" +
           std::string(items) + "</channel></rss>";
}

// The live fetch, with the App Store's lookup host sent to the test server under a name it is
// certified for.
UpdateCheck::Fetch fetchThroughTestHosts()
{
    return [](const platform::URL& url, std::stop_token stop) {
        // Only the App Store's host is exchanged; every other address goes to the live fetch as it
        // is.
        if (url.host() == AppStoreLookup::host) {
            const std::string prefix = "https://" + std::string(AppStoreLookup::host);
            // The path and the query are kept: what follows the scheme and the host, such as
            // "/lookup?bundleId=x", is put behind the test host's name.
            return UpdateFetch{}.fetch(
                *platform::URL::parse("https://store.example.test" + url.string().substr(prefix.size())),
                std::move(stop));
        }
        return UpdateFetch{}.fetch(url, std::move(stop));
    };
}

std::vector<std::string> feedTargets(const LocalServer& server)
{
    std::vector<std::string> seen;
    // The host may come with a port, which differs from run to run: "example.test:8443" becomes
    // "example.test". Without a colon the whole host is kept.
    for (const auto& request : server.requests())
        seen.push_back(request.host.substr(0, request.host.find(':')) + request.target);
    return seen;
}

// Gives each test a fixture Mac and a folder of fake tools of its own, so that no app, answer or
// logged call carries over from one test to the next.
class CheckOnDisk : public testing::Test {
protected:
    testsupport::FixtureMac mac{"/mac"};
    testsupport::TempFolder tools;

    // Installs an app of version 1.0, build 100, and gives its identity as read from the fixture.
    // Without a feed address the key is left out of the Info.plist, and an empty team gives a
    // signature that names none.
    AppIdentity app(std::string_view name, std::optional<std::string> feedURL, std::string_view team = "TEAM123456")
    {
        // An app of the user's, not of root (whom these tests may run as), so it may be updated in place.
        mac.folder(mac.roots().appFolders().front().appending(std::string(name) + ".app"), 501);
        auto bundle = mac.app(name, "com.example." + std::string(name));
        bundle.info("CFBundleShortVersionString", "1.0").info("CFBundleVersion", "100");
        if (feedURL)
            bundle.info("SUFeedURL", *feedURL);
        bundle.signature(team.empty() ? R"({})" : R"({"team":")" + std::string(team) + R"("})");
        return mac.identity(bundle);
    }

    // Installs the fake brew into `tools`, so `tools` has to be declared before this member.
    std::shared_ptr<LiveUpdateDoor> door =
        LiveUpdateDoor::make({.brewPath = testsupport::installFakeTool("brew", tools.path())});

    // Writes the text the fake brew answers with for each of its two questions, then asks through
    // the live door. The streams are temporaries, so both files are complete before brew runs.
    std::optional<BrewAnswers> brew(std::string_view info, std::string_view outdated)
    {
        std::ofstream(tools / "info") << info;
        std::ofstream(tools / "outdated") << outdated;
        return Homebrew::ask(*door);
    }
};

} // namespace

TEST_F(CheckOnDisk, AsksEachSourceOnceAndOnlyWhatItMay)
{
    LocalServer server;
    // While this lives, the two host names lead to the local server's port, and its test authority
    // is accepted for https.
    network::TestNetwork::Scope routes{{.authorityPEM = LocalServer::authorityPEM(),
                                        .hosts = {"example.test", "store.example.test"},
                                        .port = server.port()}};
    // The installed app has build 100, so the first item is no update and only the second, build
    // 200, may be offered.
    server.answer("/editor.xml", LocalServer::Answer::ok(feed(R"(
        <item><title>1.0</title><enclosure url="https://example.test/Editor-1.0.zip" sparkle:version="100" sparkle:shortVersionString="1.0" length="10"/></item>
        <item><title>2.0</title><pubDate>Tue, 05 Mar 2024 10:00:00 +0000</pubDate>
          <sparkle:releaseNotesLink>https://example.test/notes</sparkle:releaseNotesLink>
          <enclosure url="https://example.test/Editor-2.0.zip" sparkle:version="200" sparkle:shortVersionString="2.0" length="52428800"/></item>)")));
    // An answer that is not a feed. It must neither give an update nor count as a missing answer.
    server.answer("/html.xml", LocalServer::Answer::ok("<!DOCTYPE html><html><body><p>Moved<br></p></body></html>"));
    // Each of these would offer version 999 if it were asked, so a request that should not happen
    // would also show among the updates found.
    for (const char* path : {"/plain.xml", "/upper.xml", "/other.xml", "/apple.xml", "/brewed.xml"})
        server.answer(path, LocalServer::Answer::ok(feed("<item><sparkle:version>999</sparkle:version></item>")));
    // StoreA is newer than the installed 1.0, StoreB is the same, and StoreC is absent from the
    // answer. Only StoreA may be offered.
    server.answer("/lookup", LocalServer::Answer::ok(R"({"resultCount":2,"results":[
        {"bundleId":"com.example.StoreA","version":"1.5","trackId":42,"fileSizeBytes":"1000"},
        {"bundleId":"com.example.StoreB","version":"1.0"}]})"));

    const auto editor = app("Editor", "https://example.test/editor.xml");
    const auto plain = app("Plain", "http://example.test/plain.xml");
    // A scheme written in capitals is not asked either, as the list of requests below shows.
    const auto upper = app("Upper", "HTTPS://example.test/upper.xml");
    auto other = app("Other", "https://example.test/other.xml");
    // The feed address alone would allow a question; the source set here is what rules it out.
    other.source = AppSource::otherStore;
    auto appleBundle = mac.app("Keynote", "com.apple.Keynote");
    // Signed as Apple's own, so its feed must stay unasked although the address is a plain https
    // one.
    appleBundle.info("SUFeedURL", "https://example.test/apple.xml").signature(R"({"apple":true})");
    const auto apple = mac.identity(appleBundle);
    // Has both a feed and a cask. Homebrew's answer is used, and the feed is not asked.
    const auto brewed = app("Brewed", "https://example.test/brewed.xml");
    const auto html = app("Html", "https://example.test/html.xml");
    std::vector<AppIdentity> store;
    for (const char* name : {"StoreA", "StoreB", "StoreC"}) {
        // An app of the user's, not of root (whom these tests may run as), so it may be updated in place.
        mac.folder(mac.roots().appFolders().front().appending(std::string(name) + ".app"), 501);
        auto bundle = mac.app(name, "com.example." + std::string(name));
        bundle.info("CFBundleShortVersionString", "1.0").appStoreReceipt().signature(R"({"team":"STORE12345"})");
        store.push_back(mac.identity(bundle));
        // The receipt is what makes the app count as one from the App Store. The checks below rest
        // on this, so the test stops here if it fails.
        ASSERT_EQ(store.back().source, AppSource::appStore);
    }
    mac.plist(SystemUpdate::plistPath(mac.roots()),
              {{"RecommendedUpdates", platform::PlistArray{platform::PlistDictionary{{"Identifier", "macOS 26.1"}}}}});
    // The cask's target is the app's own path, which ties "brewed" to this very bundle.
    const auto answers = brew(R"({"casks":[{"token":"brewed","artifacts":[{"app":["Brewed.app"],"target":")" +
                                  brewed.path.string() + R"("}]}]})",
                              R"({"casks":[{"name":"brewed","installed_versions":["1.0"],"current_version":"1.1"}]})");
    ASSERT_TRUE(answers);

    const auto report =
        UpdateCheck::run({editor, plain, upper, other, apple, brewed, store[0], store[1], store[2], html},
                         mac.fs()->plist(SystemUpdate::plistPath(mac.roots())), SystemFacts{"26.0.0", true}, answers,
                         fetchThroughTestHosts());

    auto seen = feedTargets(server);
    // The order in which the requests arrive is not part of what is checked.
    std::ranges::sort(seen);
    // Two feeds and a single lookup for all three App Store apps; none of the other addresses was
    // asked.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"example.test/editor.xml", "example.test/html.xml",
                                        "store.example.test/lookup?bundleId=com.example.StoreA,com.example.StoreB,"
                                        "com.example.StoreC&entity=desktopSoftware"}));
    ASSERT_EQ(report.found.size(), 4u);
    const auto& update = report.found[0];
    EXPECT_EQ(update.app, editor);
    EXPECT_EQ(update.version, "2.0");
    EXPECT_EQ(update.from, "1.0");
    // Taken from the length of the enclosure: 50 times 1024 times 1024 bytes.
    EXPECT_EQ(update.size, 52'428'800);
    EXPECT_EQ(update.notes, "https://example.test/notes");
    // 5 March 2024, 10:00 UTC, in seconds since 1970, as the item's pubDate says.
    EXPECT_EQ(update.date, platform::Date{1'709'632'800});
    ASSERT_TRUE(std::holds_alternative<UpdateRoute::Install>(update.route));
    EXPECT_EQ(std::get<UpdateRoute::Install>(update.route).item.url, "https://example.test/Editor-2.0.zip");
    EXPECT_EQ(report.found[1].app, brewed);
    // The update goes through Homebrew by the cask's token rather than by the name of the app.
    EXPECT_EQ(report.found[1].route, UpdateRoute::Route(UpdateRoute::Brew{"brewed"}));
    EXPECT_EQ(report.found[2].app, store[0]);
    EXPECT_EQ(report.found[2].route, UpdateRoute::Route(UpdateRoute::AppStore{42}));
    // Comes from the recommended update in the preferences, macOS 26.1, which is newer than the
    // 26.0.0 given as the running system.
    EXPECT_EQ(report.found[3].app, SystemUpdate::macOSApp());
    EXPECT_EQ(report.unlisted, 3);
    // Counts requests, not apps: two feeds and one lookup.
    EXPECT_EQ(report.asked, 3);
    EXPECT_EQ(report.noAnswer, 0);
    // The fake brew logs its calls: one for each question, in this order, and none made by the
    // check itself.
    EXPECT_EQ(testsupport::fakeToolCalls(tools.path()),
              (std::vector<std::string>{"brew info --cask --json=v2 --installed",
                                        "brew outdated --cask --greedy --json=v2"}));
}

TEST_F(CheckOnDisk, AServerThatIsDownLeavesEveryQuestionUnanswered)
{
    // The server ends with the inner block, which leaves a port number that nothing should answer
    // on any more.
    int port = 0;
    {
        LocalServer gone;
        port = gone.port();
    }
    network::TestNetwork::Scope routes{
        {.authorityPEM = LocalServer::authorityPEM(), .hosts = {"example.test", "store.example.test"}, .port = port}};
    // Has neither feed nor receipt, so the source is set by hand to bring in the App Store's
    // lookup.
    auto storeApp = app("Store", std::nullopt);
    storeApp.source = AppSource::appStore;
    const auto report =
        UpdateCheck::run({app("A", "https://example.test/a.xml"), app("B", "https://example.test/b.xml"), storeApp},
                         std::nullopt, SystemFacts::current(), std::nullopt, fetchThroughTestHosts());
    // Two feeds and one lookup make three questions, and all three stay without an answer.
    EXPECT_EQ(report, (UpdateReport{{}, 0, 3, 3}));
    EXPECT_TRUE(report.offline());
}

TEST_F(CheckOnDisk, HomebrewThatFailsGivesNoAnswers)
{
    // The fake brew ends with the status written here, whatever text it has to give.
    std::ofstream(tools / "info.status") << "1";
    EXPECT_EQ(brew("{}", "{}"), std::nullopt);
    // The first question failed, so the second is not asked at all.
    EXPECT_EQ(testsupport::fakeToolCalls(tools.path()),
              std::vector<std::string>{"brew info --cask --json=v2 --installed"});
    std::ofstream(tools / "info.status") << "0";
    // Now the first question succeeds and the second fails; half an answer counts as none.
    std::ofstream(tools / "outdated.status") << "2";
    EXPECT_EQ(brew("{}", "{}"), std::nullopt);
    std::ofstream(tools / "outdated.status") << "0";
    const auto answers = brew("{\"casks\":[]}", "{}");
    ASSERT_TRUE(answers);
    // The text brew printed is kept byte for byte.
    EXPECT_EQ(platform::textOf(answers->info), "{\"casks\":[]}");
    // The questions never wait for Homebrew to refresh its index.
    std::ifstream environment(tools / "environment");
    for (std::string line; std::getline(environment, line);)
        EXPECT_EQ(line, "1");
}
