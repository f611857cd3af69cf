/*
 * Checks how updates are gathered from app feeds, the App Store, Homebrew and macOS, and how a
 * finished report is filtered again later. A check gets its answers through a fetch function, so
 * the tests serve fixed bodies by address and can compare exactly what was asked. Each report
 * carries its findings with counts of apps no source covers, of questions asked and of questions
 * left unanswered. The remaining tests cover which findings can be ticked and the stored setting
 * that allows checks.
 */
#include "UninstallCore/updates/AppStoreLookup.h"
#include "UninstallCore/updates/SystemUpdate.h"
#include "UninstallCore/updates/UpdateCheck.h"
#include "UninstallCore/updates/UpdateRecheck.h"
#include "UninstallCore/updates/UpdateSettings.h"
#include "UninstallCore/updates/UpdateTicks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace uninstall;

namespace {

// By default an app signed by a team that is not Apple, at version 1.0 and without a feed. Tests
// change the one fact they are about, such as the source, the owner or the signature.
AppIdentity checkedApp(std::string name, std::optional<std::string> feed = std::nullopt, std::string version = "1.0")
{
    AppIdentity made;
    made.path = ItemPath("/Applications/" + name + ".app");
    made.bundleID = "com.example." + name;
    made.name = name;
    made.version = std::move(version);
    made.feedURL = std::move(feed);
    made.signature.state = SignatureFacts::State::signed_;
    made.signature.teamID = "TEAM123456";
    return made;
}

// A feed with a single item whose enclosure gives a length of 1000 and a version but no separate
// display version, so the same text is both compared and shown. The extra text goes inside the
// item, after the enclosure.
std::string versionFeed(std::string_view version, std::string_view extra = "")
{
    return R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><item>)"
           R"(<enclosure url="https://example.com/A.zip" length="1000" sparkle:version=")" +
           std::string(version) + "\"/>" + std::string(extra) + "</item></channel></rss>";
}

// Answers by address from a table, recording each address asked, from any thread.
struct Answers {
    std::map<std::string, std::string> bodies;
    // Guards asked, since fetches may run on several threads at once. The bodies are read without
    // it, so a test must fill them before the check starts.
    mutable std::mutex lock;
    mutable std::vector<std::string> asked;

    UpdateCheck::Fetch fetch() const
    {
        // Captures this, so the Answers object has to outlive each check that uses its fetch
        // function.
        return [this](const platform::URL& url, std::stop_token) -> std::optional<platform::Bytes> {
            {
                const std::lock_guard guard(lock);
                asked.push_back(url.string());
            }
            const auto found = bodies.find(url.string());
            if (found == bodies.end())
                return std::nullopt;
            return platform::bytesOf(found->second);
        };
    }
};

// The system that offers are judged against: one that needs 27.0 is too new for it.
const SystemFacts mac{"26.1.0", true};

} // namespace

TEST(UpdateCheck, NoAppsGiveAnEmptyReport)
{
    Answers answers;
    EXPECT_TRUE(UpdateCheck::run({}, std::nullopt, mac, std::nullopt, answers.fetch()).empty());
    EXPECT_TRUE(answers.asked.empty());
}

// Eight apps go in and one address is asked. Of the seven others five are counted as unlisted, so
// not being asked and being unlisted are not the same thing.
TEST(UpdateCheck, AsksEachSourceOnlyAboutItsApps)
{
    auto secure = checkedApp("Secure", "https://example.com/secure.xml");
    auto plain = checkedApp("Plain", "http://example.com/plain.xml");
    // An upper-case scheme is not asked either; the address has to begin with https in lower case.
    auto upper = checkedApp("Upper", "HTTPS://example.com/upper.xml");
    // A single slash after the scheme leaves the address without a host, so there is nobody to
    // ask.
    auto hostless = checkedApp("Hostless", "https:/feed.xml");
    auto noFeed = checkedApp("NoFeed");
    auto other = checkedApp("Other", "https://example.com/other.xml");
    other.source = AppSource::otherStore;
    auto appleSigned = checkedApp("Pages", "https://example.com/pages.xml");
    appleSigned.signature.isApple = true;
    auto apple = checkedApp("Safari");
    apple.source = AppSource::apple;

    Answers answers;
    answers.bodies["https://example.com/secure.xml"] = versionFeed("2.0");
    const auto report = UpdateCheck::run({secure, plain, upper, hostless, noFeed, other, appleSigned, apple},
                                         std::nullopt, mac, std::nullopt, answers.fetch());
    EXPECT_EQ(answers.asked, std::vector<std::string>{"https://example.com/secure.xml"});
    ASSERT_EQ(report.found.size(), 1u);
    EXPECT_EQ(report.found[0].app, secure);
    EXPECT_EQ(report.found[0].source, UpdateFinding::Source::feed);
    EXPECT_EQ(report.found[0].version, "2.0");
    EXPECT_EQ(report.found[0].from, "1.0");
    // Taken from the enclosure's length in the feed.
    EXPECT_EQ(report.found[0].size, 1000);
    EXPECT_TRUE(std::holds_alternative<UpdateRoute::Install>(report.found[0].route));
    EXPECT_EQ(report.unlisted, 5);
    EXPECT_EQ(report.asked, 1);
    EXPECT_EQ(report.noAnswer, 0);

    // The choice of sources can be examined without a fetch: one feed remains out of these four
    // apps.
    const auto sources = Updates::sources({secure, plain, other, apple});
    ASSERT_EQ(sources.feeds.size(), 1u);
    EXPECT_EQ(sources.feeds[0].second.string(), "https://example.com/secure.xml");
}

// Four feeds are asked. A gives no answer, B and C answer with something that is not a feed, and
// Same is already at the offered version. Just A counts as unanswered, since an unreadable body is
// still an answer.
TEST(UpdateCheck, CountsWhatDidNotAnswerAndWhatDidNotRead)
{
    const auto a = checkedApp("A", "https://example.com/a.xml");
    const auto b = checkedApp("B", "https://example.com/b.xml");
    const auto c = checkedApp("C", "https://example.com/c.xml");
    const auto same = checkedApp("Same", "https://example.com/same.xml", "2.0");
    Answers answers;
    answers.bodies["https://example.com/b.xml"] = "<html><body>Moved</body></html>";
    answers.bodies["https://example.com/c.xml"] = "{\"not\": \"a feed\"}";
    answers.bodies["https://example.com/same.xml"] = versionFeed("2.0");
    const auto report = UpdateCheck::run({a, b, c, same}, std::nullopt, mac, std::nullopt, answers.fetch());
    // The numbers after the findings are unlisted, asked and unanswered, in that order.
    EXPECT_EQ(report, (UpdateReport{{}, 0, 4, 1}));
    EXPECT_FALSE(report.offline());

    Answers none;
    const auto offline = UpdateCheck::run({a, b, c}, std::nullopt, mac, std::nullopt, none.fetch());
    EXPECT_EQ(offline, (UpdateReport{{}, 0, 3, 3}));
    // Offline means that none of the questions was answered; one silent feed out of four above is
    // not enough.
    EXPECT_TRUE(offline.offline());

    // An exception from a fetch must not escape the check. It counts as one question without an
    // answer.
    const UpdateCheck::Fetch throwing = [](const platform::URL&, std::stop_token) -> std::optional<platform::Bytes> {
        throw std::runtime_error("boom");
    };
    EXPECT_EQ(UpdateCheck::run({a}, std::nullopt, mac, std::nullopt, throwing), (UpdateReport{{}, 0, 1, 1}));
}

TEST(UpdateCheck, AsksTheAppStoreOnceForAllItsApps)
{
    auto store = [](std::string name, std::string version) {
        // The feed is there to show that an App Store app's feed is left alone: the lookup is the
        // one address asked.
        auto made = checkedApp(std::move(name), "https://example.com/never.xml", std::move(version));
        made.source = AppSource::appStore;
        return made;
    };
    const auto a = store("A", "2.1");
    const auto b = store("B", "2.1");
    const auto c = store("C", "1.0");
    const auto d = store("D", "1.0");
    // Built by the same function and with the identifiers in the order the apps are passed below,
    // so the address matches the table's key.
    const auto lookup = AppStoreLookup::url({a.bundleID, b.bundleID, c.bundleID, d.bundleID}).string();
    Answers answers;
    // One case per app. A has 2.1 and is offered 2.1.0, which is equal. B goes from 2.1 to 2.10,
    // which is newer because parts compare as numbers. C's offer needs system 27.0. D's entry
    // differs from its identifier in case and so does not match.
    answers.bodies[lookup] = R"({"results":[
        {"bundleId":"com.example.A","version":"2.1.0"},
        {"bundleId":"com.example.B","version":"2.10","fileSizeBytes":"52428800","releaseNotes":"New."},
        {"bundleId":"com.example.C","version":"5.0","minimumOsVersion":"27.0","trackId":5},
        {"bundleId":"com.example.d","version":"5.0"}]})";
    const auto report = UpdateCheck::run({a, b, c, d}, std::nullopt, mac, std::nullopt, answers.fetch());
    EXPECT_EQ(answers.asked, std::vector<std::string>{lookup});
    ASSERT_EQ(report.found.size(), 1u);
    // The size arrives as text in the answer and must come out as a number.
    EXPECT_EQ(report.found[0],
              UpdateFinding::make(b, UpdateFinding::Source::appStore, "2.10",
                                  {.size = 52'428'800, .notes = "New.", .route = UpdateRoute::AppStore{}}));
    EXPECT_EQ(report.found[0].note(), UpdateFinding::Note::appStore);
    EXPECT_EQ(report.unlisted, 0);
    // Four apps share one lookup, so the count is of questions, not of apps.
    EXPECT_EQ(report.asked, 1);
    EXPECT_EQ(report.noAnswer, 0);

    Answers none;
    EXPECT_EQ(UpdateCheck::run({a, b}, std::nullopt, mac, std::nullopt, none.fetch()), (UpdateReport{{}, 0, 1, 1}));
    Answers garbage;
    garbage.bodies[AppStoreLookup::url({a.bundleID}).string()] = "garbage";
    // Garbage is an answer that cannot be read: one question asked, none unanswered.
    EXPECT_EQ(UpdateCheck::run({a}, std::nullopt, mac, std::nullopt, garbage.fetch()), (UpdateReport{{}, 0, 1, 0}));
}

// The first Homebrew document ties a cask to an app through the target path, the second lists
// available upgrades, and the cask's token joins the two. An app with an upgrade listed there is
// not looked up in its feed, even if it has one.
TEST(UpdateCheck, HomebrewsUpgradeWinsOverTheFeed)
{
    auto editor = checkedApp("Editor", "https://example.com/editor.xml");
    auto driver = checkedApp("Driver", "https://example.com/driver.xml");
    auto rooted = checkedApp("Rooted");
    // Together with its cask this sends the upgrade to Terminal, although the cask has no pkg.
    rooted.ownedByRoot = true;
    auto current = checkedApp("Current", "https://example.com/current.xml");
    auto currentNoFeed = checkedApp("CurrentNoFeed");
    const BrewAnswers brew{platform::bytesOf(R"({"casks":[
        {"token":"editor","artifacts":[{"app":["Editor.app"],"target":"/Applications/Editor.app"}]},
        {"token":"driver","artifacts":[{"pkg":["D.pkg"]},{"app":["Driver.app"],"target":"/Applications/Driver.app"}]},
        {"token":"rooted","artifacts":[{"app":["Rooted.app"],"target":"/Applications/Rooted.app"}]},
        {"token":"current","artifacts":[{"app":["Current.app"],"target":"/Applications/Current.app"}]},
        {"token":"current-no-feed","artifacts":[{"app":["C.app"],"target":"/Applications/CurrentNoFeed.app"}]}]})"),
                           platform::bytesOf(R"({"casks":[
        {"name":"editor","installed_versions":["1.0","1.1"],"current_version":"1.2"},
        {"name":"driver","installed_versions":["3"],"current_version":"4"},
        {"name":"rooted","current_version":"9"}]})")};
    Answers answers;
    answers.bodies["https://example.com/current.xml"] = versionFeed("2.0");
    const auto report =
        UpdateCheck::run({editor, driver, rooted, current, currentNoFeed}, std::nullopt, mac, brew, answers.fetch());
    // Current has a cask but no upgrade listed, so its feed is asked after all. Editor and Driver
    // have feeds too, but their upgrades are already settled.
    EXPECT_EQ(answers.asked, std::vector<std::string>{"https://example.com/current.xml"});
    ASSERT_EQ(report.found.size(), 4u);
    // Two versions are installed and the last one listed, 1.1, is given as the starting point, not
    // the app's own 1.0.
    EXPECT_EQ(report.found[0], UpdateFinding::make(editor, UpdateFinding::Source::brew, "1.2",
                                                   {.route = UpdateRoute::Brew{"editor"}, .from = "1.1"}));
    // The cask holds a pkg beside the app, so the upgrade is left to Terminal.
    EXPECT_EQ(report.found[1].route, UpdateRoute::Route(UpdateRoute::BrewInTerminal{"driver"}));
    EXPECT_EQ(report.found[1].note(), UpdateFinding::Note::terminal);
    EXPECT_EQ(report.found[2].route, UpdateRoute::Route(UpdateRoute::BrewInTerminal{"rooted"}));
    // This cask lists no installed versions, so the starting version stays empty.
    EXPECT_EQ(report.found[2].from, "");
    EXPECT_EQ(report.found[3].app, current);
    // CurrentNoFeed: its cask has no upgrade and there is no feed to ask instead.
    EXPECT_EQ(report.unlisted, 1);
    // Homebrew's answers were passed in ready-made and do not count as questions.
    EXPECT_EQ(report.asked, 1);

    const auto ticked = UpdateTicks::tickable(report.found);
    // Upgrades that need Terminal cannot be ticked, which leaves Editor through Homebrew and
    // Current through its feed.
    EXPECT_EQ(ticked, (std::vector<ItemPath>{editor.path, current.path}));

    // Answers of the wrong shape: no Homebrew finding, the feeds are asked instead.
    Answers fallback;
    // One document is a list where an object belongs, the other has a number where the casks
    // should be. Neither may stop the check.
    const BrewAnswers broken{platform::bytesOf("[]"), platform::bytesOf("{\"casks\":7}")};
    const auto without = UpdateCheck::run({editor}, std::nullopt, mac, broken, fallback.fetch());
    EXPECT_EQ(fallback.asked, std::vector<std::string>{"https://example.com/editor.xml"});
    EXPECT_EQ(without, (UpdateReport{{}, 0, 1, 1}));
}

TEST(UpdateCheck, AddsTheWaitingMacOSUpdateLast)
{
    const auto a = checkedApp("A", "https://example.com/a.xml");
    Answers answers;
    answers.bodies["https://example.com/a.xml"] = versionFeed("3.0");
    // One entry is enough to report an update, even an empty one, as its details are not needed
    // for the finding.
    const platform::PlistDictionary waiting{{"RecommendedUpdates", platform::PlistArray{platform::PlistDictionary{}}}};
    const auto report = UpdateCheck::run({a}, waiting, mac, std::nullopt, answers.fetch());
    ASSERT_EQ(report.found.size(), 2u);
    // The finding names no version, neither the new one nor the present one.
    EXPECT_EQ(report.found[1], UpdateFinding::make(SystemUpdate::macOSApp(), UpdateFinding::Source::macOS, "",
                                                   {.route = UpdateRoute::SoftwareUpdate{}, .from = ""}));
    // The macOS update goes by way of Software Update and cannot be ticked with the apps.
    EXPECT_EQ(UpdateTicks::tickable(report.found), std::vector<ItemPath>{a.path});
    // A dictionary without recommended updates and no dictionary at all both give just the app's
    // finding.
    EXPECT_EQ(UpdateCheck::run({a}, platform::PlistDictionary{}, mac, std::nullopt, answers.fetch()).found.size(), 1u);
    EXPECT_EQ(UpdateCheck::run({a}, std::nullopt, mac, std::nullopt, answers.fetch()).found.size(), 1u);
}

TEST(UpdateCheck, AsksEveryFeedAtOnceAndStopsOnRequest)
{
    std::vector<AppIdentity> apps;
    for (int i = 0; i < 20; ++i)
        apps.push_back(checkedApp("App" + std::to_string(i), "https://example.com/" + std::to_string(i) + ".xml"));
    std::atomic<int> waiting{0};
    std::atomic<int> most{0};
    // Every fetch waits until all twenty are in flight, or until the check is stopped.
    const UpdateCheck::Fetch gathering = [&](const platform::URL&,
                                             std::stop_token stop) -> std::optional<platform::Bytes> {
        most = std::max(most.load(), ++waiting);
        // Holds each fetch until twenty have arrived, so a check that ran fewer at a time would
        // hang here instead of passing slowly.
        while (waiting < 20 && !stop.stop_requested())
            std::this_thread::yield();
        if (stop.stop_requested())
            return std::nullopt;
        // Reached when the fetches have gathered without a stop; each then finds 2.0 against the
        // installed 1.0.
        return platform::bytesOf(versionFeed("2.0"));
    };
    const auto report = UpdateCheck::run(apps, std::nullopt, mac, std::nullopt, gathering);
    EXPECT_EQ(most, 20);
    EXPECT_EQ(report.found.size(), 20u);
    // The findings keep the apps' order whatever order the answers came in.
    for (std::size_t i = 0; i < apps.size(); ++i)
        EXPECT_EQ(report.found[i].app.path, apps[i].path);

    std::stop_source stop;
    // Twenty fetches can raise this to -980 at most, so the count cannot reach 20 and the stop
    // request alone ends the wait.
    waiting = -1000;
    // Declared after stop, so it is joined before stop is destroyed and the reference it captures
    // stays valid.
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.request_stop();
    });
    const auto stopped = UpdateCheck::run(apps, std::nullopt, mac, std::nullopt, gathering, stop.get_token());
    // Twenty questions were under way when the stop came, and each one counts as unanswered.
    EXPECT_EQ(stopped, (UpdateReport{{}, 0, 20, 20}));
}

// Filters one finished report against the versions now on disk. The findings differ by source: a
// feed or App Store offer stays while the app is older than it, the Homebrew one goes when the app
// has changed, and the macOS one depends on two separate arguments.
TEST(UpdateRecheck, DropsWhatNoLongerApplies)
{
    auto feedApp = checkedApp("Feed");
    // Feed offers compare builds where both sides have one: 100 is installed and 110 offered,
    // whatever the shown versions say.
    feedApp.build = "100";
    AppcastItem offered;
    offered.version = "110";
    offered.shortVersion = "1.1";
    const auto feedFinding = UpdateFinding::make(feedApp, UpdateFinding::Source::feed, "1.1",
                                                 {.route = UpdateRoute::OpenApp{}, .offered = offered});
    const auto storeFinding = UpdateFinding::make(checkedApp("Store", {}, "2.2"), UpdateFinding::Source::appStore,
                                                  "2.3", {.route = UpdateRoute::AppStore{}});
    const auto brewFinding =
        UpdateFinding::make(checkedApp("Brew"), UpdateFinding::Source::brew, "2", {.route = UpdateRoute::Brew{"brew"}});
    const auto macOS = UpdateFinding::make(SystemUpdate::macOSApp(), UpdateFinding::Source::macOS, "",
                                           {.route = UpdateRoute::SoftwareUpdate{}, .from = ""});
    const UpdateReport report{{feedFinding, storeFinding, brewFinding, macOS}, 4, 5, 1};
    using Current = std::map<ItemPath, BundleVersion>;
    // Besides returning the names that remain, this checks on each call that the three counts pass
    // through unchanged, since a recheck asks nothing new.
    const auto kept = [&](const Current& current, std::int64_t pending = 0, bool unreadable = true) {
        const auto filtered = UpdateRecheck::filter(report, current, pending, unreadable);
        EXPECT_EQ(filtered.unlisted, 4);
        EXPECT_EQ(filtered.asked, 5);
        EXPECT_EQ(filtered.noAnswer, 1);
        std::vector<std::string> names;
        for (const auto& finding : filtered.found)
            names.push_back(finding.app.name);
        return names;
    };
    using Names = std::vector<std::string>;
    // Each value holds the shown version and then the build, which may be missing.
    const Current unchanged{{feedApp.path, {"1.0", "100"}},
                            {storeFinding.app.path, {"2.2", std::nullopt}},
                            {brewFinding.app.path, {"1.0", std::nullopt}}};
    EXPECT_EQ(kept(unchanged), (Names{"Feed", "Store", "Brew", "macOS"}));
    // An app missing from the map loses its finding. macOS has no entry there in any of these
    // cases and stays because of the defaults.
    EXPECT_EQ(kept({}), Names{"macOS"});
    // With nothing pending and a readable state the macOS finding goes. One pending update, as
    // below, is enough to keep it.
    EXPECT_EQ(kept({}, 0, false), Names{});
    EXPECT_EQ(kept({}, 1, false), Names{"macOS"});

    Current changed = unchanged;
    changed[feedApp.path] = {"1.0", "105"};
    changed[storeFinding.app.path] = {"2.2.5", std::nullopt};
    // The shown version is the same, but a build has appeared where there was none, and that
    // change alone drops the Homebrew finding.
    changed[brewFinding.app.path] = {"1.0", "1"};
    EXPECT_EQ(kept(changed), (Names{"Feed", "Store", "macOS"}));
    // Both apps have now reached what was offered, and a version equal to the offer drops the
    // finding just as a newer one would.
    changed[feedApp.path] = {"1.1", "110"};
    changed[storeFinding.app.path] = {"2.3", std::nullopt};
    EXPECT_EQ(kept(changed), Names{"macOS"});
    // Without a build the shown versions compare.
    changed[feedApp.path] = {"1.0.5", std::nullopt};
    // 1.0.5 is below the offered 1.1, so the feed finding is back. The App Store app stays at 2.3
    // from the step before and remains dropped.
    EXPECT_EQ(kept(changed), (Names{"Feed", "macOS"}));
}

TEST(UpdateSettings, ChecksStayOffUntilTheUserAllowsThem)
{
    tessary::MemoryDefaults defaults;
    // Nothing has been stored yet, and that must read as off.
    EXPECT_EQ(UpdateSettings::read(defaults), UpdateSettings{false});
    UpdateSettings{true}.write(defaults);
    // Pins the key's exact text: under a different key, a choice stored earlier would be missed
    // and read as off.
    EXPECT_EQ(defaults.flag("updates.enabled"), true);
    EXPECT_EQ(UpdateSettings::read(defaults), UpdateSettings{true});
    // Turning checks off again must replace the stored true, not just be skipped as the default.
    UpdateSettings{false}.write(defaults);
    EXPECT_EQ(UpdateSettings::read(defaults), UpdateSettings{false});
}
