/*
 * Checks how a Preview splits the items of a Plan into those that move and those that stay, each
 * of the latter with a reason, and when an Approval can be had from it. The fixture supplies an
 * in-memory Mac with its safety rules and its Trash; a test puts files on it, makes matches for
 * them, builds a plan and reads both lists of the preview. Two wrappers count the questions put to
 * the Trash and to the file system, which shows how much a preview looks at the disk. One test
 * goes on to hand an approval to the Remover.
 */
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/Preview.h"
#include "UninstallCore/removal/Remover.h"
#include "UninstallCore/trash/MemoryTrash.h"

#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

using namespace uninstall;
using testsupport::foundMatch;

namespace {

using Why = Preview::Why;

// The order of the members matters: safety and trash are made from mac, so mac has to be declared,
// and thereby constructed, before them.
struct PreviewFixture {
    testsupport::FixtureMac mac;
    Safety safety{mac.roots()};
    // The 7 is a device number. A file that a test puts on device 7 is one this Trash can't take,
    // which is how the noTrash case comes about.
    MemoryTrash trash{mac.fs(), mac.roots().trash(), {7}};

    PreviewFixture() { mac.folder(mac.roots().trash()); }

    ItemPath file(std::string_view below) { return mac.file(mac.userLibrary(below)); }
    // Makes a match for something already on the fixture's disk; the tests create the file with
    // file() first.
    Match found(std::string_view below, Tier tier = Tier::certain, Kind kind = Kind::caches)
    {
        return foundMatch(*mac.fs(), mac.userLibrary(below), kind, tier);
    }
    // The defaults stand for the plain case: no app is running and no function allows items that
    // need root, so such items stay with needsPassword.
    Preview preview(Plan plan, std::set<std::string> running = {}, std::function<bool(const Match&)> allowed = nullptr)
    {
        return Preview(std::move(plan), trash, safety, {.running = running, .fs = mac.fs().get(), .allowed = allowed});
    }
};

// Cuts the base and the slash after it off each path. With the base "/Users/u/Library", 16
// characters long, "/Users/u/Library/Caches/a" is cut at 17 and gives "Caches/a". The paths must
// lie below the base, as nothing checks this. The preview's order is kept.
std::vector<std::string> movingPaths(const Preview& preview, const ItemPath& base)
{
    std::vector<std::string> paths;
    for (const auto& match : preview.moving())
        paths.push_back(match.path.string().substr(base.string().size() + 1));
    return paths;
}

// Adds the reason after a space, so one string checks both, as in "Caches/item unticked".
std::vector<std::string> stayingPaths(const Preview& preview, const ItemPath& base)
{
    std::vector<std::string> paths;
    for (const auto& item : preview.staying())
        paths.push_back(item.match.path.string().substr(base.string().size() + 1) + " " +
                        std::string(rawValue(item.why)));
    return paths;
}

} // namespace

TEST(Preview, AFolderHoldingAKeptItemStaysAndItsTickedItemsMoveOneByOne)
{
    PreviewFixture f;
    f.file("Caches/com.example.tool/a");
    f.file("Caches/com.example.tool/b");
    f.file("Caches/com.example.tool/c");
    f.file("Caches/com.example.tool.helper/x");
    f.file("Caches/com.example.tool.helper/y");
    // Two folders that differ in what they hold back. The first contains a kept item and so can't
    // move as a whole; the second contains only an unticked one, which doesn't stop it. The name
    // of the second begins with that of the first, yet it isn't inside it.
    const Plan plan(Purpose::uninstall, {},
                    {f.found("Caches/com.example.tool"), f.found("Caches/com.example.tool/a"),
                     f.found("Caches/com.example.tool/b", Tier::kept),
                     f.found("Caches/com.example.tool/c", Tier::likely), f.found("Caches/com.example.tool.helper"),
                     f.found("Caches/com.example.tool.helper/x", Tier::likely),
                     f.found("Caches/com.example.tool.helper/y")});
    const Preview preview = f.preview(plan);
    const ItemPath base = f.mac.userLibrary();
    // The unticked item in the second folder goes with it and holds nothing; the ticked one inside it
    // goes with it too.
    EXPECT_EQ(movingPaths(preview, base),
              (std::vector<std::string>{"Caches/com.example.tool/a", "Caches/com.example.tool.helper"}));
    // An unticked item is listed as staying even when its folder takes it along, as with
    // "helper/x". The folder that is held comes last although it stands first in the plan.
    EXPECT_EQ(stayingPaths(preview, base), (std::vector<std::string>{
                                               "Caches/com.example.tool/b kept",
                                               "Caches/com.example.tool/c unticked",
                                               "Caches/com.example.tool.helper/x unticked",
                                               "Caches/com.example.tool holdsStaying",
                                           }));
    EXPECT_EQ(preview.plan(), plan);
    // Items that stay don't prevent an approval as long as something moves.
    EXPECT_TRUE(Approval::of(preview));
}

TEST(Preview, AFileNeverHoldsWhatStartsWithItsPath)
{
    PreviewFixture f;
    f.file("Caches/com.example.tool");
    // A kept item would hold back a folder above it. Here only the path is moved below
    // "com.example.tool", which is a file on the disk and can't contain anything, so the file
    // moves all the same.
    Match inside = f.found("Caches/com.example.tool", Tier::kept);
    inside.path = inside.path.appending("inside");
    const Plan plan(Purpose::uninstall, {}, {f.found("Caches/com.example.tool"), inside});
    const Preview preview = f.preview(plan);
    EXPECT_EQ(movingPaths(preview, f.mac.userLibrary()), (std::vector<std::string>{"Caches/com.example.tool"}));
}

TEST(Preview, DecidesEachItemByTheFirstRuleThatHolds)
{
    PreviewFixture f;
    const AppIdentity app = testsupport::plainApp("/Applications/Tool.app", "com.example.tool");
    f.mac.folder(app.path.appending("Contents"));
    // The text of a path below this link lies in Caches, but the link leads elsewhere.
    f.mac.fs()->addLink(f.mac.userLibrary("Caches/Linked").string(), "/elsewhere");
    f.file("Caches/noTrash");
    f.mac.fs()->setDevice(f.mac.userLibrary("Caches/noTrash"), 7);
    f.mac.file(f.mac.roots().home.appending("Documents/mine.txt"));

    // One item with its tick and the outcome expected in four settings: all root items allowed,
    // none allowed, a sweep, and the app running. An empty outcome means that the item isn't
    // listed as staying.
    struct Case {
        Match match;
        bool tick;
        std::optional<Why> allowedSome;
        std::optional<Why> allowedNone;
        std::optional<Why> sweep;
        std::optional<Why> running;
    };
    // Builds the match by hand without asking the disk, because several of the paths are never
    // created.
    const auto match = [&](std::string_view path, Tier tier = Tier::certain) {
        Match m;
        m.path = ItemPath(path);
        m.tier = tier;
        m.kind = Kind::caches;
        return m;
    };
    const auto lib = [&](std::string_view below) { return f.mac.userLibrary(below).string(); };
    // Both are info items. The one inside the planned app belongs to the app and appears in
    // neither list; the one outside it is reported as kept.
    Match inside = match("/Applications/Tool.app/Contents", Tier::info);
    Match outside = match(lib("Caches/info"), Tier::info);
    Match kept = match(lib("Caches/kept"), Tier::kept);
    Match root = match(lib("Caches/root"));
    root.needsRoot = true;
    f.file("Caches/root");
    // Copied after needsRoot was set, so the two differ only in path and, through the table, in
    // their tick.
    Match rootUnticked = root;
    rootUnticked.path = ItemPath(lib("Caches/rootUnticked"));
    f.file("Caches/rootUnticked");
    Match clash = match(lib("Caches/clash"));
    clash.clash = "Other";
    Match refused = match(f.mac.roots().home.appending("Documents/mine.txt").string());
    Match linked = match(lib("Caches/Linked/x"));
    Match noTrash = match(lib("Caches/noTrash"));
    Match unticked = match(lib("Caches/unticked"), Tier::likely);
    Match moves = match(lib("Caches/moves"));
    f.file("Caches/moves");

    const std::optional<Why> none;
    // The columns show which rule comes first. A ticked item of a running app stays as running,
    // whether or not it also has a clash, is refused or needs the password. An unticked item that
    // needs root stays as needsPassword unless allowed, and only then as unticked. Kept comes
    // before all of these.
    const Case cases[] = {
        {inside, false, none, none, none, none},
        {outside, false, Why::kept, Why::kept, Why::kept, Why::kept},
        {kept, false, Why::kept, Why::kept, Why::kept, Why::kept},
        {root, true, none, Why::needsPassword, Why::needsPassword, Why::running},
        {rootUnticked, false, Why::unticked, Why::needsPassword, Why::needsPassword, Why::needsPassword},
        {clash, true, Why::clash, Why::clash, Why::clash, Why::running},
        {refused, true, Why::refused, Why::refused, Why::refused, Why::running},
        {linked, true, Why::refused, Why::refused, Why::refused, Why::running},
        {noTrash, true, Why::noTrash, Why::noTrash, Why::noTrash, Why::running},
        {unticked, false, Why::unticked, Why::unticked, Why::unticked, Why::unticked},
        {moves, true, none, none, none, Why::running},
    };
    for (const Case& c : cases) {
        // With a single item in the plan, the first entry of the staying list is the decision on
        // that item.
        Plan plan(Purpose::uninstall, {app}, {c.match});
        // Needed for the clash, which doesn't start ticked, and for the certain item that must be
        // unticked. For the kept and info items it changes nothing.
        plan.setTick(c.match.path, c.tick);
        const auto decision = [&](const Preview& preview) -> std::optional<Why> {
            if (!preview.staying().empty())
                return preview.staying().front().why;
            // When nothing stays, the item has to be in the moving list, unless it is the info
            // item inside the app, which is left out of both.
            EXPECT_EQ(preview.moving().empty(), c.match.tier == Tier::info) << c.match.path.string();
            return std::nullopt;
        };
        const auto trace = c.match.path.string();
        EXPECT_EQ(decision(f.preview(plan, {}, [](const Match&) { return true; })), c.allowedSome) << trace;
        EXPECT_EQ(decision(f.preview(plan)), c.allowedNone) << trace;
        EXPECT_EQ(decision(Preview::forSweep(plan, f.trash, f.safety, {.fs = f.mac.fs().get()})), c.sweep) << trace;
        EXPECT_EQ(decision(f.preview(plan, {"com.example.tool"})), c.running) << trace;
        // IDs of running apps are compared with regard to case: in capitals the ID isn't the
        // planned app's, so the outcome is the same as with nothing running.
        EXPECT_EQ(decision(f.preview(plan, {"COM.EXAMPLE.TOOL"})), c.allowedNone) << trace;
    }
}

TEST(Preview, ReceiptRecordsInTheReceiptsFolderMoveDespiteTheSafetyRules)
{
    PreviewFixture f;
    const ItemPath receipts = f.mac.roots().receipts;
    // Puts a record below the receipts folder and marks it as needing root, as the exception for
    // receipts demands.
    const auto receipt = [&](std::string_view name) {
        const ItemPath path = f.mac.file(receipts.appending(name));
        Match match = foundMatch(*f.mac.fs(), path, Kind::receipt);
        match.needsRoot = true;
        return match;
    };
    const Match plist = receipt("com.example.tool.plist");
    const Match bom = receipt("com.example.tool.bom");
    const Match deeper = receipt("deeper/com.example.tool.plist");
    Match notRoot = receipt("com.example.other.plist");
    notRoot.needsRoot = false;
    // Makes sure that the safety rules do refuse this path. Otherwise its move below would prove
    // nothing about the exception.
    ASSERT_TRUE(f.safety.refusalFor(plist.path));

    // The exception asks for all of it at once: a .plist, directly in the receipts folder, that
    // needs root. Each of the other three matches misses exactly one of these.
    EXPECT_TRUE(isReceiptPlist(plist, f.safety));
    EXPECT_FALSE(isReceiptPlist(bom, f.safety));
    EXPECT_FALSE(isReceiptPlist(deeper, f.safety));
    EXPECT_FALSE(isReceiptPlist(notRoot, f.safety));

    Plan plan(Purpose::uninstall, {}, {plist, bom, deeper, notRoot});
    // Receipts don't start ticked with this constructor, so without this they would stay as
    // unticked and hide the refusals.
    plan.tickAll(true);
    // Root items are allowed here, so that a missing password can't be the reason why a record
    // stays.
    const Preview preview = f.preview(plan, {}, [](const Match&) { return true; });
    ASSERT_EQ(preview.moving().size(), 1u);
    EXPECT_EQ(preview.moving()[0].path, plist.path);
    EXPECT_EQ(stayingPaths(preview, receipts),
              (std::vector<std::string>{"com.example.tool.bom refused", "deeper/com.example.tool.plist refused",
                                        "com.example.other.plist refused"}));
    EXPECT_EQ(preview.passwordItemCount(), 1);
}

TEST(Approval, NeedsSomethingToMoveAndNoTickedClashOrRunningApp)
{
    PreviewFixture f;
    std::vector<Match> items;
    for (int i = 0; i < 20; ++i) {
        f.file("Caches/item" + std::to_string(i));
        items.push_back(f.found("Caches/item" + std::to_string(i)));
    }
    f.file("Caches/clash");
    Match clash = f.found("Caches/clash");
    clash.clash = "Other";
    items.push_back(clash);

    // The twenty plain items start ticked and the clash doesn't, which is why an approval is
    // possible at first.
    Plan plan(Purpose::uninstall, {}, items);
    EXPECT_EQ(f.preview(plan).moving().size(), 20u);
    EXPECT_TRUE(Approval::of(f.preview(plan)));
    // The clash itself doesn't move, so the moving list is unchanged at 20. The approval is
    // refused because the clash is ticked, not because too little is left to move.
    plan.setTick(clash.path, true);
    EXPECT_EQ(f.preview(plan).moving().size(), 20u);
    EXPECT_FALSE(Approval::of(f.preview(plan)));

    // Nothing ticked means nothing to move, and that alone rules out an approval.
    plan.tickAll(false);
    EXPECT_FALSE(Approval::of(f.preview(plan)));

    const AppIdentity app = testsupport::plainApp("/Applications/Tool.app", "com.example.tool");
    // The app has to be among the plan's apps for its running to matter. The same plan is approved
    // when only some other app is running.
    const Plan running(Purpose::uninstall, {app}, {items.front()});
    EXPECT_FALSE(Approval::of(f.preview(running, {"com.example.tool"})));
    EXPECT_TRUE(Approval::of(f.preview(running, {"com.example.other"})));
}

TEST(Preview, SumsAndNamesWhatMoves)
{
    PreviewFixture f;
    AppIdentity withExtension = testsupport::plainApp("/Applications/Tool.app", "com.example.tool");
    withExtension.systemExtensions = {"com.example.tool.driver"};
    AppIdentity staysBehind = testsupport::plainApp("/Applications/Kept.app", "com.example.kept");
    staysBehind.systemExtensions = {"com.example.kept.driver"};
    // Creating a file inside each bundle also puts the bundle's folder on the disk, so a match can
    // be made for it.
    f.mac.file(withExtension.path.appending("Contents/Info.plist"));
    f.mac.file(staysBehind.path.appending("Contents/Info.plist"));
    f.mac.file(f.mac.localLibrary("LaunchDaemons/com.example.tool.plist"));
    f.file("Caches/com.example.tool");

    Match daemon =
        foundMatch(*f.mac.fs(), f.mac.localLibrary("LaunchDaemons/com.example.tool.plist"), Kind::launchDaemon);
    daemon.needsRoot = true;
    // The second app is in the plan, but its bundle is kept and won't move.
    Match kept = foundMatch(*f.mac.fs(), staysBehind.path, Kind::bundle, Tier::kept);
    const Plan plan(
        Purpose::uninstall, {withExtension, staysBehind},
        {foundMatch(*f.mac.fs(), withExtension.path, Kind::bundle), kept, daemon, f.found("Caches/com.example.tool")});
    const Preview preview = f.preview(plan, {}, [](const Match&) { return true; });
    ASSERT_EQ(preview.moving().size(), 3u);
    std::int64_t total = 0;
    for (const auto& match : preview.moving())
        total += match.size;
    EXPECT_EQ(preview.movingSize(), total);
    EXPECT_EQ(preview.passwordItemCount(), 1);
    EXPECT_TRUE(preview.movesRootLaunchItems());
    // Only an app whose bundle moves is named, so the kept app is left out although it has a
    // system extension too.
    const auto apps = preview.appsWithSystemExtensions();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].bundleID, "com.example.tool");

    // Without permission for root items the daemon stays, and with it go both the password count
    // and the mark for root launch items.
    const Preview without = f.preview(plan);
    EXPECT_FALSE(without.movesRootLaunchItems());
    EXPECT_EQ(without.passwordItemCount(), 0);
}

namespace {

/// The Trash of the fixture, counting the items it is asked about.
class AskedTrash final : public Trash {
public:
    // Keeps a reference only, so the wrapped Trash must outlive this object.
    explicit AskedTrash(Trash& inner) : inner_(inner) {}
    bool canTrash(const ItemPath& path) const override
    {
        ++asked;
        return inner_.canTrash(path);
    }
    platform::Result<ItemPath> move(const ItemPath& path) override { return inner_.move(path); }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        return inner_.putBack(trashed, original);
    }
    // Mutable because canTrash() is const and still has to count. The test's stop function reads
    // it while the preview is being made.
    mutable int asked = 0;

private:
    Trash& inner_;
};

/// The file system of the fixture, counting the questions about links above a path.
class LinkAskedFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    // Counts the question and passes it on, so the answers are those of the wrapped file system.
    bool hasLinkAbove(const ItemPath& path) const override
    {
        ++asked;
        return base().hasLinkAbove(path);
    }
    mutable int asked = 0;
};

} // namespace

// A Stop while the preview looks at the disk: the items not looked at yet are left unchecked, each in
// the list it would take without the disk, and the remover moves none of what such a preview holds.
TEST(Preview, AStopCutsTheLooksShortAndWhatWasNotLookedAtNeverMoves)
{
    PreviewFixture f;
    std::vector<Match> items;
    for (const char* name : {"one", "two", "three", "four", "five"}) {
        f.file(std::string("Caches/com.example.tool/") + name);
        items.push_back(f.found(std::string("Caches/com.example.tool/") + name));
    }
    Plan plan(Purpose::uninstall, {}, items);
    // The fifth item stays for a reason that needs no look at the disk, so it is listed as
    // unticked even though the preview stops before it.
    plan.setTick(items[4].path, false);
    AskedTrash trash(f.trash);
    // Stop turns true once the Trash has been asked twice, that is after "one" and "two". "three"
    // and "four" are never checked, yet they are listed as moving, since that is where they belong
    // going by the plan alone. Only cut() tells such a preview from a complete one.
    const Preview preview(plan, trash, f.safety, {.running = {}, .fs = f.mac.fs().get(), .allowed = {}, .stop = [&] {
                                                      return trash.asked >= 2;
                                                  }});
    EXPECT_EQ(trash.asked, 2);
    EXPECT_TRUE(preview.cut());
    EXPECT_EQ(movingPaths(preview, f.mac.userLibrary("Caches")),
              (std::vector<std::string>{"com.example.tool/one", "com.example.tool/two", "com.example.tool/three",
                                        "com.example.tool/four"}));
    EXPECT_EQ(stayingPaths(preview, f.mac.userLibrary("Caches")),
              std::vector<std::string>{"com.example.tool/five unticked"});

    // A cut preview can still be approved; it is the remover that must hold back.
    const auto approval = Approval::of(preview);
    ASSERT_TRUE(approval);
    std::unordered_set<ItemPath> current;
    for (const Match& item : items)
        current.insert(item.path);
    // All five paths are given as current and this run's own stop never fires, so the cause of the
    // skips is the cut preview. The four skipped are its whole moving list, including the two
    // items that had been looked at.
    const JournalRun run =
        Remover(f.mac.fs(), std::make_shared<MemoryTrash>(f.mac.fs(), f.mac.roots().trash()), f.safety)
            .run(*approval, current, {.stop = [] { return false; }});
    EXPECT_TRUE(run.entries.empty());
    ASSERT_EQ(run.skipped.size(), 4u);
    for (const Skip& skip : run.skipped)
        EXPECT_EQ(skip.why, Skip::Why::stopped) << skip.path.string();

    const Preview whole = f.preview(plan);
    EXPECT_FALSE(whole.cut());
}

// What lies above an item is the same for every item of its folder: one question per folder.
TEST(Preview, AsksAboutLinksAboveOncePerFolder)
{
    PreviewFixture f;
    std::vector<Match> items;
    for (const char* name : {"Caches/com.example.tool/a", "Caches/com.example.tool/b", "Caches/com.example.tool/c",
                             "Preferences/com.example.tool.plist", "Preferences/com.example.tool.more.plist"}) {
        f.file(name);
        items.push_back(f.found(name));
    }
    // The items below the link form a third folder, one whose answer is yes.
    f.mac.fs()->addLink(f.mac.userLibrary("Caches/Linked").string(), "/elsewhere");
    for (const char* name : {"Caches/Linked/x", "Caches/Linked/y"}) {
        Match linked;
        linked.path = f.mac.userLibrary(name);
        linked.kind = Kind::caches;
        items.push_back(linked);
    }
    const Plan plan(Purpose::uninstall, {}, items);
    const LinkAskedFileSystem fs(f.mac.fs());
    const Preview preview(plan, f.trash, f.safety, {.running = {}, .fs = &fs, .allowed = {}});
    // Seven items but three folders: com.example.tool, Preferences and Linked. The yes for Linked
    // is reused like the others, and both of its items are refused after one question.
    EXPECT_EQ(fs.asked, 3);
    EXPECT_EQ(preview.moving().size(), 5u);
    EXPECT_EQ(stayingPaths(preview, f.mac.userLibrary("Caches")),
              (std::vector<std::string>{"Linked/x refused", "Linked/y refused"}));
}

// What lies inside a moving folder goes with it, wherever it stands in the plan and however its folder's
// name is composed; what lies beside the folder, or in a folder whose name only starts with its name,
// moves on its own. Plans of ASCII paths alone, and plans with others, which compare as their texts'
// canonical forms do.
TEST(Preview, WhatLiesInsideAMovingFolderGoesWithItWhereverItStands)
{
    PreviewFixture f;
    // The files are created under the composed form of the name, and this is also the form the
    // folder has in the plan.
    const std::string cafe = "Caches/Caf\u00e9";
    for (const std::string& name :
         {cafe + "/x", cafe + "/y", std::string("Caches/Tool/a"), std::string("Caches/Tool/b"),
          std::string("Caches/Sub/c"), std::string("Caches/Subway/d")})
        f.file(name);
    Match inDecomposed = f.found(cafe + "/y");
    // The same file with its folder's name decomposed, so the path doesn't begin with the folder's
    // bytes. A plain comparison of the texts would let it move a second time on its own.
    inDecomposed.path = f.mac.userLibrary("Caches/Cafe\u0301/y");
    const Match sub = f.found("Caches/Sub");
    // "Subway" begins with "Sub" but is another folder, so this item must move by itself.
    const Match subway = f.found("Caches/Subway/d");
    const Match inSub = f.found("Caches/Sub/c");
    const Match a = f.found("Caches/Tool/a");
    const Match b = f.found("Caches/Tool/b");
    // The folders stand after some or all of their items, so a check that only looked back at
    // earlier entries would miss them. In the first case "Sub/c" comes before "Sub" and still goes
    // with it, while "Tool/a" and "Tool/b" move singly because "Tool" is not in the plan.
    const struct {
        std::vector<Match> items;
        std::vector<std::string> moving;
    } cases[] = {
        {{a, inSub, subway, sub, b}, {"Tool/a", "Subway/d", "Sub", "Tool/b"}},
        {{subway, sub, inSub}, {"Subway/d", "Sub"}},
        {{a, f.found(cafe), inSub, f.found(cafe + "/x"), subway, inDecomposed, sub, b},
         {"Tool/a", "Caf\u00e9", "Subway/d", "Sub", "Tool/b"}},
    };
    for (const auto& c : cases) {
        const Preview preview = f.preview(Plan(Purpose::uninstall, {}, c.items));
        EXPECT_EQ(movingPaths(preview, f.mac.userLibrary("Caches")), c.moving);
        // An item that goes along with its folder is in neither list: it isn't moved by itself and
        // isn't reported as staying.
        EXPECT_EQ(stayingPaths(preview, f.mac.userLibrary("Caches")), std::vector<std::string>{});
    }
}
