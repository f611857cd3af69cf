/*
 * Exercises the builder that gathers the files belonging to one app. Each test lays out files and
 * apps in a fixture, makes a builder for the app under search, proposes paths with a kind, tier,
 * rule and reason, and then reads what was admitted, refused or changed. On the way in a proposal
 * may be dropped, turned into a kept match because a second copy is installed, measured, marked as
 * needing administrator rights, or given the name of another app it clashes with. finish() then
 * turns the gathered state into sorted findings. The fixture is filled before the builder is made,
 * since the builder judges by the apps and files it finds there.
 */
#include "UninstallCore/finder/Matcher.h"

#include "testsupport/mac/CountingFileSystem.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/ToolSearchTest.h"

#include "platform/system/ProcessInfo.h"

#include <gtest/gtest.h>

using namespace uninstall;
using testsupport::CountingFileSystem;
using testsupport::FixtureMac;

namespace {

// Any number that differs from the running user's will do; it makes a folder or item belong to
// somebody else.
const std::uint32_t otherUser = platform::process::userID() + 1;

class MatcherTest : public testsupport::ToolSearchTest {
protected:
    // Null when the path has no match. Otherwise the pointer leads to the entry in
    // builder.matches(), so the builder must outlive it.
    const Match* match(const Matcher::Builder& builder, const ItemPath& path)
    {
        const auto found = builder.matches().find(path);
        return found == builder.matches().end() ? nullptr : &found->second;
    }

    // These are only paths. Each test creates the item when it needs it, because a proposal for an
    // item that does not exist is ignored.
    ItemPath prefs = mac.userLibrary("Preferences/com.example.tool.plist");
    ItemPath support = mac.userLibrary("Application Support/com.example.tool");
};

} // namespace

TEST_F(MatcherTest, CopiesShareWhatTheyDoNotReplace)
{
    mac.receipt("com.example.tool", std::vector<std::string>{"Library/Tool"});
    const auto matcher = mac.matcher();
    const auto elsewhere = std::make_shared<CountingFileSystem>(mac.fs());
    const auto later = mac.fs()->now().adding(60);
    auto copy = matcher.with(elsewhere, later);
    EXPECT_EQ(copy.fs(), elsewhere);
    EXPECT_EQ(copy.now(), later);
    // Addresses are compared, not contents: the copy has to use the very same lists, so the work
    // of building them is done once.
    EXPECT_EQ(&copy.receiptLists(), &matcher.receiptLists()) << "the lists are built once for both";
    // Warmed through the original and read through the copy, which shows the sharing from the
    // other side. The receipt's relative "Library/Tool" comes out as the full path
    // "/Library/Tool".
    matcher.warmReceipts();
    EXPECT_EQ(copy.receiptLists().lists().front().list.shallowFirst,
              (std::vector<ItemPath>{ItemPath("/Library/Tool")}));

    // Giving the copy its own receipts also gives it its own lists; the original keeps its single
    // receipt. The known apps set below behave alike.
    copy.setReceipts({});
    EXPECT_TRUE(copy.receiptLists().lists().empty());
    EXPECT_EQ(matcher.receipts().size(), 1u);
    copy.setKnownApps(KnownApps{{{"com.example.tool", {}, "https://example.com"}}, {}});
    // The identifier is looked up without regard to case, as the capitals here show.
    EXPECT_EQ(copy.knownApps().source("COM.EXAMPLE.TOOL"), "https://example.com");
    EXPECT_FALSE(matcher.knownApps().source("com.example.tool"));
}

TEST_F(MatcherTest, ChecksFoldersBeforeListing)
{
    mac.file(prefs);
    mac.folder(support);
    const ItemPath unlistable = mac.folder(mac.userLibrary("Caches"));
    mac.fs()->markUnlistable(unlistable.string());
    auto builder = search();

    EXPECT_TRUE(builder.check(support));
    EXPECT_FALSE(builder.check(prefs)) << "a file";
    EXPECT_FALSE(builder.check(mac.userLibrary("Missing")));
    // Checked twice on purpose: the builder notes the folder each time, and finish() reduces the
    // repeats to one. The file and the missing folder above also fail the check but are not noted,
    // as they are not folders that could not be read.
    EXPECT_FALSE(builder.check(unlistable));
    EXPECT_FALSE(builder.check(unlistable));
    EXPECT_EQ(builder.unreadable(), (std::vector<ItemPath>{unlistable, unlistable}));
    EXPECT_EQ(builder.finish().unreadable, (std::vector<ItemPath>{unlistable})) << "once each in the findings";
}

TEST_F(MatcherTest, FirstCertainProposalWins)
{
    struct Proposal {
        Tier tier;
        Rule rule;
    };
    // A certain proposal replaces a held match of any lower tier. In the remaining cases the one
    // that came first stays, even where the later tier looks better: kept followed by likely
    // remains kept. Between two certain proposals the first keeps its rule, so the order in which
    // rules are run decides which one is shown.
    const struct {
        Proposal first, second;
        Tier tier;
        Rule rule;
    } cases[] = {
        {{Tier::likely, Rule::r3}, {Tier::certain, Rule::r1}, Tier::certain, Rule::r1},
        {{Tier::certain, Rule::r1}, {Tier::likely, Rule::r3}, Tier::certain, Rule::r1},
        {{Tier::certain, Rule::r1}, {Tier::certain, Rule::r2}, Tier::certain, Rule::r1},
        {{Tier::kept, Rule::r5}, {Tier::certain, Rule::r2}, Tier::certain, Rule::r2},
        {{Tier::info, Rule::bundle}, {Tier::certain, Rule::r2}, Tier::certain, Rule::r2},
        {{Tier::likely, Rule::r3}, {Tier::kept, Rule::r5}, Tier::likely, Rule::r3},
        {{Tier::kept, Rule::r5}, {Tier::likely, Rule::r3}, Tier::kept, Rule::r5},
    };
    mac.file(prefs);
    for (const auto& c : cases) {
        // A new builder for each pair, so that no match from an earlier row is already held for
        // the path.
        auto builder = search();
        builder.add(prefs, Kind::preferences, c.first.tier, c.first.rule, Reason::exactID("com.example.tool"));
        builder.add(prefs, Kind::preferences, c.second.tier, c.second.rule, Reason::exactID("com.example.tool"));
        ASSERT_EQ(builder.matches().size(), 1u);
        EXPECT_EQ(match(builder, prefs)->tier, c.tier) << rawValue(c.first.tier) << " then " << rawValue(c.second.tier);
        EXPECT_EQ(match(builder, prefs)->rule, c.rule) << rawValue(c.first.tier) << " then " << rawValue(c.second.tier);
    }
}

TEST_F(MatcherTest, RefusesWhatTheSafetyRulesOrALinkAboveForbid)
{
    // A held match stays when a certain proposal for its path is refused.
    const ItemPath documents = mac.folder(mac.roots().home.appending("Documents/Tool"));
    auto builder = search();
    // A bundle may be proposed inside Documents where support data may not, which is how a match
    // comes to be held before the refusal on the next line.
    builder.add(documents, Kind::bundle, Tier::likely, Rule::bundle, Reason::theApp());
    builder.add(documents, Kind::support, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
    EXPECT_EQ(match(builder, documents)->tier, Tier::likely);
    // The refused path is listed although the same path is still held as a likely match, so the
    // two lists can overlap.
    EXPECT_EQ(builder.refused(), (std::vector<ItemPath>{documents}));

    // Below a linked folder only what is shown and never moved is admitted.
    mac.link(mac.userLibrary("Caches/Linked"), "/elsewhere");
    const ItemPath below = mac.userLibrary("Caches/Linked/com.example.tool");
    mac.file(below);
    for (const Tier tier : {Tier::certain, Tier::likely, Tier::kept, Tier::info}) {
        // One builder per tier, since a match held from an earlier tier would hide the outcome of
        // the next.
        auto linked = search();
        linked.add(below, Kind::caches, tier, Rule::r1, Reason::exactID("com.example.tool"));
        const bool admitted = tier == Tier::kept || tier == Tier::info;
        EXPECT_EQ(linked.matches().size(), admitted ? 1u : 0u) << rawValue(tier);
        EXPECT_EQ(linked.refused().size(), admitted ? 0u : 1u) << rawValue(tier);
    }

    // A missing item changes nothing, not even the refused list.
    auto missing = search();
    // Support data that exists below Documents is refused, as shown above. Here the item does not
    // exist and the refused list stays empty, so a missing item is passed over without being
    // reported.
    missing.add(mac.roots().home.appending("Documents/Missing"), Kind::support, Tier::certain, Rule::r1,
                Reason::exactID("com.example.tool"));
    EXPECT_TRUE(missing.matches().empty());
    EXPECT_TRUE(missing.refused().empty());

    const auto findings = [&] {
        auto twice = search();
        // The refusals happen in the order documents, below, documents, and the findings list them
        // sorted by path. Unlike unreadable folders, repeats are not removed. The likely tier of
        // the last proposal does not help it: support data in Documents is refused at that tier
        // too.
        twice.add(documents, Kind::support, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
        twice.add(below, Kind::caches, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
        twice.add(documents, Kind::support, Tier::likely, Rule::r3, Reason::namedLike("Tool"));
        return twice.finish();
    }();
    EXPECT_EQ(findings.refused, (std::vector<ItemPath>{documents, documents, below})) << "sorted, repeats kept";
}

TEST_F(MatcherTest, MeasuresItems)
{
    mac.fs()->addSized(prefs.string(), 10'000);
    const ItemPath empty = mac.link(mac.userLibrary("Caches/com.example.tool"), "");
    mac.file(support.appending("a"), std::string(5000, 'x'));
    mac.file(support.appending("b"), "b");
    auto builder = search();
    builder.add(prefs, Kind::preferences, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
    builder.add(empty, Kind::caches, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
    builder.add(support, Kind::support, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));

    // 10,000 bytes need three blocks of 4,096, hence 12,288.
    EXPECT_EQ(match(builder, prefs)->size, 12'288) << "allocated blocks";
    EXPECT_EQ(match(builder, empty)->size, 1) << "a link never counts as empty";
    // A folder counts the blocks of the files in it: 5,000 bytes take two blocks (8,192) and one
    // byte takes one (4,096). Nothing is added for the folder itself.
    EXPECT_EQ(match(builder, support)->size, 8192 + 4096);
    // The node describes the folder as the file system reports it, apart from the total size
    // worked out above.
    EXPECT_EQ(match(builder, support)->node, *mac.fs()->node(support));
}

TEST_F(MatcherTest, KeepsEverythingOfAnAppInstalledTwice)
{
    // The same identifier in the user's own Applications folder makes this a second copy of the
    // tool, whose data must survive when the first is removed.
    const auto copy = mac.userApp("Tool", "com.example.tool");
    mac.file(prefs);
    const ItemPath documents = mac.folder(mac.roots().home.appending("Downloads/Tool.app"));
    mac.app("Other", "com.example.other");
    // Named after another installed app, so it would normally carry a clash. It shows that being
    // kept for the second copy takes precedence.
    const ItemPath claimed = mac.folder(mac.userLibrary("Application Support/com.example.other"));
    auto builder = search();
    builder.add(prefs, Kind::preferences, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
    builder.add(documents, Kind::documents, Tier::certain, Rule::r1, Reason::documents());
    builder.add(tool.path(), Kind::bundle, Tier::certain, Rule::bundle, Reason::theApp());
    builder.add(claimed, Kind::support, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));

    const Match* kept = match(builder, prefs);
    EXPECT_EQ(kept->tier, Tier::kept);
    // The proposal came in as certain under r1 with an exact identifier. Tier, rule and reason are
    // all replaced, and the reason now names the path of the other copy.
    EXPECT_EQ(kept->rule, Rule::r19);
    EXPECT_EQ(kept->reason, Reason::anotherCopy(copy.path().string()));
    EXPECT_EQ(match(builder, documents)->tier, Tier::certain) << "the user's documents are not the copy's";
    EXPECT_EQ(match(builder, tool.path())->tier, Tier::certain) << "the bundle itself";
    EXPECT_FALSE(match(builder, claimed)->clash) << "a kept item has no clash";
    EXPECT_EQ(builder.anotherCopy()->path, copy.path());
}

TEST_F(MatcherTest, TheSameAppSpelledOtherwiseIsNoSecondCopy)
{
    // The index holds the bundle as listed (composed); the app comes in by a decomposed spelling.
    const auto cafe = mac.app("Caf\u00E9", "com.example.cafe");
    const ItemPath cafePrefs = mac.file(mac.userLibrary("Preferences/com.example.cafe.plist"));
    auto app = mac.identity(cafe);
    app.path = mac.roots().applications.front().appending("Cafe\u0301.app");
    // Both conditions must hold for the rest to mean anything: the two texts differ, yet they
    // compare equal as paths. A comparison of plain strings would take the app for its own second
    // copy and keep its preferences.
    ASSERT_NE(app.path.string(), cafe.path().string());
    ASSERT_EQ(app.path, cafe.path());

    auto builder = FixtureMac::builder(mac.matcher(), app);
    EXPECT_EQ(builder.anotherCopy(), nullptr);
    builder.add(cafePrefs, Kind::preferences, Tier::certain, Rule::r1, Reason::exactID("com.example.cafe"));
    EXPECT_EQ(match(builder, cafePrefs)->tier, Tier::certain);
}

TEST_F(MatcherTest, DecidesWhetherMovingNeedsAdministratorRights)
{
    // Worked out from one fixture but created in the others made below, so it relies on their
    // library folders having the same paths.
    const ItemPath shared = mac.localLibrary("Application Support/Shared");
    // Two things matter: whether the user can change the folder and whether the item is the user's
    // own. A foreign folder with mode 0755 needs rights, while 0777 does not, unless the item is
    // foreign too. In a folder of the user's own, a foreign item still needs them. The last row
    // shows that owning the folder is enough even when its write bit is off.
    const struct {
        std::uint32_t folderOwner;
        std::uint16_t folderMode;
        std::uint32_t itemOwner;
        bool needsRoot;
    } cases[] = {
        {otherUser, 0755, platform::process::userID(), true},
        {otherUser, 0777, platform::process::userID(), false},
        {otherUser, 0777, otherUser, true},
        {platform::process::userID(), 0755, otherUser, true},
        {platform::process::userID(), 0555, platform::process::userID(), false},
    };
    for (const auto& c : cases) {
        // A separate fixture per row keeps the owner and mode of one row from reaching the next.
        FixtureMac other;
        other.app("Tool", "com.example.tool");
        other.folder(shared, c.folderOwner);
        other.fs()->setMode(shared, c.folderMode);
        const ItemPath item = other.file(shared.appending("com.example.tool"), "data", c.itemOwner);
        auto builder = FixtureMac::builder(other.matcher(), other.identity(tool));
        builder.add(item, Kind::support, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
        EXPECT_EQ(builder.matches().at(item).needsRoot, c.needsRoot)
            << "folder " << c.folderOwner << " mode " << std::oct << c.folderMode << ", item " << std::dec
            << c.itemOwner;
    }

    // The bundle needs them exactly when it belongs to the system's administrator.
    auto app = mac.identity(tool);
    // The flag is set on the identity itself, so the outcome for the bundle does not depend on who
    // owns the file in the fixture.
    app.ownedByRoot = true;
    auto builder = FixtureMac::builder(mac.matcher(), app);
    builder.add(tool.path(), Kind::bundle, Tier::certain, Rule::bundle, Reason::theApp());
    EXPECT_TRUE(builder.matches().at(tool.path()).needsRoot);
}

TEST_F(MatcherTest, NamesTheInstalledAppThatClashes)
{
    mac.app("Other", "com.example.other").info("CFBundleDisplayName", "Other Display");
    mac.app("Plain", "com.example.plain");
    mac.app("Notes", "com.apple.Notes").signature(R"({"apple":true})");
    const ItemPath named = mac.folder(mac.userLibrary("Caches/com.example.other"));
    const ItemPath plainNamed = mac.file(mac.userLibrary("Preferences/com.example.plain.plist"));
    const ItemPath container = mac.folder(mac.userLibrary("Containers/com.example.tool"));
    // The name of another app lies inside the container, not on it, so a clash could be found only
    // by walking into the folder. The group container below is laid out the same way.
    mac.file(container.appending("Data/com.example.other.plist"));
    const ItemPath group = mac.folder(mac.userLibrary("Group Containers/TEAM.com.example"));
    mac.file(group.appending("com.example.other"));
    const ItemPath appleInside = mac.folder(mac.userLibrary("Caches/com.example.tool"));
    mac.file(appleInside.appending("com.apple.Notes.plist"));
    const ItemPath appleNamed = mac.folder(mac.userLibrary("Application Support/com.apple.Notes"));

    // Each call makes one certain proposal in a new builder. at() throws when the path was not
    // admitted, so an empty result really means an admitted match without a clash.
    const auto clashOf = [&](const ItemPath& path, Kind kind, const std::set<std::string>& alsoRemoving = {}) {
        auto builder = search(alsoRemoving);
        builder.add(path, kind, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
        return builder.matches().at(path).clash;
    };
    EXPECT_EQ(clashOf(named, Kind::caches), "Other Display");
    EXPECT_EQ(clashOf(plainNamed, Kind::preferences), "Plain") << "the name when there is no display name";
    // The set of apps removed along with this one is compared without regard to case, and a name
    // belonging to one of them no longer clashes.
    EXPECT_EQ(clashOf(named, Kind::caches, {"COM.EXAMPLE.OTHER"}), std::nullopt) << "removed together";
    EXPECT_EQ(clashOf(container, Kind::container), std::nullopt) << "containers are not walked";
    EXPECT_EQ(clashOf(group, Kind::groupContainer), std::nullopt);
    // The same folder as in the line before, now proposed as support. It is the kind, not the
    // location, that decides whether the inside is searched.
    EXPECT_EQ(clashOf(group, Kind::support), "Other Display");
    // Apple names are disregarded below the item but count on the item itself, as the next check
    // shows with the same app.
    EXPECT_EQ(clashOf(appleInside, Kind::caches), std::nullopt) << "Apple's names inside a folder";
    EXPECT_EQ(clashOf(appleNamed, Kind::support), "Notes") << "Apple's name on the item itself";

    // A part declared inside another app claims its name for that app; the app's own parts claim nothing.
    mac.app("Suite", "com.example.suite").loginItem("Suite Helper", "com.example.suite.helper");
    // Suite was added after the earlier checks and is still taken into account, because clashOf
    // makes a new builder for each call.
    const ItemPath partNamed = mac.folder(mac.userLibrary("Application Support/com.example.suite.helper"));
    const ItemPath ownPart = mac.folder(mac.userLibrary("Application Support/com.example.LoginHelper"));
    EXPECT_EQ(clashOf(partNamed, Kind::support), "Suite");
    EXPECT_EQ(clashOf(ownPart, Kind::support), std::nullopt);

    // The same folder gave the clash "Other Display" as a certain match above, so the tier is the
    // only reason it has none here.
    auto likely = search();
    likely.add(named, Kind::caches, Tier::likely, Rule::r3, Reason::namedLike("Tool"));
    EXPECT_FALSE(likely.matches().at(named).clash) << "only certain matches clash";
}

TEST_F(MatcherTest, ClashWalkStopsThreeLevelsDown)
{
    mac.app("Other", "com.example.other");
    const ItemPath top = mac.folder(mac.userLibrary("Application Support/com.example.tool"));
    // Counted from the top folder, "c" is level three. Folders are listed down to that level, so a
    // name directly inside "c", four levels down, is still seen, while one inside "d" is not.
    const ItemPath level3 = top.appending("a/b/c");
    const ItemPath level4 = level3.appending("d");
    auto counting = std::make_shared<CountingFileSystem>(mac.fs());
    const auto clashWith = [&](const ItemPath& inside) {
        mac.fs()->addFile(inside.appending("com.example.other.plist"), {});
        // The counters start from zero for each call, so the counts read afterwards belong to the
        // latest walk alone.
        counting->reset();
        auto builder = search({}, counting);
        builder.add(top, Kind::support, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
        return builder.matches().at(top).clash;
    };

    // The deeper file has to be tried first. Files stay in the fixture, so once the one inside "c"
    // exists, each later walk would find a clash.
    EXPECT_EQ(clashWith(level4), std::nullopt) << "five levels down";
    // Both counts belong to the walk just made and must be read before the next call resets them.
    // They show that the walk stopped at the limit, rather than listing "d" and overlooking the
    // name.
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::children, level3), 1);
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::children, level4), 0);
    EXPECT_EQ(clashWith(level3), "Other") << "four levels down";
}

TEST_F(MatcherTest, ClashWalkStopsAfterSixHundredEntries)
{
    // The two numbers lie on either side of the limit: with 599 entries in the top folder the walk
    // may still list one more folder, with 600 it may not.
    for (const int entries : {599, 600}) {
        FixtureMac crowded;
        crowded.app("Other", "com.example.other");
        crowded.app("Tool", "com.example.tool");
        const ItemPath top = crowded.folder(crowded.userLibrary("Application Support/com.example.tool"));
        // "sub" sorts last, so it is the one folder left on the stack once the top is counted.
        const ItemPath sub = crowded.folder(top.appending("sub"));
        crowded.file(sub.appending("com.example.other.plist"));
        // Starting from one leaves room for "sub": 598 files and the folder make 599 entries, 599
        // files and the folder make 600.
        for (int i = 1; i < entries; ++i)
            crowded.fs()->addSized(top.appending("file" + std::to_string(i)).string(), 1);
        auto counting = std::make_shared<CountingFileSystem>(crowded.fs());
        auto builder = FixtureMac::builder(crowded.matcher(counting), crowded.identity(tool));
        builder.add(top, Kind::support, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));

        // In the smaller case the name inside "sub" is the 600th entry and is still compared. In
        // the larger one the budget is spent before "sub" is listed, so its clash goes unnoticed
        // and the match has none.
        const bool listed = entries <= 599;
        EXPECT_EQ(counting->count(CountingFileSystem::Operation::children, sub), listed ? 1 : 0) << entries;
        EXPECT_EQ(builder.matches().at(top).clash, listed ? std::optional<std::string>("Other") : std::nullopt)
            << entries;
    }
}

TEST_F(MatcherTest, FinishesInMatchOrder)
{
    mac.file(prefs);
    mac.folder(support);
    const ItemPath cache = mac.folder(mac.userLibrary("Caches/com.example.tool"));
    auto app = mac.identity(tool);
    // Were the bundle owned by root it would need rights, and a certain match that needs rights
    // belongs to the needsPassword group, the last one, instead of leading the list.
    app.ownedByRoot = false;
    auto builder = FixtureMac::builder(mac.matcher(), app);
    // Proposed in an order that differs from the expected one, so the result cannot simply be the
    // order of arrival.
    builder.add(support, Kind::support, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
    builder.add(cache, Kind::caches, Tier::likely, Rule::r3, Reason::namedLike("Tool"));
    builder.add(prefs, Kind::preferences, Tier::certain, Rule::r1, Reason::exactID("com.example.tool"));
    builder.add(tool.path(), Kind::bundle, Tier::certain, Rule::bundle, Reason::theApp());

    const auto findings = builder.finish();
    std::vector<std::string> order;
    for (const auto& m : findings.matches)
        order.push_back(m.path.string());
    // The certain matches come first by group: bundle, preferences, support. The cache is last
    // because a likely match falls in the probably group whatever its kind.
    EXPECT_EQ(order,
              (std::vector<std::string>{tool.path().string(), prefs.string(), support.string(), cache.string()}));
    // The findings carry the identity the builder was made with, including the ownership flag
    // changed above.
    EXPECT_EQ(findings.app, app);
}
