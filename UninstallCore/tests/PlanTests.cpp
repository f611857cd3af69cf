/*
 * Checks how a Plan turns the matches found for one or more apps into a list of items with ticks,
 * how those ticks change afterwards, and which coded plans JSON decoding accepts. Matches are
 * built in memory from short Item literals: match() fills one in, findings() puts a list of them
 * under an app, and the result goes to a Plan constructor or to one of its factories. The tests
 * then compare items in plan order through paths() and ticks in sorted order through texts(). The
 * paths are plain text here, so no test needs a file to exist.
 */
#include "UninstallCore/removal/Plan.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

using namespace uninstall;
using platform::JSON;
using tessary::TickState;
namespace json = platform::json;

namespace {

// Sets only the path, the ID and a name derived from the path. The signature, the source and the
// other fields keep their defaults, so a test that depends on one of them has to set it on its own
// copy, as the refused resets do.
AppIdentity plannedApp(std::string_view path, std::string_view bundleID)
{
    AppIdentity identity;
    identity.path = ItemPath(path);
    identity.bundleID = bundleID;
    identity.name = identity.path.name();
    return identity;
}

// The tests fill this in by position, so moving or inserting a field changes what their literals
// mean. A bare {"/a"} is a certain cache item without a clash, the shortest way to write an item
// that starts ticked. To give a size, the fields before it must be spelled out too.
struct Item {
    // Borrowed text: a caller that builds the string itself must keep it alive until match() has
    // made an ItemPath from it.
    const char* path;
    Tier tier = Tier::certain;
    Kind kind = Kind::caches;
    bool needsRoot = false;
    std::optional<std::string> clash = std::nullopt;
    std::int64_t size = 4096;
};

// Rule and reason are the same for each match made here, so differences between the results of a
// test come from the fields of Item alone. The node gets the same path as the match and is
// otherwise left at its defaults.
Match match(const Item& item)
{
    Match found;
    found.path = ItemPath(item.path);
    found.kind = item.kind;
    found.tier = item.tier;
    found.rule = Rule::r1;
    found.reason = Reason::exactID("com.example.app");
    found.size = item.size;
    found.node.path = found.path;
    found.needsRoot = item.needsRoot;
    found.clash = item.clash;
    return found;
}

// Keeps the items in the order they are written, which matters because the plan lists them in that
// order and lets the first match for a path win.
Findings findings(const AppIdentity& owner, std::initializer_list<Item> items)
{
    Findings result;
    result.app = owner;
    for (const auto& item : items)
        result.matches.push_back(match(item));
    return result;
}

const AppIdentity example = plannedApp("/Applications/Example.app", "com.example.app");

// Sorts, so that a test states which paths are ticked without relying on the order ticked() hands
// them out in. The order is that of the bytes: capitals come before small letters, so
// "/Library/..." stands before "/var/..." in the expected lists.
std::vector<std::string> texts(const auto& paths)
{
    std::vector<std::string> result;
    for (const auto& path : paths)
        result.push_back(path.string());
    std::sort(result.begin(), result.end());
    return result;
}

// Leaves the order alone, unlike texts(), because the order of the items is part of what the tests
// check.
std::vector<std::string> paths(const std::vector<Match>& matches)
{
    std::vector<std::string> result;
    for (const auto& m : matches)
        result.push_back(m.path.string());
    return result;
}

} // namespace

TEST(Plan, NoFindingsGiveAnEmptyPlan)
{
    const Plan plan(std::vector<Findings>{});
    EXPECT_EQ(plan.purpose(), Purpose::uninstall);
    EXPECT_TRUE(plan.apps().empty());
    EXPECT_TRUE(plan.items().empty());
    EXPECT_TRUE(plan.ticked().empty());
    EXPECT_EQ(plan.movableCount(), 0);
    // Asking about no paths at all gives off rather than on, although no path in the empty set is
    // unticked.
    EXPECT_EQ(plan.tickState({}), TickState::off);
    EXPECT_FALSE(plan.hasTickedClash());
    // Two plans made from nothing still get different IDs.
    EXPECT_NE(Plan().id(), Plan().id());
}

TEST(Plan, StartsWithTheCertainItemsTicked)
{
    // This constructor takes the matches directly, with no Findings around them. Apart from the
    // repeated path, each match differs from the first in what should keep it from starting
    // ticked: its tier, a clash or being a receipt.
    const Plan plan(Purpose::uninstall, {example},
                    {
                        match({"/certain"}),
                        match({"/likely", Tier::likely}),
                        match({"/kept", Tier::kept}),
                        match({"/info", Tier::info}),
                        match({"/clash", Tier::certain, Kind::preferences, false, "Other"}),
                        match({"/receipt", Tier::certain, Kind::receipt, true}),
                        match({"/certain", Tier::kept}),
                    });
    // Seven matches give six items, in the order in which their paths first appear.
    EXPECT_EQ(paths(plan.items()),
              (std::vector<std::string>{"/certain", "/likely", "/kept", "/info", "/clash", "/receipt"}));
    EXPECT_EQ(plan.items()[0].tier, Tier::certain); // the first match for a path wins
    EXPECT_EQ(texts(plan.ticked()), std::vector<std::string>{"/certain"});
    // The certain, likely, clash and receipt items count as movable, ticked or not. The kept and
    // info items don't, and the second match for "/certain" adds nothing.
    EXPECT_EQ(plan.movableCount(), 4);
    EXPECT_EQ(plan.apps(), std::vector{example});
}

TEST(Plan, AnItemSharedByTwoAppsStaysWithTheFirst)
{
    const AppIdentity other = plannedApp("/Applications/Other.app", "com.example.other");
    // The first app finds "/shared" as likely and the second as certain. If the stronger tier won,
    // or the later match, the item would start ticked, so the check on its tick shows that the
    // second match has no say at all.
    const Plan plan({findings(example, {{"/shared", Tier::likely}, {"/a"}}), findings(other, {{"/shared"}, {"/b"}})});
    EXPECT_EQ(plan.apps(), (std::vector{example, other}));
    EXPECT_EQ(paths(plan.items()), (std::vector<std::string>{"/shared", "/a", "/b"}));
    EXPECT_EQ(plan.items()[0].tier, Tier::likely);
    EXPECT_FALSE(plan.isTicked(ItemPath("/shared")));
}

TEST(Plan, OnlyCertainAndLikelyItemsCanBeTicked)
{
    Plan plan =
        Plan::forFindings(findings(example, {{"/certain", Tier::certain, Kind::caches, false, std::nullopt, 100},
                                             {"/likely", Tier::likely, Kind::support, false, std::nullopt, 20},
                                             {"/kept", Tier::kept},
                                             {"/info", Tier::info}}));
    // An untouched copy to compare with: a refused tick must leave the whole plan equal to it, not
    // just the tick in question.
    const Plan before = plan;
    // Two items whose tier forbids a tick, and a path that is no item of the plan. Setting and
    // clearing are both ignored without an error.
    for (const char* path : {"/kept", "/info", "/elsewhere"}) {
        plan.setTick(ItemPath(path), true);
        EXPECT_EQ(plan, before) << path;
        plan.setTick(ItemPath(path), false);
        EXPECT_EQ(plan, before) << path;
    }
    // With only items that can't be ticked to go by, the state is off.
    EXPECT_EQ(plan.tickState({ItemPath("/kept"), ItemPath("/info")}), TickState::off);

    plan.tickAll(true);
    EXPECT_EQ(texts(plan.ticked()), (std::vector<std::string>{"/certain", "/likely"}));
    // 100 for the certain item and 20 for the likely one; the kept and info items, at 4096 each,
    // are left out because they can't be ticked.
    EXPECT_EQ(plan.tickedSize(), 120);
    // On, although "/kept" is unticked: an item that can't be ticked is passed over. If it
    // counted, a group holding one could never show as fully ticked.
    EXPECT_EQ(plan.tickState({ItemPath("/certain"), ItemPath("/kept"), ItemPath("/likely")}), TickState::on);
    plan.setTick(ItemPath("/likely"), false);
    EXPECT_EQ(plan.tickState({ItemPath("/certain"), ItemPath("/kept"), ItemPath("/likely")}), TickState::mixed);
    EXPECT_EQ(paths(plan.tickedItems()), std::vector<std::string>{"/certain"});
    plan.tickAll(false);
    EXPECT_TRUE(plan.ticked().empty());
    EXPECT_EQ(plan.tickedSize(), 0);
    // Still 2 with nothing ticked, since the count covers what could move and not what is chosen.
    EXPECT_EQ(plan.movableCount(), 2);
}

TEST(Plan, TickingAClashIsAllowedAndShows)
{
    Plan plan =
        Plan::forFindings(findings(example, {{"/clash", Tier::certain, Kind::preferences, false, "Other"}, {"/own"}}));
    // The tier is certain, so it is the clash alone that keeps this item from starting ticked. A
    // user may still tick it, and the plan then reports it through hasTickedClash() and
    // tickedClashes().
    EXPECT_FALSE(plan.isTicked(ItemPath("/clash")));
    EXPECT_FALSE(plan.hasTickedClash());
    plan.setTick(ItemPath("/clash"), true);
    EXPECT_TRUE(plan.hasTickedClash());
    EXPECT_EQ(paths(plan.tickedClashes()), std::vector<std::string>{"/clash"});
}

TEST(Plan, ReceiptsFollowTheItemsThatNeedAdministratorRights)
{
    const AppIdentity other = plannedApp("/Applications/Other.app", "com.example.other");
    // Builds the plan anew for each part of the test, because unticking and ticking the daemon
    // again does not lead back to the starting ticks.
    const auto make = [&] {
        return Plan(
            {findings(example,
                      {{"/Library/LaunchDaemons/com.example.app.plist", Tier::certain, Kind::launchDaemon, true},
                       {"/var/db/receipts/com.example.app.plist", Tier::certain, Kind::receipt, true},
                       {"/var/db/receipts/com.example.shared.plist", Tier::certain, Kind::receipt, true, "Other"}}),
             findings(other, {{"/var/db/receipts/com.example.other.plist", Tier::certain, Kind::receipt, true},
                              {"/Library/Caches/com.example.other"}})});
    };
    const ItemPath daemon("/Library/LaunchDaemons/com.example.app.plist");
    Plan plan = make();
    // Both receipts without a clash start ticked, the second app's too, although that app has
    // nothing else that needs root: the first app's daemon is enough for the whole plan. The
    // receipt with a clash stays unticked like other clashing items.
    EXPECT_EQ(texts(plan.ticked()), (std::vector<std::string>{"/Library/Caches/com.example.other", daemon.string(),
                                                              "/var/db/receipts/com.example.app.plist",
                                                              "/var/db/receipts/com.example.other.plist"}));

    // The daemon is the only ticked item besides the receipts that needs root. Once it is
    // unticked, the receipts of both apps lose their ticks with it.
    plan.setTick(daemon, false);
    EXPECT_EQ(texts(plan.ticked()), std::vector<std::string>{"/Library/Caches/com.example.other"});
    // The way back is not symmetrical: ticking the daemon again brings back the daemon and no
    // receipt.
    plan.setTick(daemon, true);
    EXPECT_EQ(texts(plan.ticked()), (std::vector<std::string>{"/Library/Caches/com.example.other", daemon.string()}));

    // Unticking an item that needs no password leaves the receipts alone, and so does unticking all
    // when nothing needs the password.
    plan = make();
    plan.setTick(ItemPath("/Library/Caches/com.example.other"), false);
    EXPECT_TRUE(plan.isTicked(ItemPath("/var/db/receipts/com.example.app.plist")));
    // The cache item was unticked just above, so the daemon and the receipts were the only ticks
    // left, and clearing this group empties the plan.
    plan.setGroupTicks(FileGroup::needsPassword, false);
    EXPECT_TRUE(plan.ticked().empty());

    // One plan per app does not tick receipts along.
    EXPECT_FALSE(
        Plan::forFindings(findings(example, {{daemon.string().c_str(), Tier::certain, Kind::launchDaemon, true},
                                             {"/var/db/receipts/x.plist", Tier::certain, Kind::receipt, true}}))
            .isTicked(ItemPath("/var/db/receipts/x.plist")));
}

TEST(Plan, AReceiptStaysWhileAnotherTickedItemNeedsThePassword)
{
    // Two items besides the receipt need root. The receipt needs it as well but must not count as
    // a reason for its own tick, or it would never be dropped.
    Plan plan({findings(example, {{"/Library/LaunchDaemons/a.plist", Tier::certain, Kind::launchDaemon, true},
                                  {"/Library/PrivilegedHelperTools/a", Tier::certain, Kind::helperTool, true},
                                  {"/var/db/receipts/a.plist", Tier::certain, Kind::receipt, true}})});
    // The helper tool is still ticked and needs the password, so the receipt stays. It goes only
    // when the helper tool is unticked too.
    plan.setTick(ItemPath("/Library/LaunchDaemons/a.plist"), false);
    EXPECT_TRUE(plan.isTicked(ItemPath("/var/db/receipts/a.plist")));
    plan.setTick(ItemPath("/Library/PrivilegedHelperTools/a"), false);
    EXPECT_FALSE(plan.isTicked(ItemPath("/var/db/receipts/a.plist")));

    // Ticking everything does reach the receipt, unlike ticking a single item that needs root,
    // which leaves receipts as they are.
    plan.tickAll(true);
    EXPECT_TRUE(plan.isTicked(ItemPath("/var/db/receipts/a.plist")));
    plan.tickAll(false);
    EXPECT_TRUE(plan.ticked().empty());
}

TEST(Plan, GroupTicksFollowTheDisplayGroups)
{
    Plan plan = Plan::forFindings(findings(example, {{"/Library/Caches/a"},
                                                     {"/Library/Logs/a", Tier::certain, Kind::logs},
                                                     {"/Library/Preferences/a.plist", Tier::certain, Kind::preferences},
                                                     {"/kept", Tier::kept, Kind::caches}}));
    // The cache group takes in the logs as well as the caches, so one call clears two kinds and
    // leaves the preferences ticked.
    plan.setGroupTicks(FileGroup::cache, false);
    EXPECT_EQ(texts(plan.ticked()), std::vector<std::string>{"/Library/Preferences/a.plist"});
    // A list may mix items that can be ticked with others that can't: the log gets its tick and
    // "/kept" is passed over.
    plan.setTicks({ItemPath("/Library/Logs/a"), ItemPath("/kept")}, true);
    // Two of the three paths count here, the log being ticked and the cache not, which makes the
    // state mixed.
    EXPECT_EQ(plan.tickState({ItemPath("/Library/Caches/a"), ItemPath("/Library/Logs/a"), ItemPath("/kept")}),
              TickState::mixed);
    // A group call obeys the tiers as a single tick does, so a kept item stays unticked whichever
    // group is named.
    plan.setGroupTicks(FileGroup::shared, true);
    EXPECT_FALSE(plan.isTicked(ItemPath("/kept")));
}

TEST(Plan, AResetKeepsTheAppAndEverythingThatRunsOrInstalledIt)
{
    // Fourteen items, of which a reset takes four. The Info.plist inside the bundle has the kind
    // preferences, just like the real preferences file, but it is an info item within the app and
    // must not be taken. The kind alone therefore doesn't settle what a reset includes.
    const Findings found = findings(
        example, {
                     {"/Applications/Example.app", Tier::certain, Kind::bundle},
                     {"/Applications/Example.app/Contents/Library/LoginItems/Helper.app", Tier::info, Kind::loginItem},
                     {"/Applications/Example.app/Contents/Info.plist", Tier::info, Kind::preferences},
                     {"/u/Library/Preferences/com.example.app.plist", Tier::certain, Kind::preferences},
                     {"/u/Library/Caches/com.example.app"},
                     {"/u/Library/Containers/com.example.app", Tier::certain, Kind::container},
                     {"/u/Library/LaunchAgents/com.example.app.plist", Tier::certain, Kind::launchAgent},
                     {"/Library/LaunchDaemons/com.example.app.plist", Tier::certain, Kind::launchDaemon, true},
                     {"/var/db/receipts/com.example.app.plist", Tier::certain, Kind::receipt, true},
                     {"/usr/local/bin/example", Tier::certain, Kind::receiptFile},
                     {"/u/Library/Dock/tile", Tier::certain, Kind::dockTile},
                     {"/u/Downloads/Example.dmg", Tier::likely, Kind::installer},
                     {"/Library/PrivilegedHelperTools/com.example.helper", Tier::certain, Kind::helperTool, true},
                     {"/u/Library/Application Support/Example", Tier::likely, Kind::support},
                 });
    // The result may be empty, since a reset is refused for some apps, so it has to be tested
    // before it is used.
    const auto reset = Plan::forReset(found);
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->purpose(), Purpose::reset);
    EXPECT_EQ(reset->apps(), std::vector{example});
    EXPECT_EQ(
        paths(reset->items()),
        (std::vector<std::string>{"/u/Library/Preferences/com.example.app.plist", "/u/Library/Caches/com.example.app",
                                  "/u/Library/Containers/com.example.app", "/u/Library/Application Support/Example"}));
    // All four count, including the likely Application Support folder.
    EXPECT_EQ(reset->movableCount(), 4);

    // Each row has one ground for refusal. The first two keep the ID that was accepted above and
    // change the signature or the source. The last two leave those plain and change only the ID,
    // to one with two parts instead of three and to one that begins with "com.apple.".
    for (const auto& [bundleID, apple, source] :
         {std::tuple{"com.example.app", true, AppSource::other}, std::tuple{"com.example.app", false, AppSource::apple},
          std::tuple{"example.app", false, AppSource::other},
          std::tuple{"com.apple.Example", false, AppSource::other}}) {
        // A fresh copy for each row, so that what one row changes can't cause the refusal of the
        // next.
        Findings refused = found;
        refused.app.bundleID = bundleID;
        refused.app.signature.isApple = apple;
        refused.app.source = source;
        EXPECT_FALSE(Plan::forReset(refused)) << bundleID << " " << apple;
    }
}

TEST(Plan, AResetTakesOnlyTheAppsDataKinds)
{
    // Everything else runs, installed or is the app: a reset leaves it where it is.
    const std::set<std::string_view> data{"preferences", "caches",     "support",   "container",   "groupContainer",
                                          "savedState",  "webData",    "logs",      "crashReport", "scripts",
                                          "help",        "pdfService", "temporary", "iCloud",      "documents",
                                          "makerFolder", "browserHost"};
    Findings found;
    found.app = example;
    // Goes through all kinds instead of a fixed list, so a newly added kind that a reset takes
    // fails the test until it is added to the expected set.
    for (const Kind kind : allKinds()) {
        // Each kind gets a path of its own. With a shared path the plan would keep the first match
        // only, and the other kinds would go unchecked.
        const std::string path = "/u/Library/" + std::string(rawValue(kind));
        found.matches.push_back(match({path.c_str(), Tier::certain, kind}));
    }
    const auto reset = Plan::forReset(found);
    ASSERT_TRUE(reset);
    std::set<std::string_view> kept;
    for (const auto& item : reset->items())
        kept.insert(rawValue(item.kind));
    EXPECT_EQ(kept, data);
}

TEST(Plan, AnAppInTheTrashIsPlannedWithoutItsBundle)
{
    const AppIdentity trashed = plannedApp("/Users/u/.Trash/Example.app", "com.example.app");
    // The bundle in the Trash and the launch agent within it are dropped, and so is the bundle of
    // the same name under /Applications. "Example.app copy" begins with the same text as the
    // trashed bundle but lies beside it, so it stays: paths are compared by whole components, not
    // by leading characters.
    const Plan plan = Plan::forTrashedApp(findings(
        trashed,
        {
            {"/Users/u/.Trash/Example.app", Tier::certain, Kind::bundle},
            {"/Users/u/.Trash/Example.app/Contents/Library/LaunchAgents/a.plist", Tier::info, Kind::launchAgent},
            {"/Applications/Example.app", Tier::certain, Kind::bundle},
            {"/Users/u/.Trash/Example.app copy", Tier::certain, Kind::caches},
            {"/Users/u/Library/Containers/com.example.app", Tier::certain, Kind::container},
            {"/Users/u/Library/Preferences/com.example.app.plist", Tier::certain, Kind::preferences},
        }));
    EXPECT_EQ(plan.purpose(), Purpose::uninstall);
    EXPECT_EQ(paths(plan.items()), (std::vector<std::string>{"/Users/u/.Trash/Example.app copy",
                                                             "/Users/u/Library/Containers/com.example.app",
                                                             "/Users/u/Library/Preferences/com.example.app.plist"}));
    // All three remaining items are certain and without a clash, so they start ticked as in an
    // ordinary uninstall.
    EXPECT_EQ(plan.ticked().size(), 3u);
}

TEST(Plan, CodesItsSixFields)
{
    // "/b" comes before "/a" on purpose, so that the coded ticks show their sorting.
    Plan plan({findings(example, {{"/b"}, {"/a"}, {"/c", Tier::likely}})});
    const JSON coded = json::encode(plan);
    EXPECT_EQ(coded["id"], plan.id().string());
    EXPECT_EQ(coded["purpose"], "uninstall");
    // Sorted, and not in the order of the items, so the same ticks give the same JSON.
    EXPECT_EQ(coded["ticked"], JSON::array({"/a", "/b"}));
    // The likely item counts as movable though it isn't ticked.
    EXPECT_EQ(coded["movableCount"], 3);
    const Plan decoded = json::decode<Plan>(coded);
    EXPECT_EQ(decoded, plan);
    EXPECT_EQ(decoded.hash(), plan.hash());

    // The decoded plan ticks like the original.
    Plan ticked = decoded;
    ticked.setTick(ItemPath("/c"), true);
    EXPECT_TRUE(ticked.isTicked(ItemPath("/c")));

    // No field has a default: leaving out any one of the six makes decoding fail.
    for (const char* key : {"id", "purpose", "apps", "items", "ticked", "movableCount"}) {
        JSON missing = coded;
        missing.erase(key);
        EXPECT_THROW(json::decode<Plan>(missing), platform::DecodingError) << key;
    }
    // A purpose with an unknown name is an error and isn't replaced by a fallback.
    JSON unknown = coded;
    unknown["purpose"] = "sweep";
    EXPECT_THROW(json::decode<Plan>(unknown), platform::DecodingError);

    for (auto purpose : {Purpose::uninstall, Purpose::reset, Purpose::leftovers, Purpose::items})
        EXPECT_EQ(purposeNamed(rawValue(purpose)), purpose);
    EXPECT_EQ(json::encode(Purpose::leftovers), "leftovers");
}

TEST(Plan, DecodingRefusesAPlanThatBreaksTheRulesOfEveryPlan)
{
    // One item of each tier, at fixed places that the cases below rely on: 0 and 1 are movable, 2
    // is kept and 3 is info. Only "/a" starts ticked.
    const Plan plan({findings(example, {{"/a"}, {"/b", Tier::likely}, {"/k", Tier::kept}, {"/i", Tier::info}})});
    const JSON coded = json::encode(plan);
    ASSERT_EQ(json::decode<Plan>(coded), plan);
    // The counterpart to the cases below: the same kind of change to the ticks is accepted when
    // the item may be ticked, so their failures come from the rule and not from the edit.
    JSON likelyTicked = coded;
    likelyTicked["ticked"].push_back("/b");
    EXPECT_NO_THROW(json::decode<Plan>(likelyTicked)) << "the user may tick a likely item";

    // Each case breaks one rule and leaves the others intact. The repeated item is the kept one at
    // place 2, so the movable count of 2 stays right and only the double path is wrong. The count
    // is tried at 3 and at 1 because it must match exactly, not just stay under a limit.
    const std::pair<const char*, std::function<void(JSON&)>> cases[] = {
        {"a kept item ticked", [](JSON& value) { value["ticked"].push_back("/k"); }},
        {"an info item ticked", [](JSON& value) { value["ticked"].push_back("/i"); }},
        {"a path that is no item ticked", [](JSON& value) { value["ticked"].push_back("/elsewhere"); }},
        {"two items on one path", [](JSON& value) { value["items"].push_back(value["items"][2]); }},
        {"two items on one path in two Unicode forms",
         [](JSON& value) {
             // The same word written with one composed letter and with an "e" followed by a
             // combining accent. The texts differ byte for byte, but as paths they are one. Places
             // 2 and 3 are neither ticked nor movable, so renaming them disturbs no other rule.
             value["items"][2]["path"] = "/caf\u00E9";
             value["items"][3]["path"] = "/cafe\u0301";
         }},
        {"more movable items than there are", [](JSON& value) { value["movableCount"] = 3; }},
        {"fewer movable items than there are", [](JSON& value) { value["movableCount"] = 1; }},
    };
    for (const auto& [fault, change] : cases) {
        JSON broken = coded;
        change(broken);
        // Written out instead of using EXPECT_THROW because the kind of the error is checked too.
        try {
            json::decode<Plan>(broken);
            ADD_FAILURE() << fault << " was decoded";
        } catch (const platform::DecodingError& error) {
            EXPECT_EQ(error.kind(), platform::DecodingError::Kind::dataCorrupted) << fault << ": " << error.what();
        }
    }
}

TEST(Plan, TickedSizeStaysWithinItsRange)
{
    // Sizes come from outside as well: a plan read back from JSON may hold any count.
    const char* text =
        R"({"apps":[{"architectures":["x86_64","arm64"],"bundleID":"com.example.foo","executable":"foo")"
        R"(,"helperTools":["com.example.foo.tool"],"modified":"2023-02-06T20:26:40Z","name":"Foo")"
        R"(,"nestedIDs":["com.example.foo.agent","com.example.foo.share","com.example.foo.tool"])"
        R"(,"ownedByRoot":true,"path":"/Applications/Foo.app","signature":{"groups":["TEAM1.shared"])"
        R"(,"isApple":false,"notarized":true,"state":"signed","teamID":"TEAM1"},"source":"other")"
        R"(,"systemExtensions":[],"version":"2.1"}],"id":"6C1D710E-8916-4CB8-ABAB-BBDBC6815CD1")"
        R"(,"items":[{"kind":"preferences","needsRoot":false,"node":{"bytes":224)"
        R"(,"created":"2023-03-08T20:26:40Z","device":1,"fileID":125,"kind":"file","mode":420)"
        R"(,"modified":"2023-03-08T20:26:40Z","owner":0)"
        R"(,"path":"/Users/fixture/Library/Preferences/com.example.foo.plist"})"
        R"(,"path":"/Users/fixture/Library/Preferences/com.example.foo.plist")"
        R"(,"reason":{"exactID":{"_0":"com.example.foo"}},"rule":"r1","size":9223372036854775807)"
        R"(,"tier":"certain"},{"kind":"caches","needsRoot":false,"node":{"bytes":0)"
        R"(,"created":"2023-02-06T20:26:40Z","device":1,"fileID":127,"kind":"folder","mode":493)"
        R"(,"modified":"2023-02-06T20:26:40Z","owner":0,"path":"/Users/fixture/Library/Caches/com.example.foo"})"
        R"(,"path":"/Users/fixture/Library/Caches/com.example.foo")"
        R"(,"reason":{"exactID":{"_0":"com.example.foo"}},"rule":"r1","size":9223372036854775807)"
        R"(,"tier":"certain"},{"kind":"support","needsRoot":false,"node":{"bytes":0)"
        R"(,"created":"2023-03-08T20:26:40Z","device":1,"fileID":130,"kind":"folder","mode":493)"
        R"(,"modified":"2023-03-08T20:26:40Z","owner":0)"
        R"(,"path":"/Users/fixture/Library/Application Support/Foo"})"
        R"(,"path":"/Users/fixture/Library/Application Support/Foo","reason":{"namedLike":{"_0":"Foo"}})"
        R"(,"rule":"r3","size":9223372036854775807,"tier":"likely"},{"kind":"logs","needsRoot":false)"
        R"(,"node":{"bytes":4,"created":"2023-03-08T20:26:40Z","device":1,"fileID":132,"kind":"file","mode":420)"
        R"(,"modified":"2023-03-08T20:26:40Z","owner":0,"path":"/Users/fixture/Library/Logs/Foo.log"})"
        R"(,"path":"/Users/fixture/Library/Logs/Foo.log","reason":{"namedLike":{"_0":"Foo"}},"rule":"r3")"
        R"(,"size":9223372036854775807,"tier":"likely"},{"kind":"bundle","needsRoot":true,"node":{"bytes":0)"
        R"(,"created":"2023-02-06T20:26:40Z","device":1,"fileID":102,"kind":"folder","mode":493)"
        R"(,"modified":"2023-02-06T20:26:40Z","owner":0,"path":"/Applications/Foo.app"})"
        R"(,"path":"/Applications/Foo.app","reason":{"theApp":{}},"rule":"bundle","size":9223372036854775807)"
        R"(,"tier":"certain"},{"kind":"receipt","needsRoot":true,"node":{"bytes":355)"
        R"(,"created":"2023-03-08T20:26:40Z","device":1,"fileID":136,"kind":"file","mode":420)"
        R"(,"modified":"2023-03-08T20:26:40Z","owner":0,"path":"/var/db/receipts/com.example.foo.pkg.plist"})"
        R"(,"path":"/var/db/receipts/com.example.foo.pkg.plist")"
        R"(,"reason":{"receiptRecord":{"_0":"com.example.foo.pkg"}},"receipt":"com.example.foo.pkg")"
        R"(,"rule":"r13","size":9223372036854775807,"tier":"certain"}],"movableCount":6,"purpose":"uninstall")"
        R"(,"ticked":["/Applications/Foo.app","/Users/fixture/Library/Caches/com.example.foo")"
        R"(,"/Users/fixture/Library/Preferences/com.example.foo.plist")"
        R"(,"/var/db/receipts/com.example.foo.pkg.plist"]})";
    // All six items have the largest size the type can hold. Their nodes give far smaller byte
    // counts, such as 224 for the preferences file, so decoding doesn't hold one against the
    // other.
    const Plan huge = json::decode<Plan>(JSON::parse(text));
    EXPECT_EQ(huge.tickedItems().size(), 4u);
    // Four ticked items at the maximum would overflow a plain sum, so the total stops at the
    // maximum.
    EXPECT_EQ(huge.tickedSize(), std::numeric_limits<std::int64_t>::max());

    // The lower end works the same way: the minimum plus -1 stays at the minimum and doesn't wrap
    // round to a large positive size.
    Plan negative = Plan::forFindings(findings(
        example, {{"/a", Tier::certain, Kind::caches, false, std::nullopt, std::numeric_limits<std::int64_t>::min()},
                  {"/b", Tier::certain, Kind::caches, false, std::nullopt, -1}}));
    EXPECT_EQ(negative.tickedSize(), std::numeric_limits<std::int64_t>::min());
    // Now the minimum is the exact sum of the one item left, no longer a limited one.
    negative.setTick(ItemPath("/b"), false);
    EXPECT_EQ(negative.tickedSize(), std::numeric_limits<std::int64_t>::min());
}

TEST(Plan, EqualPlansHaveEqualHashesWhateverTheTickOrder)
{
    Plan a = Plan::forFindings(findings(example, {{"/a", Tier::likely}, {"/b", Tier::likely}, {"/c", Tier::likely}}));
    // A copy, so the two plans differ at most in their ticks and in the order these were set.
    Plan b = a;
    a.setTicks({ItemPath("/a"), ItemPath("/b"), ItemPath("/c")}, true);
    b.setTicks({ItemPath("/c"), ItemPath("/a"), ItemPath("/b")}, true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    // Only the plans are compared here, not their hashes, as different plans may share a hash.
    b.setTick(ItemPath("/a"), false);
    EXPECT_NE(a, b);
}

TEST(Plan, ACopyTicksOnItsOwn)
{
    Plan plan = Plan::forFindings(findings(example, {{"/a"}, {"/b"}, {"/c", Tier::likely}}));
    // Must hold its own ticks: the changes below go to the other plan and may not show here.
    const Plan copy = plan;
    plan.setTick(ItemPath("/a"), false);
    plan.setTick(ItemPath("/c"), true);
    EXPECT_EQ(texts(copy.ticked()), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(texts(plan.ticked()), (std::vector<std::string>{"/b", "/c"}));
    EXPECT_NE(plan, copy);
    // "/a" is named twice, and the answer is still mixed, with "/a" unticked and "/b" ticked.
    EXPECT_EQ(plan.tickState({ItemPath("/a"), ItemPath("/b"), ItemPath("/a")}), TickState::mixed);
    // Undoing both changes makes the plans equal again, hashes included, so a plan keeps no trace
    // of how its ticks came about.
    plan.setTick(ItemPath("/a"), true);
    plan.setTick(ItemPath("/c"), false);
    EXPECT_EQ(plan, copy);
    EXPECT_EQ(plan.hash(), copy.hash());
}

TEST(Plan, TickedSizeComesBackFromTheTopOfItsRange)
{
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    // The total can't be kept by subtracting from the limited sum. All three items give max;
    // taking "/huge" off that figure would leave 0, while "/big" and "/small" together still reach
    // max. With "/big" gone too, the answer must be exactly 5.
    Plan plan = Plan::forFindings(findings(example, {{"/huge", Tier::certain, Kind::caches, false, std::nullopt, most},
                                                     {"/big", Tier::certain, Kind::caches, false, std::nullopt, most},
                                                     {"/small", Tier::certain, Kind::caches, false, std::nullopt, 5}}));
    EXPECT_EQ(plan.tickedSize(), most);
    plan.setTick(ItemPath("/huge"), false);
    EXPECT_EQ(plan.tickedSize(), most);
    plan.setTick(ItemPath("/big"), false);
    EXPECT_EQ(plan.tickedSize(), 5);
    plan.setTick(ItemPath("/huge"), true);
    EXPECT_EQ(plan.tickedSize(), most);
}
