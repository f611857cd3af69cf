/*
 * Runs the receipt step and the known apps step of the search against a fixture Mac and checks the
 * matches they leave. A test lays out files and receipts or known app rows first, then takes a
 * builder from search(), runs the step and compares the match at a path, as text, with the
 * expected facts or with noMatch. The builder collects the matches of all steps run on it, so what
 * an earlier step added can change what the receipt step does.
 */
#include "UninstallCore/finder/KnownAppPaths.h"
#include "UninstallCore/finder/LibrarySearch.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/finder/ReceiptFiles.h"

#include "testsupport/mac/MatchFacts.h"
#include "testsupport/mac/ToolSearchTest.h"

#include <gtest/gtest.h>

using namespace uninstall;
using testsupport::matchAt;
using testsupport::MatchFacts;
using testsupport::noMatch;

namespace {

class ReceiptSteps : public testsupport::ToolSearchTest {};

} // namespace

TEST_F(ReceiptSteps, TakesTheReceiptsOfTheApp)
{
    // This installed app has the ID com.example.tool.daemon, so the receipt of that name is its
    // own. Without it the ID would look like com.example.tool.pkg, which extends the tool's ID in
    // the same way and does belong to the tool.
    mac.app("Daemon", "com.example.tool.daemon");
    // An ID can belong by itself, or through the files of its receipt: com.example.suite says
    // nothing of the tool but lists Tool.app. The ID com.example.toolkit shares the leading text
    // only, without a dot after "tool", and must not match.
    const struct {
        const char* id;
        std::vector<std::string> files;
        bool belongs;
    } cases[] = {
        {"com.example.tool", {}, true},
        {"com.example.tool.plist", {}, true},
        {"com.example.tool.pkg", {}, true},
        {"com.example.LoginHelper", {}, true},
        {"com.example.tool.daemon", {}, false},
        {"com.example.toolkit", {}, false},
        {"com.example.suite", {"Applications/Tool.app", "Applications/Tool.app/Contents/Info.plist"}, true},
        {"com.example.other", {"Applications/Other.app"}, false},
    };
    for (const auto& c : cases)
        mac.receipt(c.id, c.files);

    // All receipts are in place before the one run of the step, so the cases also show that
    // receipts do not disturb each other.
    auto builder = search();
    finders::receiptFiles(builder);
    for (const auto& c : cases) {
        // The suffix is added to the whole ID. The receipt com.example.tool lies at
        // com.example.tool.plist, and the receipt com.example.tool.plist at
        // com.example.tool.plist.plist, so the two do not collide.
        const ItemPath record = mac.roots().receipts.appending(std::string(c.id) + ".plist");
        const MatchFacts expected{Kind::receipt, Tier::certain, Rule::r13, Reason::receiptRecord(c.id),
                                  std::nullopt,  c.id};
        EXPECT_EQ(matchAt(builder, record), c.belongs ? expected.description() : noMatch) << c.id;
    }
    // The suite's receipt lists both the bundle and its Info.plist, yet the step must add neither.
    EXPECT_FALSE(builder.matches().contains(tool.path())) << "the bundle is the search's own business";
    EXPECT_FALSE(builder.matches().contains(tool.path().appending("Contents/Info.plist")));
}

TEST_F(ReceiptSteps, OffersWhatTheReceiptLists)
{
    const std::string id = "com.example.tool.pkg";
    // The reason follows from the tier: a certain match is receiptListed, any other is
    // receiptOnly.
    const auto listed = [&](Tier tier, Rule rule) {
        const Reason reason = tier == Tier::certain ? Reason::receiptListed(id) : Reason::receiptOnly(id);
        return MatchFacts{Kind::receiptFile, tier, rule, reason, std::nullopt, id}.description();
    };
    // The receipt lists this folder and listed.dat but not unlisted.dat, so only the one file may
    // be offered and the folder has to stay.
    const ItemPath mixed = mac.folder(ItemPath("/Library/Application Support/Example"));
    const ItemPath mixedListed = mac.file(mixed.appending("listed.dat"));
    const ItemPath mixedUnlisted = mac.file(mixed.appending("unlisted.dat"));
    const ItemPath empty = mac.folder(ItemPath("/Library/Application Support/Empty"));
    // Everything in this folder is listed, so the folder is offered in place of its file.
    const ItemPath whole = mac.folder(ItemPath("/Library/Application Support/Whole"));
    const ItemPath wholeFile = mac.file(whole.appending("a"));
    // Both names in LaunchDaemons carry the tool's ID, which makes them certain where the other
    // listed items are only likely. The longer name is expected under a rule of its own, r2.
    const ItemPath daemon = mac.file(ItemPath("/Library/LaunchDaemons/com.example.tool.plist"));
    const ItemPath agent = mac.file(ItemPath("/Library/LaunchDaemons/com.example.tool.agent.plist"));
    // The target does not exist, so the step must look at the link itself; following it would make
    // the item seem missing.
    const ItemPath link = mac.link(ItemPath("/Library/Application Support/Example Link"), "/nowhere");
    const ItemPath ownSupport = mac.folder(mac.userLibrary("Application Support/com.example.tool"));
    const ItemPath ownData = mac.file(ownSupport.appending("data"));
    mac.folder(ItemPath("/usr/local/bin"));
    // Paths are relative to the root of the disk, with or without a leading "./". Files come
    // before their folders here, so a folder must take over a file that was listed earlier, as
    // Whole does with a.
    const ItemPath record = mac.receipt(id, std::vector<std::string>{
                                                "./Applications/Tool.app",
                                                "Library/Application Support/Example/listed.dat",
                                                "Library/Application Support/Example",
                                                "Library/Application Support/Empty",
                                                "Library/Application Support/Whole/a",
                                                "Library/Application Support/Whole",
                                                "Library/LaunchDaemons/com.example.tool.plist",
                                                "Library/LaunchDaemons/com.example.tool.agent.plist",
                                                "Library/Application Support/Example Link",
                                                "Library/Application Support/Missing",
                                                "Users/fixture/Library/Application Support/com.example.tool/data",
                                                "usr/local/bin",
                                            });

    auto builder = search();
    // The Library step finds the user's support folder first; another step's match at the record goes.
    finders::libraryTableStep(builder, mac.roots().homeLibrary(), true);
    // The match differs from the receipt's own in kind, tier, rule and reason, so the checks on
    // the record below can tell whether it was replaced.
    builder.add(record, Kind::preferences, Tier::kept, Rule::r19, Reason::anotherCopy("/Applications/Copy.app"));
    ASSERT_TRUE(builder.matches().contains(record));
    finders::receiptFiles(builder);

    EXPECT_EQ(matchAt(builder, mixed), noMatch) << "it holds an item the receipt does not list";
    EXPECT_EQ(matchAt(builder, mixedListed), listed(Tier::likely, Rule::r13));
    EXPECT_EQ(matchAt(builder, mixedUnlisted), noMatch);
    EXPECT_EQ(matchAt(builder, empty), listed(Tier::likely, Rule::r13));
    EXPECT_EQ(matchAt(builder, whole), listed(Tier::likely, Rule::r13));
    EXPECT_EQ(matchAt(builder, wholeFile), noMatch) << "it goes with its folder";
    EXPECT_EQ(matchAt(builder, daemon), listed(Tier::certain, Rule::r13));
    EXPECT_EQ(matchAt(builder, agent), listed(Tier::certain, Rule::r2));
    EXPECT_EQ(matchAt(builder, link), listed(Tier::likely, Rule::r13));
    EXPECT_EQ(matchAt(builder, ownData), noMatch) << "inside a folder an earlier step matched";
    // The whole list is compared: the existing /usr/local/bin is refused although the receipt
    // lists it, and the listed path that is missing on disk is not reported as refused.
    EXPECT_EQ(builder.refused(), (std::vector<ItemPath>{ItemPath("/usr/local/bin")}));

    const Match& recorded = builder.matches().at(record);
    EXPECT_EQ(MatchFacts::of(recorded).description(),
              (MatchFacts{Kind::receipt, Tier::certain, Rule::r13, Reason::receiptRecord(id), std::nullopt, id}
                   .description()));
    EXPECT_TRUE(recorded.needsRoot);
    EXPECT_EQ(recorded.size, mac.fs()->node(record)->bytes) << "the record's own bytes, not its blocks";
    EXPECT_LT(recorded.size, 4096);
    EXPECT_EQ(recorded.node, *mac.fs()->node(record));
}

TEST_F(ReceiptSteps, KeepsAListedFolderThatHoldsMoreThanItsListingShows)
{
    const std::string id = "com.example.tool.pkg";
    // A folder whose listing cannot be read looks empty.
    const ItemPath closed = mac.folder(ItemPath("/Library/Application Support/Closed"));
    const ItemPath closedFile = mac.file(closed.appending("a"));
    // The receipt lists both the folder and its file, so only the unreadable listing turns the
    // expected tier from likely to kept.
    mac.fs()->markUnlistable(closed.string());
    // A suite's folder that holds another installed app, which the receipt lists too.
    const ItemPath suite = mac.folder(ItemPath("/Applications/Suite"));
    // The receipt covers the bundle down to its Info.plist, so the suite's folder has no unlisted
    // item to save it. The installed app inside is what keeps it, and its name goes into the
    // reason.
    const auto other = mac.bundle(suite.appending("Other.app"), "com.example.other");
    mac.folder(ItemPath("/Library/Application Support/Open"));
    mac.receipt(id, std::vector<std::string>{
                        "Library/Application Support/Closed",
                        "Library/Application Support/Closed/a",
                        "Library/Application Support/Open",
                        "Applications/Suite",
                        "Applications/Suite/Other.app",
                        "Applications/Suite/Other.app/Contents",
                        "Applications/Suite/Other.app/Contents/Info.plist",
                    });
    // If the app did not count as installed, the suite's folder would not test the case it is
    // meant for.
    ASSERT_EQ(mac.installed().appsWithID("com.example.other").size(), 1u);

    auto builder = search();
    finders::receiptFiles(builder);
    const auto facts = [&](Tier tier, Reason reason) {
        return MatchFacts{Kind::receiptFile, tier, Rule::r13, std::move(reason), std::nullopt, id}.description();
    };
    EXPECT_EQ(matchAt(builder, closed), facts(Tier::kept, Reason::receiptOnly(id)));
    EXPECT_EQ(matchAt(builder, closedFile), noMatch);
    EXPECT_EQ(matchAt(builder, suite), facts(Tier::kept, Reason::sharedGroup({"Other"})));
    EXPECT_EQ(matchAt(builder, other.path()), noMatch);
    // The counterpart to Closed: this folder is empty too, but its listing can be read, so it is
    // offered.
    EXPECT_EQ(matchAt(builder, ItemPath("/Library/Application Support/Open")),
              facts(Tier::likely, Reason::receiptOnly(id)));
}

TEST_F(ReceiptSteps, KeepsTheRecordWhileAnotherCopyOfTheAppStaysInstalled)
{
    const auto copy = mac.userApp("Tool", "com.example.tool");
    // The receipt lists no files, so the record is matched by its ID alone.
    const ItemPath record = mac.receipt("com.example.tool", std::vector<std::string>{});

    auto builder = search();
    finders::receiptFiles(builder);
    EXPECT_EQ(matchAt(builder, record),
              (MatchFacts{Kind::receipt, Tier::kept, Rule::r19, Reason::anotherCopy(copy.path().string()), std::nullopt,
                          "com.example.tool"}
                   .description()));
    // A kept match still records that removing it would need root.
    EXPECT_TRUE(builder.matches().at(record).needsRoot);
}

TEST_F(ReceiptSteps, OffersThePlacesOfTheKnownAppsList)
{
    // The ID is in capitals and still has to match the tool. A leading ~ stands for the fixture
    // user's home, so the first place is the Vendor Cache folder made below.
    mac.knownApp("COM.EXAMPLE.TOOL", {"~/Library/Caches/Vendor Cache", "/Library/Application Support/Vendor/state"},
                 "https://example.com/one");
    mac.knownApp("com.example.tool", {"~/Library/Logs/Vendor", "~/Library/Preferences/vendor.link"},
                 "https://example.com/two");
    mac.knownApp("com.example.other", {"~/Library/Caches/Other Cache"});
    const ItemPath cache = mac.folder(mac.userLibrary("Caches/Vendor Cache"));
    const ItemPath state = mac.file(ItemPath("/Library/Application Support/Vendor/state"));
    const ItemPath dangling = mac.link(mac.userLibrary("Preferences/vendor.link"), "/nowhere");
    // The other app's folder does exist, so the missing match at it is due to the ID and not to an
    // absent place.
    const ItemPath otherCache = mac.folder(mac.userLibrary("Caches/Other Cache"));

    auto builder = search();
    finders::knownAppPaths(builder);
    // One expectation serves all three places. The link comes from the second row, but its match
    // still names the source of the first row for this app.
    const auto known =
        MatchFacts{Kind::support, Tier::likely, Rule::knownApp, Reason::knownApp("https://example.com/one")}
            .description();
    EXPECT_EQ(matchAt(builder, cache), known);
    EXPECT_EQ(matchAt(builder, state), known) << "a file is a place too";
    EXPECT_EQ(matchAt(builder, dangling), known) << "the first row's source";
    EXPECT_EQ(matchAt(builder, otherCache), noMatch);
    // The tool's two rows name four places. Logs/Vendor was not created, which leaves three.
    EXPECT_EQ(builder.matches().size(), 3u) << "the missing place adds nothing";
}
