#include "UninstallCore/removal/Remover.h"
#include "UninstallCore/trash/MemoryTrash.h"

#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace uninstall;
using testsupport::foundMatch;
using testsupport::originals;
using testsupport::skips;

namespace {

/// The Trash for items that need administrator rights, moving a whole batch in one call: a Trash
/// folder of its own in the fixture, failing the items it is told to fail.
class BatchTrash final : public Trash {
public:
    BatchTrash(std::shared_ptr<MemoryFileSystem> fs, ItemPath folder, std::set<ItemPath> failing)
        : inner_(std::move(fs), std::move(folder)), failing_(std::move(failing))
    {
    }

    // Counts calls of moveAll, not items, so a test can tell one batch of four from four moves.
    int batches = 0;

    bool canTrash(const ItemPath& path) const override { return inner_.canTrash(path); }
    // Fails before the inner Trash is asked, so a failing item stays where it is in the fixture.
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        if (failing_.contains(path))
            return platform::FileError::writeUnknown("Finder didn’t move it");
        return inner_.move(path);
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        return inner_.putBack(trashed, original);
    }
    std::vector<platform::Result<ItemPath>> moveAll(const std::vector<ItemPath>& paths) override
    {
        ++batches;
        // The base class carries the batch out through the virtual move(), so the failing items
        // are caught there and each path gets its own result.
        return Trash::moveAll(paths);
    }
    std::optional<ItemPath> folderFor(const ItemPath& path) const override { return inner_.folderFor(path); }

private:
    MemoryTrash inner_;
    std::set<ItemPath> failing_;
};

/// Throws on every move, as a broken back end might.
class ThrowingTrash final : public Trash {
public:
    // Has to agree, or the item would be skipped for want of a Trash and the throwing move never
    // reached.
    bool canTrash(const ItemPath&) const override { return true; }
    platform::Result<ItemPath> move(const ItemPath&) override { throw std::runtime_error("the back end broke"); }
    platform::Result<void> putBack(const ItemPath&, const ItemPath&) override { throw std::runtime_error("broke"); }
};

/// Everything an observer hears, one line each.
class StepRecorder final : public MoveObserver {
public:
    // The calls in the order they came. Tests compare the whole list, which also shows that
    // nothing else was called.
    std::vector<std::string> heard;
    std::optional<platform::UUID> begunWith;
    std::vector<ItemPath> folders;
    // Items whose announcement is answered with an error. They are still written to the heard list
    // first, so "moving b" appears although b never moves.
    std::set<ItemPath> refuse;
    bool refuseBegin = false;

    platform::Result<void> begin(const JournalRun& run, const std::vector<ItemPath>& trashFolders) override
    {
        // The number shows how much the run already holds when it is announced; 0 means that no
        // item has been dealt with yet.
        heard.push_back("begin " + std::to_string(run.entries.size() + run.skipped.size()));
        begunWith = run.id;
        folders = trashFolders;
        if (refuseBegin)
            return platform::FileError::writeUnknown("no room for the log");
        return {};
    }
    platform::Result<void> moving(const MovingItem& item) override
    {
        heard.push_back("moving " + item.path.name() + (item.viaHelper ? " via helper" : ""));
        if (refuse.contains(item.path))
            return platform::FileError::writeUnknown("the log is full");
        return {};
    }
    void moved(const JournalEntry& entry) override { heard.push_back("moved " + entry.original.name()); }
    void skipped(const Skip& skip) override
    {
        heard.push_back("skipped " + skip.path.name() + " " + std::string(rawValue(skip.why)));
    }
    // Puts a whole call on one line. Were the skips reported one by one, the list would hold
    // several "skipped" lines instead.
    void skippedAll(std::span<const Skip> skips) override
    {
        std::string line = "skipped together";
        for (const Skip& skip : skips)
            line.append(" ").append(skip.path.name()).append(" ").append(rawValue(skip.why));
        heard.push_back(line);
    }
    void finished(const JournalRun& run) override { heard.push_back("finished " + std::to_string(run.entries.size())); }
};

// The order of the members matters: safety and trash are built from mac, which must therefore come
// first.
struct RemoverFixture {
    testsupport::FixtureMac mac;
    Safety safety{mac.roots()};
    // Items on device 7 can't be trashed here. Tests use setDevice(path, 7) to bring that about.
    std::shared_ptr<MemoryTrash> trash = std::make_shared<MemoryTrash>(mac.fs(), mac.roots().trash(), std::set{7});
    std::vector<Match> items;

    RemoverFixture() { mac.folder(mac.roots().trash()); }

    // Makes the file only if nothing is there, so a test can prepare a folder with contents first.
    // The match records the item as it is now, and later changes to the tree count as changes
    // since it was found. The reference points into the vector and is good only until the next
    // add.
    Match& add(std::string_view below, Kind kind = Kind::caches)
    {
        const ItemPath path = mac.userLibrary(below);
        if (!mac.fs()->node(path))
            mac.file(path);
        items.push_back(foundMatch(*mac.fs(), path, kind));
        return items.back();
    }
    // The paths that still belong to the apps at the time of the run. A test erases one to make it
    // a stray.
    std::unordered_set<ItemPath> all() const
    {
        std::unordered_set<ItemPath> paths;
        for (const auto& item : items)
            paths.insert(item.path);
        return paths;
    }
    // Approves the items as they stand at the call, so changes meant to happen after the preview
    // must come later. EXPECT is used because ASSERT can't be used in a function that returns a
    // value.
    Approval approval(std::vector<AppIdentity> apps = {}) const
    {
        auto approved = testsupport::approve(items, *trash, safety, *mac.fs(), std::move(apps));
        EXPECT_TRUE(approved);
        return *approved;
    }
    std::vector<std::string> names(const std::vector<std::string>& paths) const
    {
        // Cuts off the user's Library and the slash after it by length, without comparing, so each
        // text must begin with that folder. What follows the path is kept, which lets it serve for
        // the skips with their reasons too.
        std::vector<std::string> result;
        for (const auto& path : paths)
            result.push_back(path.substr(mac.userLibrary().string().size() + 1));
        return result;
    }
};

} // namespace

TEST(Remover, MovesWhatIsStillAsFoundAndRecordsIt)
{
    RemoverFixture f;
    // Written before add, so the item found is the folder with this file in it and not an empty
    // file.
    f.mac.file(f.mac.userLibrary("Caches/com.example.tool/a"), "12345");
    f.add("Caches/com.example.tool");
    f.add("Preferences/com.example.tool.plist", Kind::preferences);
    // Takes the name in the Trash beforehand and forces the second item to another one.
    f.mac.file(f.mac.roots().trash().appending("com.example.tool.plist"));
    AppIdentity signedApp = testsupport::plainApp("/Applications/Tool.app", "com.example.tool");
    signedApp.displayName = "Tool Pro";
    signedApp.signature.teamID = "TEAM123456";
    const AppIdentity unsignedApp = testsupport::plainApp("/Applications/Plain.app", "com.example.plain");

    std::vector<std::string> prepared;
    std::vector<std::int64_t> progress;
    const Remover remover(f.mac.fs(), f.trash, f.safety);
    const auto before = platform::Date::now();
    const JournalRun run = remover.run(f.approval({signedApp, unsignedApp}), f.all(),
                                       {.prepare = [&](const Match& match) -> std::optional<Skip> {
                                            prepared.push_back(match.path.name());
                                            return std::nullopt;
                                        },
                                        .progress = [&](std::int64_t done) { progress.push_back(done); },
                                        .stop = [] { return false; }});

    // The preparation is asked once for each item, in plan order, and the progress counts up after
    // each.
    EXPECT_EQ(prepared, (std::vector<std::string>{"com.example.tool", "com.example.tool.plist"}));
    EXPECT_EQ(progress, (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(run.skipped.empty());
    ASSERT_EQ(run.entries.size(), 2u);
    const Match& folder = f.items[0];
    // Owner, mode, size and file number come from the match made before the move. The node is gone
    // from its old place afterwards and couldn't be asked there.
    EXPECT_EQ(run.entries[0], (JournalEntry{.original = folder.path,
                                            .trashed = f.mac.roots().trash().appending("com.example.tool"),
                                            .owner = folder.node.owner,
                                            .mode = folder.node.mode,
                                            .size = folder.size,
                                            .fileID = folder.node.fileID,
                                            .kind = Kind::caches,
                                            .viaHelper = false}));
    // The name was taken in the Trash.
    EXPECT_EQ(run.entries[1].trashed, f.mac.roots().trash().appending("com.example.tool 2.plist"));
    EXPECT_EQ(run.entries[1].kind, Kind::preferences);
    EXPECT_FALSE(f.mac.fs()->node(folder.path));
    // The folder moved as a whole, with its contents unchanged.
    EXPECT_EQ(f.mac.fs()->text(run.entries[0].trashed.appending("a").string()), "12345");

    EXPECT_EQ(run.purpose, Purpose::uninstall);
    // The display name where there is one, otherwise the name without ".app". Names, identifiers
    // and teams are parallel lists, so an unsigned app leaves an empty team in its place instead
    // of a shorter list.
    EXPECT_EQ(run.appNames, (std::vector<std::string>{"Tool Pro", "Plain"}));
    EXPECT_EQ(run.appIDs, (std::vector<std::string>{"com.example.tool", "com.example.plain"}));
    EXPECT_EQ(run.appTeams, (std::vector<std::optional<std::string>>{"TEAM123456", std::nullopt}));
    EXPECT_GE(run.date, before);
    EXPECT_FALSE(run.putBack);
    EXPECT_FALSE(run.dockTiles);
}

TEST(Remover, LeavesWhatChangedOrIsNoLongerTheAppsWithItsReason)
{
    RemoverFixture f;
    const auto path = [&](std::string_view below) { return f.mac.userLibrary(below); };
    f.add("Caches/fraction");
    f.mac.file(path("Caches/grown/first"));
    f.add("Caches/grown");
    f.add("Caches/vanished");
    f.add("Caches/stray");
    f.add("Caches/noTrash");
    f.add("Caches/replaced");
    f.add("Caches/moves");
    // The approval holds the state of the items at this point. Everything below makes it out of
    // date in one way or another.
    const Approval approval = f.approval();

    // What happened between the preview and the move.
    f.mac.fs()->setNow(f.mac.fs()->now().adding(0.25));
    f.mac.fs()->rewrite(path("Caches/fraction").string(), "data");
    // The folder's own path is the same, but it has gained a file since it was found.
    f.mac.file(path("Caches/grown/second"));
    ASSERT_TRUE(f.mac.fs()->move(path("Caches/vanished"), path("Caches/elsewhere")));
    f.mac.fs()->setDevice(path("Caches/noTrash"), 7);
    ASSERT_TRUE(f.mac.fs()->move(path("Caches/replaced"), path("Caches/old")));
    // A new file at the old path. Existing there isn't enough: it must be the item that was found.
    f.mac.file(path("Caches/replaced"));
    auto current = f.all();
    // The file itself is untouched. It is skipped because the set of current paths no longer names
    // it.
    current.erase(path("Caches/stray"));

    const Remover remover(f.mac.fs(), f.trash, f.safety);
    const JournalRun run = remover.runLeftovers(approval, current);
    EXPECT_EQ(f.names(originals(run)), (std::vector<std::string>{"Caches/moves"}));
    // Skips keep the order of the items, and the one item without a change still moves. None of
    // the reasons comes with a detail, since no back end was asked and failed.
    EXPECT_EQ(f.names(skips(run)), (std::vector<std::string>{"Caches/fraction changed", "Caches/grown changed",
                                                             "Caches/vanished notFound", "Caches/stray noLongerMatches",
                                                             "Caches/noTrash noTrash", "Caches/replaced changed"}));
    for (const auto& skip : run.skipped)
        EXPECT_FALSE(skip.detail);

    // The safety rules are asked again: a path they refuse stays whatever the preview said.
    f.mac.file(path("Caches/deep/deeper/deepest"));
    const Match deep = foundMatch(*f.mac.fs(), path("Caches/deep/deeper/deepest"));
    // The match is fresh and its own path is in the current set, so the safety rules are the only
    // thing left to refuse it.
    EXPECT_EQ(remover.recheck(deep, {deep.path}), Skip::Why::refused);
}

TEST(Remover, StopsBetweenItemsAndCountsOnlyWhatItDealtWith)
{
    RemoverFixture f;
    for (int i = 1; i <= 5; ++i)
        f.add("Caches/item" + std::to_string(i));
    std::vector<std::int64_t> progress;
    StepRecorder recorder;
    const Remover remover(f.mac.fs(), f.trash, f.safety);
    const JournalRun run = remover.run(f.approval(), f.all(),
                                       {.progress = [&](std::int64_t done) { progress.push_back(done); },
                                        .stop = [&] { return progress.size() >= 3; },
                                        .observer = &recorder});
    EXPECT_EQ(progress, (std::vector<std::int64_t>{1, 2, 3}));
    // The items left are told in one call, which the move log writes at once.
    ASSERT_EQ(recorder.heard.size(), 9u);
    EXPECT_EQ(recorder.heard[7], "skipped together item4 stopped item5 stopped");
    EXPECT_EQ(f.names(originals(run)), (std::vector<std::string>{"Caches/item1", "Caches/item2", "Caches/item3"}));
    // Stopped items are recorded in the journal but not in the progress, which ended at 3.
    EXPECT_EQ(f.names(skips(run)), (std::vector<std::string>{"Caches/item4 stopped", "Caches/item5 stopped"}));
    EXPECT_TRUE(f.mac.fs()->node(f.mac.userLibrary("Caches/item4")));
}

TEST(Remover, RecordsThePreparationsSkipsAsGiven)
{
    RemoverFixture f;
    f.add("LaunchAgents/com.example.tool.agent.plist", Kind::launchAgent);
    f.add("Caches/com.example.tool");
    std::vector<std::int64_t> progress;
    const Remover remover(f.mac.fs(), f.trash, f.safety);
    const JournalRun run = remover.run(
        f.approval(), f.all(),
        {.prepare = [](const Match& match) -> std::optional<Skip> {
             if (match.kind != Kind::launchAgent)
                 return std::nullopt;
             // The path differs from the item's on purpose of the check: the remover must enter
             // the skip as it gets it, without putting in the match's path, another reason or
             // another detail.
             return Skip{.path = ItemPath("/as/given"), .why = Skip::Why::couldNotStop, .detail = "launchctl 3"};
         },
         .progress = [&](std::int64_t done) { progress.push_back(done); }});
    ASSERT_EQ(run.skipped.size(), 1u);
    EXPECT_EQ(run.skipped[0],
              (Skip{.path = ItemPath("/as/given"), .why = Skip::Why::couldNotStop, .detail = "launchctl 3"}));
    EXPECT_EQ(f.names(originals(run)), (std::vector<std::string>{"Caches/com.example.tool"}));
    // An item skipped by its preparation counts as dealt with, so the progress still reaches 2.
    EXPECT_EQ(progress, (std::vector<std::int64_t>{1, 2}));
}

TEST(Remover, MovesTheAdministratorBatchLastThroughTheRootTrash)
{
    RemoverFixture f;
    const ItemPath rootFolder("/RootTrash");
    f.mac.folder(rootFolder);
    AppIdentity app = testsupport::plainApp("/Applications/Tool.app", "com.example.tool");
    app.systemExtensions = {"com.example.tool.driver"};
    f.mac.file(app.path.appending("Contents/Info.plist"));
    f.items.push_back(foundMatch(*f.mac.fs(), app.path, Kind::bundle));
    // With the bundle at index 0, the daemons take 1 to 3 and the cache added last takes 4. The
    // failing one is index 2, in the middle of the batch, so there are items before and after it.
    for (const char* name : {"one", "two", "three"}) {
        const ItemPath path =
            f.mac.file(f.mac.localLibrary(std::string("LaunchDaemons/com.example.tool.") + name + ".plist"));
        Match daemon = foundMatch(*f.mac.fs(), path, Kind::launchDaemon);
        daemon.needsRoot = true;
        f.items.push_back(daemon);
    }
    f.add("Caches/com.example.tool");
    const ItemPath failing = f.items[2].path;
    auto rootTrash = std::make_shared<BatchTrash>(f.mac.fs(), rootFolder, std::set{failing});

    std::vector<std::int64_t> progress;
    const Remover remover(f.mac.fs(), f.trash, f.safety, rootTrash);
    const JournalRun run =
        remover.run(f.approval({app}), f.all(), {.progress = [&](std::int64_t done) { progress.push_back(done); }});
    EXPECT_EQ(rootTrash->batches, 1);
    // The cache moves alone and gives 1. The batch of the bundle and three daemons is reported in
    // one go, failure included: 1 + 4 = 5.
    EXPECT_EQ(progress, (std::vector<std::int64_t>{1, 5}));
    ASSERT_EQ(run.entries.size(), 4u);
    // Last in the list but first to move, because the batch waits until the ordinary items are
    // done.
    EXPECT_EQ(run.entries[0].original, f.items[4].path);
    EXPECT_FALSE(run.entries[0].viaHelper);
    // The bundle went with the batch only for its system extension.
    EXPECT_EQ(run.entries[1].original, app.path);
    EXPECT_EQ(run.entries[1].trashed, rootFolder.appending("Tool.app"));
    // The flag follows the item's need for root and not the Trash it went through: the bundle went
    // to the root Trash without needing it, the daemons did need it.
    EXPECT_FALSE(run.entries[1].viaHelper);
    EXPECT_EQ(run.entries[2].original, f.items[1].path);
    EXPECT_TRUE(run.entries[2].viaHelper);
    EXPECT_EQ(run.entries[3].original, f.items[3].path);
    EXPECT_TRUE(run.entries[3].viaHelper);
    ASSERT_EQ(run.skipped.size(), 1u);
    // A failure in the batch costs one item; the daemon after it has its entry above.
    EXPECT_EQ(run.skipped[0], (Skip{.path = failing, .why = Skip::Why::failed, .detail = "Finder didn’t move it"}));

    // Without a root Trash the administrator items stay refused, after the rest, and the bundle moves
    // through the ordinary Trash.
    RemoverFixture g;
    g.mac.file(app.path.appending("Contents/Info.plist"));
    g.items.push_back(foundMatch(*g.mac.fs(), app.path, Kind::bundle));
    const ItemPath daemon = g.mac.file(g.mac.localLibrary("LaunchDaemons/com.example.tool.plist"));
    g.items.push_back(foundMatch(*g.mac.fs(), daemon, Kind::launchDaemon));
    g.items.back().needsRoot = true;
    // This device has no Trash in g.trash, which would be a reason of its own. The expected reason
    // is still "refused", so the missing root Trash is settled before that question.
    g.mac.fs()->setDevice(daemon, 7);
    g.add("Caches/com.example.tool");
    // Approved with a separate Trash that knows of no barred device. The fixture's own approval()
    // would use g.trash, in which device 7 is barred.
    const auto approval =
        testsupport::approve(g.items, MemoryTrash(g.mac.fs(), g.mac.roots().trash()), g.safety, *g.mac.fs(), {app});
    ASSERT_TRUE(approval);
    const JournalRun alone = Remover(g.mac.fs(), g.trash, g.safety).runLeftovers(*approval, g.all());
    EXPECT_EQ(originals(alone), (std::vector<std::string>{app.path.string(), g.items[2].path.string()}));
    EXPECT_EQ(skips(alone), (std::vector<std::string>{daemon.string() + " refused"}));
}

TEST(Remover, AFailingOrThrowingTrashFailsOnlyItsItem)
{
    RemoverFixture f;
    f.add("Caches/a");
    f.add("Caches/b");
    // Just the run gets the throwing Trash; the approval below is still made with the fixture's
    // working one.
    const Remover remover(f.mac.fs(), std::make_shared<ThrowingTrash>(), f.safety);
    const JournalRun run = remover.runLeftovers(f.approval(), f.all());
    EXPECT_TRUE(run.entries.empty());
    ASSERT_EQ(run.skipped.size(), 2u);
    // The exception's text becomes the detail. That the second item has a skip of its own shows
    // that the first exception didn't end the run.
    EXPECT_EQ(run.skipped[1],
              (Skip{.path = f.items[1].path, .why = Skip::Why::failed, .detail = "the back end broke"}));
}

TEST(Remover, TellsItsObserverBeforeAndAfterEveryMove)
{
    RemoverFixture f;
    f.add("Caches/a");
    f.add("Caches/b");
    f.add("Caches/c");
    f.add("Caches/d");
    const Approval approval = f.approval();
    // Moved away after the approval, so the recheck finds nothing at the path.
    ASSERT_TRUE(f.mac.fs()->move(f.items[3].path, f.mac.userLibrary("Caches/gone")));
    StepRecorder recorder;
    recorder.refuse = {f.items[1].path};
    const Remover remover(f.mac.fs(), f.trash, f.safety);
    const JournalRun run = remover.runLeftovers(approval, f.all(), &recorder);
    // Item b is announced and refused, so it is skipped and stays; the move waits for the
    // observer's consent. Item d fails its recheck first and is never announced. The run goes on
    // after b, and "finished 2" counts the moves a and c, not the skips.
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"begin 0", "moving a", "moved a", "moving b", "skipped b unrecorded",
                                        "moving c", "moved c", "skipped d notFound", "finished 2"}));
    EXPECT_EQ(recorder.begunWith, run.id);
    EXPECT_EQ(recorder.folders, (std::vector<ItemPath>{f.mac.roots().trash()}));
    EXPECT_EQ(run.skipped[0].detail, "the log is full");
    EXPECT_TRUE(f.mac.fs()->node(f.items[1].path));

    // An observer that cannot follow the run keeps every item in place.
    RemoverFixture g;
    g.add("Caches/a");
    StepRecorder closed;
    // Fails at the start, before an item is announced. The items then get the reason and text of
    // that failure instead of being moved without a record.
    closed.refuseBegin = true;
    const JournalRun none = Remover(g.mac.fs(), g.trash, g.safety).runLeftovers(g.approval(), g.all(), &closed);
    EXPECT_TRUE(none.entries.empty());
    EXPECT_EQ(
        none.skipped,
        (std::vector<Skip>{{.path = g.items[0].path, .why = Skip::Why::unrecorded, .detail = "no room for the log"}}));
    EXPECT_TRUE(g.mac.fs()->node(g.items[0].path));
}
