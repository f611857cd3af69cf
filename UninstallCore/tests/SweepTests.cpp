/*
 * Exercises the search for Library items that carry an app's identifiers, the move of those items
 * to the Trash, and the merging of the result into an earlier removal's journal run. Files are
 * laid out in a fixture file system, a matcher searches it, and an in-memory Trash working on that
 * same file system receives what is moved, so results can be checked on either side. The last test
 * covers planning again from fresh findings, with an older plan supplying the purpose and the
 * ticks.
 */
#include "UninstallCore/removal/Sweep.h"
#include "UninstallCore/trash/MemoryTrash.h"

#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/MatchFacts.h"
#include "testsupport/mac/Removals.h"
#include "testsupport/mac/ToolSearchTest.h"

#include <gtest/gtest.h>

#include <map>

using namespace uninstall;
using testsupport::MatchFacts;

namespace {

// The base class supplies mac and tool, so both exist before trash and safety are initialised from
// mac. The constructor body runs after those initialisers and adds the Trash folder before a test
// body starts.
class SweepTest : public testsupport::ToolSearchTest {
protected:
    SweepTest() { mac.folder(mac.roots().trash()); }

    // Keyed by path text, so comparisons do not depend on the order in which the search reports
    // its matches. Two matches for one path would leave just the later one.
    std::map<std::string, std::string> found(const std::vector<Match>& matches) const
    {
        std::map<std::string, std::string> result;
        for (const Match& match : matches)
            result[match.path.string()] = MatchFacts::of(match).description();
        return result;
    }
    std::string user(std::string_view below) const { return mac.userLibrary(below).string(); }
    std::string local(std::string_view below) const { return mac.localLibrary(below).string(); }
    AppIdentity app() const { return mac.identity(tool); }

    // Works on the fixture's own file system, which is why a test can look through mac.fs() to see
    // what a sweep moved or left.
    std::shared_ptr<MemoryTrash> trash = std::make_shared<MemoryTrash>(mac.fs(), mac.roots().trash());
    Safety safety{mac.roots()};
};

// Fixes the tier at certain, so expectations differ only in kind, rule and reason.
std::string facts(Kind kind, Rule rule, Reason reason)
{
    return MatchFacts{kind, Tier::certain, rule, std::move(reason)}.description();
}

} // namespace

// Twelve files are laid out and six items are expected back; the rest show where the search stops.
// For a folder such as Caches/com.example.tool.cache the match is the folder itself, not the data
// file in it.
TEST_F(SweepTest, FindsOnlyWhatIsNamedByTheAppsIdentifiersOneLevelDeep)
{
    mac.file(mac.userLibrary("Preferences/com.example.tool.plist"));
    // ByHost is the one subfolder whose contents are expected. The extra part after the identifier
    // still counts as an exact match, not as a longer identifier.
    mac.file(mac.userLibrary("Preferences/ByHost/com.example.tool.0123456789ab.plist"));
    mac.file(mac.userLibrary("Caches/com.example.tool.cache/data"));
    // Does not start with the app's own identifier. It is matched through an identifier declared
    // inside the app, and the reason says so.
    mac.file(mac.userLibrary("Caches/com.example.LoginHelper/data"));
    // One folder too deep: the identifier sits below Maker, so this is not expected.
    mac.file(mac.userLibrary("Caches/Maker/com.example.tool/data"));
    // Carries the app's name but no identifier, so it is not expected either.
    mac.file(mac.userLibrary("Application Support/Tool/state"));
    mac.file(mac.userLibrary("Containers/com.example.tool/data"));
    mac.file(mac.userLibrary("Group Containers/TEAM.com.example.tool/data"));
    mac.file(mac.userLibrary("SyncedPreferences/com.example.tool"));
    mac.file(mac.localLibrary("Preferences/com.example.tool.plist"));
    // The same container path is found in the user's Library but not expected here in the local
    // one.
    mac.file(mac.localLibrary("Containers/com.example.tool/data"));
    mac.file(mac.localLibrary("LaunchAgents/com.example.tool.plist"));

    const auto matches = Sweep::search(app(), {}, mac.matcher());
    EXPECT_EQ(found(matches), (std::map<std::string, std::string>{
                                  {user("Caches/com.example.LoginHelper"),
                                   facts(Kind::caches, Rule::r2, Reason::declaredInside("com.example.LoginHelper"))},
                                  {user("Caches/com.example.tool.cache"),
                                   facts(Kind::caches, Rule::r2, Reason::longerID("com.example.tool.cache"))},
                                  {user("Containers/com.example.tool"),
                                   facts(Kind::container, Rule::r1, Reason::exactID("com.example.tool"))},
                                  {user("Preferences/ByHost/com.example.tool.0123456789ab.plist"),
                                   facts(Kind::preferences, Rule::r1, Reason::exactID("com.example.tool"))},
                                  {user("Preferences/com.example.tool.plist"),
                                   facts(Kind::preferences, Rule::r1, Reason::exactID("com.example.tool"))},
                                  {local("Preferences/com.example.tool.plist"),
                                   facts(Kind::preferences, Rule::r1, Reason::exactID("com.example.tool"))},
                              }));
    // Never the bundle, and nothing for an identifier that cannot be used.
    AppIdentity apple = app();
    // Everything else in the copied identity stays as it was, yet the result must be empty, so
    // even the LoginHelper cache matched above is no longer reported.
    apple.bundleID = "com.apple.tool";
    mac.file(mac.userLibrary("Preferences/com.apple.tool.plist"));
    EXPECT_TRUE(Sweep::search(apple, {}, mac.matcher()).empty());
}

TEST_F(SweepTest, MovesWhatReappearedButWhatTheUserLeftOrTheRemovalCouldNotMove)
{
    const auto reappeared = mac.file(mac.userLibrary("Preferences/com.example.tool.plist"));
    const auto unticked = mac.file(mac.userLibrary("Caches/com.example.tool"));
    const auto skipped = mac.file(mac.userLibrary("Logs/com.example.tool"));
    // Unlike the other three, this file is not passed to run as something to leave. It must still
    // stay where it is, and without a skip being recorded for it.
    const auto root = mac.file(mac.userLibrary("HTTPStorages/com.example.tool"), "data", 12345);
    // Shows that the search sees all four items, so whatever stays later was held back by run and
    // not missed by the search.
    ASSERT_EQ(Sweep::findings({app()}, mac.matcher()).size(), 4u);

    const auto run = Sweep::run({app()}, mac.matcher(), trash, safety, {unticked, skipped});
    ASSERT_TRUE(run);
    EXPECT_EQ(testsupport::originals(*run), (std::vector<std::string>{reappeared.string()}));
    EXPECT_TRUE(run->skipped.empty());
    EXPECT_EQ(run->purpose, Purpose::uninstall);
    // The sweep's run has no app IDs of its own; the removal it is merged into already holds them.
    EXPECT_TRUE(run->appIDs.empty());
    for (const auto& stays : {unticked, skipped, root})
        EXPECT_TRUE(mac.fs()->node(stays)) << stays.string();

    // Into the removal's run, as its last entry.
    JournalRun removal{.appNames = {"Tool"}, .appIDs = {"com.example.tool"}};
    removal.entries.push_back(JournalEntry{.original = ItemPath("/Applications/Tool.app"), .kind = Kind::bundle});
    removal.skipped.push_back(Skip{.path = skipped, .why = Skip::Why::failed, .detail = "busy"});
    // merge changes its second argument in place, so a copy is needed to show that the skips, the
    // ID and the app IDs stay the same.
    const JournalRun before = removal;
    Sweep::merge(*run, removal);
    ASSERT_EQ(removal.entries.size(), 2u);
    EXPECT_EQ(removal.entries.back(), run->entries.front());
    EXPECT_EQ(removal.skipped, before.skipped);
    EXPECT_EQ(removal.id, before.id);
    EXPECT_EQ(removal.appIDs, before.appIDs);

    // Nothing left to move: no run.
    EXPECT_FALSE(Sweep::run({app()}, mac.matcher(), trash, safety, {unticked, skipped}));
}

TEST_F(SweepTest, AppsSweptTogetherDoNotClashOverEachOthersItems)
{
    auto other = mac.app("Other", "com.example.other");
    // The launch agent's name begins with Tool's identifier but belongs to Other, which gives both
    // apps a claim to the preference file below.
    other.launchAgent("com.example.tool.shared");
    mac.file(mac.userLibrary("Preferences/com.example.tool.shared.plist"));
    // Tool alone: Other claims the name.
    EXPECT_TRUE(Sweep::findings({app()}, mac.matcher()).empty());
    // Once both claimants are swept together, the claim of one no longer hides the item from the
    // other.
    const auto both = Sweep::findings({app(), mac.identity(other)}, mac.matcher());
    // Without this the loop below would pass on an empty result. The loop allows several matches,
    // as long as they name the shared file.
    ASSERT_FALSE(both.empty());
    for (const Match& match : both)
        EXPECT_EQ(match.path, mac.userLibrary("Preferences/com.example.tool.shared.plist"));
}

TEST(Sweep, MergeAppendsEntriesAndSkipsInOrder)
{
    JournalRun run;
    for (int i = 0; i < 5; ++i)
        run.entries.push_back(JournalEntry{.original = ItemPath("/run/" + std::to_string(i))});
    run.skipped.push_back(Skip{.path = ItemPath("/run/skip")});
    // Set to a value the sweep does not have, so a merge that copied this field across would be
    // noticed.
    run.putBack = platform::Date::fromReferenceDate(1);
    JournalRun sweep;
    sweep.entries = {JournalEntry{.original = ItemPath("/sweep/0")}, JournalEntry{.original = ItemPath("/sweep/1")}};
    sweep.skipped = {Skip{.path = ItemPath("/sweep/skip")}};
    const JournalRun before = run;
    Sweep::merge(sweep, run);
    // Five entries plus two make seven, with the sweep's landing at indices 5 and 6.
    ASSERT_EQ(run.entries.size(), 7u);
    EXPECT_EQ(run.entries[5].original.string(), "/sweep/0");
    EXPECT_EQ(run.entries[6].original.string(), "/sweep/1");
    // Neither skip sets a reason, so "failed" is what the default reads as.
    EXPECT_EQ(testsupport::skips(run), (std::vector<std::string>{"/run/skip failed", "/sweep/skip failed"}));
    EXPECT_EQ(run.putBack, before.putBack);
    EXPECT_EQ(run.date, before.date);
}

TEST_F(SweepTest, ReplanningKeepsThePurposeAndTheUsersTicks)
{
    mac.file(mac.userLibrary("Preferences/com.example.tool.plist"));
    mac.file(mac.userLibrary("Caches/com.example.tool"));
    const Findings first = mac.matcher().search(app());
    Plan old(std::vector<Findings>{first});
    const ItemPath prefs = mac.userLibrary("Preferences/com.example.tool.plist");
    old.setTick(prefs, false);

    // Appears after the old plan was made, so that plan holds no tick for it.
    mac.file(mac.userLibrary("Logs/com.example.tool"));
    const Findings fresh = mac.matcher().search(app());
    const Plan plan = Sweep::plan({fresh}, old);
    EXPECT_EQ(plan.purpose(), Purpose::uninstall);
    // The new plan gets its own ID. The cleared tick on the preferences is carried over, while the
    // log, unknown to the old plan, starts ticked.
    EXPECT_NE(plan.id(), old.id());
    EXPECT_FALSE(plan.isTicked(prefs));
    EXPECT_TRUE(plan.isTicked(mac.userLibrary("Caches/com.example.tool")));
    EXPECT_TRUE(plan.isTicked(mac.userLibrary("Logs/com.example.tool")));

    const auto reset = Plan::forReset(first);
    ASSERT_TRUE(reset);
    // The same fresh findings now give a reset plan, so the purpose comes from the old plan and
    // not from the findings.
    const Plan again = Sweep::plan({fresh}, *reset);
    EXPECT_EQ(again.purpose(), Purpose::reset);
    EXPECT_EQ(again.apps().size(), 1u);
}
