/*
 * Checks which launch jobs LaunchStop finds in an app bundle and which calls it makes to stop them
 * and enable them again. A LaunchStop is built from three functions, for stopping, disabling and
 * enabling a label; Recorder supplies versions that only write the call down, so the tests can
 * compare choice and order. Whole apps go through stopAll and forApp, single found items through
 * stopMatches, which answers with a Skip on failure. The last test covers how a Skip is coded as
 * JSON.
 */
#include "UninstallCore/finder/LaunchStop.h"
#include "platform/json/JSON.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <map>

using namespace uninstall;
using testsupport::FixtureMac;
using Result = LaunchStop::Result;

namespace {

/// A launch stop that writes down every call, as "disable x", "stop x" or "enable x", and answers
/// each stop with the result set for its label (not loaded otherwise).
struct Recorder {
    // One log for all three functions, so that the order between stopping, disabling and enabling
    // shows as well.
    std::vector<std::string> calls;
    std::map<std::string, Result> results;

    // The returned functions hold a pointer to this recorder, so it has to outlive the launch stop
    // and stay where it is.
    LaunchStop launchStop()
    {
        return {
            [this](const std::string& label) {
                calls.push_back("stop " + label);
                const auto found = results.find(label);
                return found == results.end() ? Result::notLoaded() : found->second;
            },
            [this](const std::string& label) { calls.push_back("disable " + label); },
            [this](const std::string& label) { calls.push_back("enable " + label); },
        };
    }
};

// The defaults describe an item that does get stopped once it has a label. A test can then change
// one argument and see that this alone prevents the stop.
Match agent(std::optional<std::string> label, bool needsRoot = false, Kind kind = Kind::launchAgent)
{
    Match match;
    match.path = ItemPath("/Library/LaunchAgents/job.plist");
    match.kind = kind;
    match.needsRoot = needsRoot;
    match.label = std::move(label);
    return match;
}

} // namespace

TEST(LaunchStop, TakesTheJobsTheBundleDeclares)
{
    FixtureMac mac;
    auto bundle = mac.app("Tool", "com.example.tool");
    bundle.loginItem("Helper", "com.example.tool.LoginHelper");
    // The first label matches an entry in nestedIDs apart from letter case; the second has no
    // entry there and so is no job, although its file lies in the bundle.
    bundle.launchAgent("COM.EXAMPLE.TOOL.AGENT").launchAgent("com.example.undeclared");
    // Nested as a bundle under a name that ends in .plist. Its identifier is declared below, so it
    // is left out for being no plain file.
    bundle.nested("Contents/Library/LaunchAgents", "Bundle.plist", "com.example.tool.folder");
    const ItemPath agents = bundle.path().appending("Contents/Library/LaunchAgents");
    // The login item's label again, which must appear only once in the result.
    mac.plist(agents.appending("duplicate.plist"), {{"Label", "com.example.tool.LoginHelper"}});
    mac.plist(agents.appending("number.plist"), {{"Label", 7}});
    // Declared below too, but the extension is matched in lower case only, so this file is not
    // read.
    mac.plist(agents.appending("upper.PLIST"), {{"Label", "com.example.tool.loud"}});
    const ItemPath loginItems = bundle.path().appending("Contents/Library/LoginItems");
    // Neither this login item without an Info.plist nor the next one, whose identifier is a
    // number, yields a job or disturbs the others.
    mac.folder(loginItems.appending("Empty.app"));
    mac.plist(loginItems.appending("Numbered.app/Contents/Info.plist"), {{"CFBundleIdentifier", 5}});

    auto app = mac.identity(bundle);
    app.nestedIDs = {"com.example.tool.agent", "com.example.tool.folder", "com.example.tool.loginhelper",
                     "com.example.tool.loud"};
    // Labels come back as their files spell them, not in the lower case of nestedIDs. The order is
    // by bytes, which puts capitals first.
    EXPECT_EQ(LaunchStop::jobs(app, *mac.fs()),
              (std::vector<std::string>{"COM.EXAMPLE.TOOL.AGENT", "com.example.tool.LoginHelper"}));

    app.nestedIDs.clear();
    EXPECT_TRUE(LaunchStop::jobs(app, *mac.fs()).empty()) << "an app that declares nothing has no jobs";
}

TEST(LaunchStop, DisablesThenStopsEachJobAndEnablesThemAgain)
{
    FixtureMac mac;
    auto bundle = mac.app("Tool", "com.example.tool");
    // Added as b and then a, while the calls below run from a to b: the order does not follow the
    // order of adding.
    bundle.launchAgent("b").launchAgent("a");
    auto app = mac.identity(bundle);
    app.nestedIDs = {"a", "b"};

    Recorder recorder;
    // The failed stop of a must not keep b from its turn.
    recorder.results["a"] = Result::failed("refused");
    const auto launchStop = recorder.launchStop();
    launchStop.stopAll(app, *mac.fs());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"disable a", "stop a", "disable b", "stop b"}));

    recorder.calls.clear();
    // Enabling covers every job of the app, the one that could not be stopped included.
    launchStop.forApp(app, *mac.fs());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"enable a", "enable b"}));
}

TEST(LaunchStop, StopsOnlyTheUsersLabelledLaunchAgents)
{
    Recorder recorder;
    recorder.results["x"] = Result::failed("x");
    recorder.results["gone"] = Result::stopped();
    const auto launchStop = recorder.launchStop();

    // Only a failure becomes a Skip, made of the match's path and the failure's text. The two
    // calls below get stopped and, since no result is set for "idle", not loaded; both count as
    // done.
    EXPECT_EQ(launchStop.stopMatches(agent("x")),
              (Skip{ItemPath("/Library/LaunchAgents/job.plist"), Skip::Why::couldNotStop, "x"}));
    EXPECT_FALSE(launchStop.stopMatches(agent("gone")));
    EXPECT_FALSE(launchStop.stopMatches(agent("idle")));
    // Unlike stopAll, this path stops a job without disabling it first.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"stop x", "stop gone", "stop idle"}));

    recorder.calls.clear();
    // Label x is still set to fail, so an item that got through would show up both as a Skip and
    // as a call. Each line breaks one condition: no root needed, a label present, the kind a
    // launch agent.
    EXPECT_FALSE(launchStop.stopMatches(agent("x", true)));
    EXPECT_FALSE(launchStop.stopMatches(agent(std::nullopt)));
    EXPECT_FALSE(launchStop.stopMatches(agent("x", false, Kind::launchDaemon)));
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(LaunchStop, ComparesResultsByCaseAndText)
{
    EXPECT_EQ(Result::failed("a"), Result::failed("a"));
    EXPECT_NE(Result::failed("a"), Result::failed("b"));
    EXPECT_NE(Result::stopped(), Result::notLoaded());
}

TEST(Skip, CodesTheDetailOnlyWhenPresent)
{
    const Skip failed{ItemPath("/a/b"), Skip::Why::couldNotStop, "launchd said no"};
    const Skip refused{ItemPath("/a/c"), Skip::Why::refused, std::nullopt};
    // An absent detail leaves its key out altogether; it is not written as null. The keys come out
    // in alphabetical order.
    EXPECT_EQ(platform::json::dump(platform::JSON(failed)),
              R"({"detail":"launchd said no","path":"/a/b","why":"couldNotStop"})");
    EXPECT_EQ(platform::json::dump(platform::JSON(refused)), R"({"path":"/a/c","why":"refused"})");
    for (const Skip& skip : {failed, refused})
        EXPECT_EQ(platform::JSON(skip).get<Skip>(), skip);

    // An unknown reason and, below, a missing path both throw, so no Skip is made up from
    // defaults.
    EXPECT_THROW(platform::JSON::parse(R"({"path":"/a","why":"lost"})").get<Skip>(), platform::DecodingError);
    EXPECT_THROW(platform::JSON::parse(R"({"why":"failed"})").get<Skip>(), platform::DecodingError);
}
