/*
 * Tests how leftovers are sorted into those that surely belong to a removed app and the rest.
 * Evidence that an app is gone comes from journal runs, the Trash, container metadata and
 * installer receipts; a match must then also pass checks on name, age, kind, owner, entry count
 * and installed relatives. SureMac holds the fixture: a test fills it, sets removed and fs, and
 * then calls sure(), which builds the object under test from the state at that moment. Later tests
 * count disk reads, and the last one feeds in a real report from Leftovers.
 */
#include "UninstallCore/leftovers/Leftovers.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "platform/json/JSON.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/mac/CountingFileSystem.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::Date;
using testsupport::CountingFileSystem;
using testsupport::FixtureMac;

namespace {

constexpr double daySeconds = 86'400;

// The defaults describe a run that counts as a removal: an uninstall that moved a bundle. Tests
// change one argument at a time to make a run that must be skipped. The entry's path is the same
// in every run and says nothing about the identifiers.
JournalRun run(std::vector<std::string> ids, std::vector<std::string> names, Kind moved = Kind::bundle,
               Purpose purpose = Purpose::uninstall)
{
    JournalRun result;
    result.purpose = purpose;
    result.appIDs = std::move(ids);
    result.appNames = std::move(names);
    result.entries = {JournalEntry{.original = ItemPath("/Applications/X.app"), .kind = moved}};
    return result;
}

// Members are initialised in the order they are declared, so mac must stay above fs, which is
// taken from it.
struct SureMac {
    FixtureMac mac;
    // One removed app by default. Tests replace or extend the list before they call sure().
    std::vector<RemovedApp> removed{{.id = "com.example.tool", .name = "Tool"}};
    // What SureLeftovers reads through. Tests swap in a counting wrapper here, while leftover()
    // goes on writing through mac.fs(), so preparing files is not counted.
    FileSystemRef fs = mac.fs();

    /// A leftover match as the report gives it, for an item made `days` ago.
    Match leftover(std::string_view below, std::string_view id, Kind kind = Kind::preferences, double days = 31)
    {
        // A file is added only where nothing exists yet. A test can therefore create a folder at
        // the path first, and days then has no effect because the existing item keeps its own age.
        const ItemPath path = mac.userLibrary(below);
        if (!mac.fs()->node(path))
            mac.fs()->addFile(path, platform::bytesOf("data"), std::nullopt, days);
        // The size is the length of "data". The node is read back from the fixture, so that owner
        // and kind agree with what the disk holds. The default of 31 days lies just past the 30
        // that a sure leftover must exceed.
        return Match{.path = path,
                     .kind = kind,
                     .tier = Tier::likely,
                     .rule = Rule::r15,
                     .reason = Reason::leftover(std::string(id)),
                     .size = 4,
                     .node = *mac.fs()->node(path),
                     .needsRoot = false,
                     .clash = std::nullopt,
                     .label = std::nullopt,
                     .receipt = std::nullopt};
    }
    // Passes the user running the test as the owner to expect, which is why a match whose owner is
    // one higher counts as another user's.
    SureLeftovers sure(const SignatureReading* signatures = nullptr) const
    {
        return SureLeftovers(fs, mac.roots(), mac.installed(), FixtureMac::defaultNow(), removed, mac.receipts(),
                             signatures, platform::process::userID());
    }
};

} // namespace

TEST(SureLeftovers, TakesRemovedAppsFromUninstallRunsThatMovedABundle)
{
    // An app that was put back is no longer gone, so the whole run must be skipped although it
    // moved a bundle.
    JournalRun putBack = run({"com.a.put"}, {"Put"});
    putBack.putBack = Date::now();
    // The lists may differ in length: the third app has neither a name nor a team entry. Its name
    // falls back to the identifier and its team stays empty.
    JournalRun threeApps = run({"com.a.one", "com.a.two", "com.a.three"}, {"One", "Two"});
    threeApps.appTeams = std::vector<std::optional<std::string>>{"TEAM1", std::nullopt};
    const std::vector<JournalRun> runs{
        putBack,
        run({"com.a.reset"}, {"Reset"}, Kind::bundle, Purpose::reset),
        run({"com.a.items"}, {"Items"}, Kind::bundle, Purpose::items),
        run({"com.a.nobundle"}, {"No Bundle"}, Kind::preferences),
        threeApps,
        run({"com.a.one"}, {"Older One"}),
    };
    const auto removed = SureLeftovers::removedFromJournal(runs);
    // com.a.one appears twice because the list keeps one record for each app of each run, in the
    // order of the runs. Choosing between duplicates is left to the lookup by identifier.
    EXPECT_EQ(removed, (std::vector<RemovedApp>{
                           {.id = "com.a.one", .name = "One", .team = "TEAM1"},
                           {.id = "com.a.two", .name = "Two"},
                           {.id = "com.a.three", .name = "com.a.three"},
                           {.id = "com.a.one", .name = "Older One"},
                       }));

    SureMac f;
    f.removed = removed;
    // The lookup ignores letter case, and of two records for one identifier the earlier in the
    // list wins, here One over Older One.
    EXPECT_EQ(f.sure().name("COM.A.ONE"), "One") << "the newest run's record stays";
    // The reset run left no record, so there is no name to find and the identifier stands in for
    // it.
    EXPECT_EQ(f.sure().name("com.a.reset"), "com.a.reset");
    // An absent team is left out of the JSON altogether and not written as null.
    EXPECT_EQ(platform::encodeJSON(removed[1]), R"({"id":"com.a.two","name":"Two"})");
    EXPECT_EQ(platform::decodeJSON<RemovedApp>(R"({"id":"x.y.z","name":"Z","team":"T"})"),
              (RemovedApp{.id = "x.y.z", .name = "Z", .team = "T"}));
}

TEST(SureLeftovers, FindsEvidenceThatAnAppIsGone)
{
    SureMac f;
    // Without journal records, whatever is found below must come from the Trash, a container or a
    // receipt.
    f.removed = {};
    f.mac.trashedApp("Foo.APP", "com.foo.app");
    f.mac.trashedApp("Bar.app", "com.bar.app", "Bar Tool");
    f.mac.trashedApp("Baz.app", "");
    f.mac.fs()->addPlist(f.mac.roots().trash().appending("NoID.app/Contents/Info.plist").string(),
                         {{"CFBundleName", "X"}});
    // Inner.app is complete with an identifier but lies one folder deeper than the others, so what
    // keeps it from counting is its place.
    f.mac.fs()->addPlist(f.mac.roots().trash().appending("Deep/Inner.app/Contents/Info.plist").string(),
                         {{"CFBundleIdentifier", "com.deep.app"}});
    // The first argument names the folder, the second the identifier written in its metadata. They
    // may differ in letter case, as here, but a folder whose metadata names someone else proves
    // nothing about its own name.
    f.mac.containerMetadata("com.contained.app", "com.Contained.App");
    f.mac.containerMetadata("com.other.app", "com.someone.else");
    // The receipt's identifier has .pkg at the end and still answers for com.packaged.app. The
    // name comes from the outer app, not from the helper inside its bundle.
    f.mac.receipt("com.packaged.app.pkg", std::vector<std::string>{"Applications/Packaged.app",
                                                                   "Applications/Packaged.app/Contents/Helper.app"});
    // Gone.app is missing but Kept.app is put on disk below, under an identifier other than the
    // receipt's. One surviving app is enough to refuse the whole package as evidence.
    f.mac.receipt("com.kept.app", std::vector<std::string>{"Applications/Kept.app", "Applications/Gone.app"});
    f.mac.app("Kept", "com.kept.app.main");

    const auto sure = f.sure();
    EXPECT_EQ(sure.trashed().size(), 3u);
    EXPECT_EQ(sure.removedApp("com.foo.app"), (RemovedApp{.id = "com.foo.app", .name = "Foo"}));
    // The record carries the identifier as the caller spelled it, not as the Trash has it. The
    // name Bar Tool is the bundle's own and goes before the file name Bar.
    EXPECT_EQ(sure.removedApp("COM.BAR.APP"), (RemovedApp{.id = "COM.BAR.APP", .name = "Bar Tool"}));
    EXPECT_EQ(sure.removedApp("com.contained.app"),
              (RemovedApp{.id = "com.contained.app", .name = "com.contained.app"}));
    EXPECT_FALSE(sure.removedApp("com.other.app"));
    EXPECT_EQ(sure.removedApp("com.packaged.app"), (RemovedApp{.id = "com.packaged.app", .name = "Packaged"}));
    EXPECT_FALSE(sure.removedApp("com.kept.app")) << "one of the package's apps is still there";
    EXPECT_FALSE(sure.removedApp("com.deep.app")) << "only the top of the Trash is read";
    EXPECT_EQ(sure.name("com.unknown.app"), "com.unknown.app");
}

TEST(SureLeftovers, TakesOnlyWhatEveryTestLetsThrough)
{
    SureMac f;
    // Each record added here gives its app evidence of removal, so that a refusal further down
    // comes from another check. com.vendor.old meets the installed com.vendor.new, com.teamed.old
    // shares TEAM9 with an app of an unrelated identifier, and org.cups falls under a system
    // prefix.
    f.removed.push_back({.id = "com.vendor.old", .name = "Old"});
    f.removed.push_back({.id = "com.teamed.old", .name = "Teamed", .team = "TEAM9"});
    f.removed.push_back({.id = "org.cups.printing", .name = "Cups"});
    f.removed.push_back({.id = "com.example.deep", .name = "Deep"});
    f.removed.push_back({.id = "com.example.wide", .name = "Wide"});
    f.mac.app("New", "com.vendor.new");
    f.mac.app("Teammate", "net.other.mate").signature(R"({"team":"TEAM9"})");

    const Match sure = f.leftover("Preferences/com.example.tool.plist", "com.example.tool");
    // Differs from a sure match in the owner alone, so a refusal can have no other cause. The next
    // match does the same for needsRoot.
    const Match otherUser = [&] {
        Match match = f.leftover("Caches/com.example.tool", "com.example.tool", Kind::caches);
        match.node.owner += 1;
        return match;
    }();
    const Match rooted = [&] {
        Match match = f.leftover("Logs/com.example.tool.log", "com.example.tool", Kind::logs);
        match.needsRoot = true;
        return match;
    }();
    const Match gone = f.leftover("Cookies/com.example.tool.binarycookies", "com.example.tool", Kind::webData);
    // The match was made while the file existed and still carries its node. Moving the file
    // afterwards shows that the disk is asked again and the match not simply believed.
    ASSERT_TRUE(f.mac.fs()->move(gone.path, f.mac.userLibrary("Cookies/moved")));

    const ItemPath deep = f.mac.userLibrary("Caches/com.example.deep");
    const ItemPath wide = f.mac.userLibrary("Caches/com.example.wide");
    // Both folders must exist before leftover() is called for them, or it would put a plain file
    // at the path.
    f.mac.fs()->addFolder(deep.string(), std::nullopt, 40);
    f.mac.fs()->addFolder(wide.string(), std::nullopt, 40);
    // 20 folders and 1,980 files below one, 2,001 files below the other.
    for (int i = 0; i < 2'001; ++i) {
        // 99 files go into each folder: 0 to 98 into d0, and so on up to 1,979 in d19. The number
        // 1,980 would start a folder d20, which the condition below prevents, so the total is 20 +
        // 1,980 = 2,000 entries. Adding the same folder again for each of its files is harmless.
        const ItemPath inner = deep.appending("d" + std::to_string(i / 99));
        if (i < 1'980) {
            f.mac.fs()->addFolder(inner.string(), std::nullopt, 40);
            f.mac.fs()->addFile(inner.appending("f" + std::to_string(i)), platform::bytesOf("x"), std::nullopt, 40);
        }
        // Runs for all 2,001 numbers, which takes this folder one entry past the limit. Its files
        // lie side by side, while those of the other are nested, so entries at every depth have to
        // be counted.
        f.mac.fs()->addFile(wide.appending("f" + std::to_string(i)), platform::bytesOf("x"), std::nullopt, 40);
    }
    const Match deepMatch = f.leftover("Caches/com.example.deep", "com.example.deep", Kind::caches);
    const Match wideMatch = f.leftover("Caches/com.example.wide", "com.example.wide", Kind::caches);

    // Apart from the sure ones, each row breaks one rule. Identifiers are looked up without regard
    // to case, but the file's own name must match exactly. The age must be more than 30 days: 30
    // is refused, and 30 plus 1/86,400 of a day, one second, is accepted.
    const struct {
        const char* what;
        Match match;
        bool sure;
    } cases[] = {
        {"sure", sure, true},
        {"2,000 entries below", deepMatch, true},
        {"2,001 entries below", wideMatch, false},
        {"name in another case", f.leftover("Preferences/Com.Example.Tool.plist", "com.example.tool"), false},
        {"name with more after the suffix", f.leftover("Preferences/com.example.tool.plist.bak", "com.example.tool"),
         false},
        {"exactly 30 days old",
         f.leftover("Saved Application State/com.example.tool.savedState", "com.example.tool", Kind::savedState, 30),
         false},
        {"a second over 30 days",
         f.leftover("Logs/com.example.tool", "com.example.tool", Kind::logs, 30 + 1 / daySeconds), true},
        {"no evidence", f.leftover("Preferences/com.never.seen.plist", "com.never.seen"), false},
        {"an installed app of the vendor", f.leftover("Preferences/com.vendor.old.plist", "com.vendor.old"), false},
        {"an installed app of the team", f.leftover("Preferences/com.teamed.old.plist", "com.teamed.old"), false},
        {"a system prefix", f.leftover("Preferences/org.cups.printing.plist", "org.cups.printing"), false},
        {"a support folder", f.leftover("Application Support/com.example.tool", "com.example.tool", Kind::support),
         false},
        {"a launch agent", f.leftover("LaunchAgents/com.example.tool.plist", "com.example.tool", Kind::launchAgent),
         false},
        {"another user's", otherUser, false},
        {"needs administrator rights", rooted, false},
        {"deleted since", gone, false},
    };
    const auto value = f.sure();
    std::vector<Match> all;
    std::vector<Match> expected;
    for (const auto& item : cases) {
        // Judged one at a time here and all together below; both ways must give the same answer.
        EXPECT_EQ(value.isSure(item.match), item.sure) << item.what;
        all.push_back(item.match);
        if (item.sure)
            expected.push_back(item.match);
    }
    const auto [sureList, rest] = value.find(all);
    EXPECT_EQ(sureList, expected);
    // The list of sure matches keeps the order of the input, and the two sizes add up to the 16
    // cases: 3 sure and 13 others, so no match is dropped.
    EXPECT_EQ(sureList.size() + rest.size(), all.size());

    Match otherRule = sure;
    // Everything else is as in the sure match, so the rule alone decides: the same file reported
    // under r16 is refused.
    otherRule.rule = Rule::r16;
    EXPECT_FALSE(value.isSure(otherRule));
    EXPECT_EQ(SureLeftovers::vendorPrefix("com.vendor.app"), "com.vendor");
    // Empty parts between dots are skipped before the first two are taken. An identifier with a
    // single part is returned whole.
    EXPECT_EQ(SureLeftovers::vendorPrefix("..com..vendor.app"), "com.vendor");
    EXPECT_EQ(SureLeftovers::vendorPrefix("single"), "single");
}

TEST(SureLeftovers, ReadsEvidenceOncePerIdentifier)
{
    SureMac f;
    f.removed = {};
    f.mac.containerMetadata("com.contained.app", "com.contained.app", 40);
    auto counting = std::make_shared<CountingFileSystem>(f.mac.fs());
    // Must be set before sure() is called, since that is when the object receives its file system.
    f.fs = counting;
    const std::vector<Match> matches{
        f.leftover("Preferences/com.contained.app.plist", "com.contained.app", Kind::preferences, 40),
        f.leftover("Caches/com.contained.app", "com.contained.app", Kind::caches, 40),
        f.leftover("Logs/com.contained.app", "com.contained.app", Kind::logs, 40),
        f.leftover("Preferences/com.nobody.app.plist", "com.nobody.app", Kind::preferences, 40),
        f.leftover("Caches/com.nobody.app", "com.nobody.app", Kind::caches, 40),
    };
    const auto value = f.sure();
    // Drops whatever was read while the object was built, so the counts below belong to find()
    // alone.
    counting->reset();
    const auto [sure, rest] = value.find(matches);
    EXPECT_EQ(sure.size(), 3u);
    EXPECT_EQ(rest.size(), 2u);
    const ItemPath metadata =
        f.mac.userLibrary("Containers/com.contained.app/.com.apple.containermanagerd.metadata.plist");
    // Three matches share this identifier but the metadata is read once. For com.nobody.app the
    // one read finds nothing, so a missing container is remembered as well as a found one.
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::read, metadata), 1);
    EXPECT_EQ(
        counting->count(CountingFileSystem::Operation::read,
                        f.mac.userLibrary("Containers/com.nobody.app/.com.apple.containermanagerd.metadata.plist")),
        1);
}

TEST(SureLeftovers, LooksOnlyForContainersTheFolderHolds)
{
    SureMac f;
    f.removed = {};
    f.mac.containerMetadata("com.contained.app", "com.contained.app", 40);
    // The folder's name in the other Unicode form than the identifier's: the same path.
    const std::string decomposed = "com.cafe\u0301.app";
    // The folder is named with é as one character while its metadata spells it as e plus an
    // accent.
    f.mac.containerMetadata("com.caf\u00E9.app", decomposed, 40);
    auto counting = std::make_shared<CountingFileSystem>(f.mac.fs());
    f.fs = counting;
    const auto value = f.sure();
    const auto metadataReads = [&](std::string_view id) {
        return counting->count(
            CountingFileSystem::Operation::read,
            f.mac.userLibrary("Containers/" + std::string(id) + "/.com.apple.containermanagerd.metadata.plist"));
    };
    const ItemPath containers = f.mac.userLibrary("Containers");

    counting->reset();
    // Calls that are given the same cache share what they learn about the disk. Calls without one
    // stand alone, so the loop below can check that both give the same names.
    SureLeftovers::Cache pass;
    for (const std::string id : {"com.gone.one", "com.gone.two", "com.contained.app", "com.gone.three"})
        EXPECT_EQ(value.name(id, pass), value.name(id)) << id;
    // By now the Containers folder has been listed and the answer depends on that listing.
    // Comparing names byte by byte would miss this folder, because it is asked for in the other
    // Unicode form.
    EXPECT_EQ(value.removedApp(decomposed, pass), (RemovedApp{.id = decomposed, .name = decomposed}));
    // The calls without a cache also meet missing containers, but they do not list the folder, so
    // the count stays at one.
    EXPECT_EQ(counting->count(CountingFileSystem::Operation::children, containers), 1)
        << "listed at the first container missing";
    EXPECT_EQ(metadataReads("com.gone.one"), 2) << "once in the pass, once alone";
    // This read belongs to the call without a cache. In the shared pass the listing already shows
    // that the container is missing, so nothing is read there. com.contained.app is in the listing
    // and is read in both calls.
    EXPECT_EQ(metadataReads("com.gone.two"), 1);
    EXPECT_EQ(metadataReads("com.gone.three"), 1);
    EXPECT_EQ(metadataReads("com.contained.app"), 2);

    // A folder that cannot be listed leaves every identifier to its own read.
    f.mac.fs()->markUnlistable(containers.string());
    counting->reset();
    // A fresh cache is needed, since the earlier one already holds the listing and would hide the
    // failure.
    SureLeftovers::Cache blind;
    for (const std::string id : {"com.gone.one", "com.gone.two"})
        EXPECT_EQ(value.name(id, blind), id);
    // Taking a failed listing for an empty folder would make this zero and lose evidence that a
    // read could have found.
    EXPECT_EQ(metadataReads("com.gone.two"), 1);
}

TEST(SureLeftovers, CountsLeftoversByRemovedAppName)
{
    SureMac f;
    // Two identifiers share the name Tool, so their leftovers are added together under it.
    f.removed = {{.id = "com.example.tool", .name = "Tool"},
                 {.id = "com.example.toolhelper", .name = "Tool"},
                 {.id = "com.example.zeta", .name = "Zeta"}};
    std::vector<Match> matches{
        f.leftover("Preferences/com.example.zeta.plist", "com.example.zeta"),
        f.leftover("Preferences/com.example.tool.plist", "com.example.tool"),
        f.leftover("Caches/com.example.toolhelper", "com.example.toolhelper", Kind::caches),
        f.leftover("Caches/com.unknown.app", "com.unknown.app", Kind::caches),
    };
    Match installer = matches[0];
    // This reason names no app, so the match adds to no count: Zeta stays at 1 although the copied
    // match belongs to its file.
    installer.reason = Reason::installerUnknown();
    matches.push_back(installer);
    // Sorted by name without regard to case, since in byte order the capitals of Tool and Zeta
    // would come before com.unknown.app. The counts play no part: Tool has the most and stands
    // second.
    EXPECT_EQ(f.sure().appCounts(matches),
              (std::vector<std::pair<std::string, int>>{{"com.unknown.app", 1}, {"Tool", 2}, {"Zeta", 1}}));
}

TEST(SureLeftovers, FollowsTheReportOfLeftovers)
{
    SureMac f;
    // The two files are alike in folder, age and content. The journal record for com.example.tool
    // is the one thing that separates them.
    f.mac.fs()->addFile(f.mac.userLibrary("Preferences/com.example.tool.plist"), platform::bytesOf("x"), std::nullopt,
                        31);
    f.mac.fs()->addFile(f.mac.userLibrary("Preferences/com.example.other.plist"), platform::bytesOf("x"), std::nullopt,
                        31);
    const Leftovers leftovers{.fs = f.mac.fs(),
                              .roots = f.mac.roots(),
                              .installed = f.mac.installed(),
                              .now = FixtureMac::defaultNow(),
                              .knownToSystem = {}};
    // The matches come from Leftovers itself and not from the helper, so this fails if the rule,
    // reason or kind that it reports no longer fits what SureLeftovers accepts.
    const auto [sure, rest] = f.sure().find(leftovers.matches([] { return false; }));
    ASSERT_EQ(sure.size(), 1u);
    EXPECT_EQ(sure[0].path.name(), "com.example.tool.plist");
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].path.name(), "com.example.other.plist");
}
