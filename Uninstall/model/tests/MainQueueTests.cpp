// What the main queue does of a removal that grows with its items: nothing. Each job of the queue is
// recorded with the work it did on the main thread, counted in what it asked of the disk, the
// journal's file and the blocks of memory it took and gave back, over removals of a few and of
// thousands of items.

#include "ModelScene.h"
#include "Uninstall/model/executor/SerialQueue.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/journal/JournalFile.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <thread>

using namespace uninstall;

namespace {

/// The blocks of memory this thread took and gave back.
thread_local std::int64_t blocks = 0;

} // namespace

// Every block the program takes and gives back through `new` and `delete` is counted on its thread.
// Each form is replaced, so that no block taken by one allocator is given back to another.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++blocks;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size)
{
    if (void* block = operator new(size, std::nothrow))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* block) noexcept
{
    if (block)
        ++blocks;
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { operator delete(block); }

namespace {

/// The disk of a scene, counting what the main thread asks of it.
class MainThreadCount final : public ForwardingFileSystem {
public:
    explicit MainThreadCount(FileSystemRef base) : ForwardingFileSystem(std::move(base)) {}
    std::optional<Node> node(const ItemPath& path) const override
    {
        count();
        return ForwardingFileSystem::node(path);
    }
    std::vector<Node> children(const ItemPath& path) const override
    {
        count();
        return ForwardingFileSystem::children(path);
    }
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override
    {
        count();
        return ForwardingFileSystem::entries(path);
    }
    std::int64_t size(const ItemPath& path) const override
    {
        count();
        return ForwardingFileSystem::size(path);
    }
    std::int64_t asked() const { return asked_.load(); }

private:
    void count() const
    {
        if (std::this_thread::get_id() == main_)
            ++asked_;
    }
    std::thread::id main_ = std::this_thread::get_id();
    mutable std::atomic<std::int64_t> asked_{0};
};

/// The main queue of the test, recording the most the main thread asked of the disk, and the most
/// blocks of memory it took and gave back, in one job: what the job holds is given back with it.
class RecordedQueue final : public MainExecutor {
public:
    RecordedQueue(std::shared_ptr<ManualExecutor> queue, std::shared_ptr<MainThreadCount> disk)
        : queue_(std::move(queue)), disk_(std::move(disk))
    {
    }
    void post(Job job) override { queue_->post(recorded(std::move(job))); }
    TimerToken after(double seconds, Job job) override { return queue_->after(seconds, recorded(std::move(job))); }
    std::int64_t most = 0;
    std::int64_t mostBlocks = 0;

private:
    Job recorded(Job job)
    {
        auto held = std::make_shared<Job>(std::move(job));
        return [this, held] {
            const auto before = disk_->asked();
            const auto blocksBefore = blocks;
            Job run = std::move(*held);
            run();
            run = nullptr;
            most = std::max(most, disk_->asked() - before);
            mostBlocks = std::max(mostBlocks, blocks - blocksBefore);
        };
    }
    std::shared_ptr<ManualExecutor> queue_;
    std::shared_ptr<MainThreadCount> disk_;
};

/// A removal of `count` preference files of one app, from the press of its action to its result.
struct BigRemoval : modeltests::ModelScene {
    std::shared_ptr<MainThreadCount> disk = std::make_shared<MainThreadCount>(fs);
    std::shared_ptr<RecordedQueue> queue = std::make_shared<RecordedQueue>(main, disk);
    std::shared_ptr<HeldQueue> saves = std::make_shared<HeldQueue>();
    std::shared_ptr<UninstallModel> model;
    std::vector<Match> items;

    explicit BigRemoval(int count)
    {
        fs->addFolder("/Users/fixture/.Trash");
        for (int i = 0; i < count; ++i) {
            const ItemPath path =
                fs->addFile("/Users/fixture/Library/Preferences/com.example.big." + std::to_string(i) + ".plist", "x");
            items.push_back(testsupport::foundMatch(*fs, path, Kind::preferences));
        }
        auto env = places();
        env.fs = disk;
        model = UninstallModel::make(context, std::move(env), queue);
        model->moves().saves().setQueue(saves);
    }

    Plan plan() const
    {
        Plan plan(Purpose::items, {}, items);
        plan.tickAll(true);
        return plan;
    }
    bool settle()
    {
        return main->runUntil([&] { return model->result().has_value() && !model->working(); }, 30);
    }
};

} // namespace

TEST(ModelMainQueue, NoJobOfARemovalAsksTheDiskMoreForThousandsOfItemsThanForAFew)
{
    // From the press: the plan is previewed, moved and published, a job at a time on the main queue.
    std::int64_t few = 0;
    for (const int count : {10, 3000}) {
        BigRemoval removal(count);
        // The press, a job of the main queue as a click is.
        removal.queue->post([&] { removal.model->moves().startMove(removal.plan(), Area::apps, false); });
        ASSERT_TRUE(removal.settle()) << count;
        EXPECT_EQ(removal.model->result()->run.entries.size(), static_cast<std::size_t>(count));
        if (count == 10)
            few = removal.queue->most;
        else
            EXPECT_LE(removal.queue->most, few + 5) << "the main queue looks at each item of the plan";
    }
}

TEST(ModelMainQueue, AStopDuringThePreviewStopsTheMoveBeforeItsFirstItem)
{
    BigRemoval removal(200);
    removal.model->moves().startMove(removal.plan(), Area::apps, false);
    EXPECT_TRUE(removal.model->working()) << "busy, with its Stop, while the preview is made";
    removal.model->stopMove();
    ASSERT_TRUE(removal.settle());
    const JournalRun& run = removal.model->result()->run;
    EXPECT_TRUE(run.entries.empty());
    ASSERT_EQ(run.skipped.size(), 200u);
    EXPECT_EQ(run.skipped.back().why, Skip::Why::stopped);
}

TEST(ModelMainQueue, TheJournalIsSavedOnItsOwnQueueInOrderAndAQuitWaitsForIt)
{
    BigRemoval removal(500);
    const auto folder = removal.model->journalStore().folder();
    removal.model->move(*testsupport::approve(removal.items, *removal.model->env().trash(),
                                              Safety(removal.model->env().roots()), *removal.fs),
                        Area::apps);
    ASSERT_TRUE(removal.settle());
    removal.main->runPending();

    // The result is shown and the journal holds the run, while its save waits on the saves' queue.
    ASSERT_EQ(removal.model->journal().runs.size(), 1u);
    EXPECT_TRUE(removal.model->moves().owesSave());
    EXPECT_GT(removal.saves->waiting(), 0u);
    EXPECT_TRUE(JournalFile(folder, "tests").load().runs.empty()) << "saved on the main queue";
    bool quit = false;
    removal.model->moves().afterOwedSave([&] { quit = true; });
    removal.main->runPending();
    EXPECT_FALSE(quit) << "a quit goes before the save it owes";

    // A put back meanwhile saves after it, in order.
    removal.model->putBack(removal.model->journal().runs.front());
    ASSERT_TRUE(removal.main->runUntil([&] { return !removal.model->working(); }, 30));
    removal.main->runPending();
    removal.saves->runPending();
    removal.main->runPending();
    EXPECT_TRUE(quit);
    EXPECT_FALSE(removal.model->moves().owesSave());
    const Journal saved = JournalFile(folder, "tests").load();
    ASSERT_EQ(saved.runs.size(), 1u);
    EXPECT_EQ(saved.runs.front().entries.size(), 500u);
    EXPECT_TRUE(saved.runs.front().putBack) << "the put back's save came after the move's";
}

// A removal's items are held once, however many: the published journal, the journal its save writes
// and the result screen share the run's lists of what moved and what stayed.
TEST(ModelMainQueue, TheJournalItsSaveAndTheResultHoldARunsItemsOnce)
{
    for (const bool stopped : {false, true}) {
        BigRemoval removal(300);
        // Stopped while its plan is previewed, the removal skips every item.
        removal.model->moves().startMove(removal.plan(), Area::apps, false);
        if (stopped)
            removal.model->stopMove();
        ASSERT_TRUE(removal.settle());
        removal.main->runPending();
        // The save waits on its queue with the journal it took.
        ASSERT_TRUE(removal.model->moves().owesSave());
        ASSERT_TRUE(removal.model->moves().saves().saving());
        const JournalRun& published = removal.model->journal().runs.front();
        const JournalRun& saved = removal.model->moves().saves().saving()->runs.front();
        const JournalRun& shown = removal.model->result()->run;
        ASSERT_EQ(stopped ? published.skipped.size() : published.entries.size(), 300u);
        EXPECT_EQ(&saved.entries.items(), &published.entries.items()) << "the save's journal copies the run";
        EXPECT_EQ(&saved.skipped.items(), &published.skipped.items()) << "the save's journal copies the run";
        EXPECT_EQ(&shown.entries.items(), &published.entries.items()) << "the result copies the run";
        EXPECT_EQ(&shown.skipped.items(), &published.skipped.items()) << "the result copies the run";

        removal.saves->runPending();
        removal.main->runPending();
        EXPECT_FALSE(removal.model->moves().saves().saving()) << "the journal a save took outlives the save";
        EXPECT_EQ(JournalFile(removal.model->journalStore().folder(), "tests").load().runs.size(), 1u);
    }
}

namespace {

/// The Trash of a scene, failing every move while `failing` is on.
class SwitchedTrash final : public Trash {
public:
    explicit SwitchedTrash(TrashRef inner) : inner_(std::move(inner)) {}
    bool canTrash(const ItemPath& path) const override { return inner_->canTrash(path); }
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        if (failing)
            return platform::FileError{.code = 5, .description = "Input/output error"};
        return inner_->move(path);
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        return inner_->putBack(trashed, original);
    }
    std::optional<ItemPath> folderFor(const ItemPath& path) const override { return inner_->folderFor(path); }
    std::atomic<bool> failing{false};

private:
    TrashRef inner_;
};

/// An app with `count` preference files of its own on a fixture Mac, and its model, loaded.
struct BigApp {
    modeltests::ModelScene scene;
    testsupport::FixtureMac mac;
    ItemPath app;
    std::shared_ptr<MainThreadCount> disk;
    std::shared_ptr<RecordedQueue> queue;
    std::shared_ptr<SwitchedTrash> trash;
    std::shared_ptr<UninstallModel> model;

    explicit BigApp(int count)
    {
        mac.folder(mac.roots().trash());
        // The tests may run as root, whose bundles only an administrator may move: the bundle's folder
        // belongs to another user, as a user's own app would.
        mac.folder(mac.roots().home.appending("Applications/Big.app"), 65534);
        app = mac.userApp("Big", "com.example.big").path();
        for (int i = 0; i < count; ++i)
            mac.file(mac.userLibrary("Preferences/com.example.big.part" + std::to_string(i) + ".plist"), "x");
        disk = std::make_shared<MainThreadCount>(mac.fs());
        queue = std::make_shared<RecordedQueue>(scene.main, disk);
        trash = std::make_shared<SwitchedTrash>(std::make_shared<MemoryTrash>(mac.fs(), mac.roots().trash()));
        Places::Parts env = scene.places();
        env.fs = disk;
        env.roots = mac.roots();
        env.signatures = mac.signatures();
        env.trash = trash;
        model = UninstallModel::make(scene.context, std::move(env), queue);
        bool loaded = false;
        model->load([&] { loaded = true; });
        EXPECT_TRUE(scene.main->runUntil([&] { return loaded; }, 30));
    }

    /// Runs the queue, its clock moving for the waits of the sweep and the search, until `done` holds
    /// and nothing runs: the search for leftovers a step starts ends within it, whatever the count.
    bool settle(const std::function<bool()>& done)
    {
        const auto quiet = [&] {
            return !model->working() && !model->sweepingRun() && !model->finding() && !model->loading() &&
                   model->leftovers().has_value() && done();
        };
        for (int turn = 0; turn < 1200; ++turn) {
            if (scene.main->runUntil(quiet, 0.05))
                return true;
            scene.main->advance(0.05);
        }
        return false;
    }
};

/// A step of the user's, and what ends it.
struct Step {
    const char* what;
    std::function<void(BigApp&)> act;
    std::function<bool(BigApp&)> done;
};

/// The steps of a user who uninstalls a big app, puts it back, stops an uninstall at once, resets the
/// app, and tries again what could not move.
const std::vector<Step>& userSteps()
{
    static const std::vector<Step> steps = {
        {"choosing the app", [](BigApp& s) { s.model->selection.set(s.app); },
         [](BigApp& s) { return s.model->plan().has_value(); }},
        {"uninstalling it", [](BigApp& s) { s.model->uninstall(false); },
         [](BigApp& s) { return s.model->result() && s.model->result()->stayed.has_value(); }},
        {"putting it back", [](BigApp& s) { s.model->putBack(s.model->result()->run); },
         [](BigApp& s) { return s.model->result() && s.model->result()->putBack.has_value(); }},
        {"leaving the result", [](BigApp& s) { s.model->goBack(); }, [](BigApp& s) { return !s.model->result(); }},
        {"choosing it again", [](BigApp& s) { s.model->selection.set(s.app); },
         [](BigApp& s) { return s.model->plan().has_value() && s.model->selection() == s.app; }},
        {"stopping an uninstall at once",
         [](BigApp& s) {
             s.model->uninstall(false);
             s.model->stopMove();
         },
         [](BigApp& s) { return s.model->result() && s.model->result()->stayed.has_value(); }},
        {"leaving that result", [](BigApp& s) { s.model->goBack(); },
         [](BigApp& s) { return !s.model->result() && s.model->plan().has_value(); }},
        {"asking to reset it", [](BigApp& s) { s.model->confirmReset(); },
         [](BigApp& s) { return s.model->confirming().has_value(); }},
        {"confirming the reset",
         [](BigApp& s) {
             const auto run = s.model->confirming()->run;
             s.model->confirming.set(std::nullopt);
             run();
         },
         [](BigApp& s) { return s.model->result().has_value(); }},
        {"putting the reset back", [](BigApp& s) { s.model->putBack(s.model->result()->run); },
         [](BigApp& s) { return s.model->result() && s.model->result()->putBack.has_value(); }},
        {"uninstalling where nothing moves",
         [](BigApp& s) {
             s.model->goBack();
             s.trash->failing = true;
             s.model->selection.set(std::nullopt);
             s.model->selection.set(s.app);
             s.model->uninstall(false);
         },
         [](BigApp& s) { return s.model->result() && !s.model->result()->retry.empty(); }},
        {"trying again", [](BigApp& s) { s.model->retryStayed(); },
         [](BigApp& s) { return s.model->result() && s.model->result()->run.purpose == Purpose::items; }},
    };
    return steps;
}

} // namespace

TEST(ModelMainQueue, NoJobOfAUsersStepsTakesOrFreesMoreForThousandsOfItemsThanForAFew)
{
    // Each step's most in one job, with a few and with thousands of items; the disk and the memory of
    // the setting-up go before the first step.
    struct Most {
        std::int64_t disk = 0;
        std::int64_t blocks = 0;
    };
    std::vector<Most> few;
    for (const int count : {10, 3000}) {
        BigApp scene(count);
        for (std::size_t at = 0; at < userSteps().size(); ++at) {
            const Step& step = userSteps()[at];
            scene.queue->most = 0;
            scene.queue->mostBlocks = 0;
            // The user's step, a job of the main queue as a click is.
            scene.queue->post([&] { step.act(scene); });
            ASSERT_TRUE(scene.settle([&] { return step.done(scene); })) << step.what << ", " << count << " items";
            const Most most{.disk = scene.queue->most, .blocks = scene.queue->mostBlocks};
            if (count == 10) {
                few.push_back(most);
                continue;
            }
            EXPECT_LE(most.disk, few[at].disk + 20) << step.what << ": the main queue looks at each item on the disk";
            EXPECT_LE(most.blocks, few[at].blocks + 300)
                << step.what << ": the main queue copies or frees what grows with the items";
        }
        if (count == 3000) {
            ASSERT_TRUE(scene.model->result());
            EXPECT_GE(scene.model->result()->retry.size(), static_cast<std::size_t>(count))
                << "what stayed can be tried again";
        }
    }
}

// A move stopped at once leaves every item of its plan in place, and its run skips each of them: the
// result counts those as stayed without holding the plan's matches a second time, and holds what else
// stayed (here the items of the app's bundle the move never reached, and nothing the run lists).
TEST(ModelMainQueue, AStoppedUninstallCountsWhatItSkippedAmongWhatStayedWithoutHoldingIt)
{
    BigApp scene(40);
    scene.model->selection.set(scene.app);
    ASSERT_TRUE(scene.settle([&] { return scene.model->plan().has_value(); }));
    scene.queue->post([&] {
        scene.model->uninstall(false);
        scene.model->stopMove();
    });
    ASSERT_TRUE(scene.settle([&] { return scene.model->result() && scene.model->result()->stayed.has_value(); }));
    const Outcome& result = *scene.model->result();
    ASSERT_TRUE(result.run.entries.empty());
    std::set<std::string> stopped;
    for (const Skip& skip : result.run.skipped)
        if (skip.why == Skip::Why::stopped)
            stopped.insert(skip.path.string());
    ASSERT_GE(stopped.size(), 40u);
    for (const Match& match : *result.stayed)
        EXPECT_FALSE(stopped.contains(match.path.string())) << match.path.string() << " is held twice";
    EXPECT_GE(result.stayedSkipped, 40u) << "the preference files still on the disk count as stayed";
    EXPECT_LE(result.stayedSkipped, stopped.size());
}
