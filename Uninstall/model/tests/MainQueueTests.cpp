// What the main queue does of a removal that grows with its items: nothing. Each job of the queue is
// recorded with the work it did on the main thread, counted in what it asked of the disk and the
// journal's file, over removals of a few and of thousands of items.

#include "ModelScene.h"
#include "Uninstall/model/executor/SerialQueue.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/journal/JournalFile.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

using namespace uninstall;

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

/// The main queue of the test, recording the most the main thread asked of the disk in one job.
class RecordedQueue final : public MainExecutor {
public:
    RecordedQueue(std::shared_ptr<ManualExecutor> queue, std::shared_ptr<MainThreadCount> disk)
        : queue_(std::move(queue)), disk_(std::move(disk))
    {
    }
    void post(Job job) override { queue_->post(recorded(std::move(job))); }
    TimerToken after(double seconds, Job job) override { return queue_->after(seconds, recorded(std::move(job))); }
    std::int64_t most = 0;

private:
    Job recorded(Job job)
    {
        return [this, job = std::move(job)] {
            const auto before = disk_->asked();
            job();
            most = std::max(most, disk_->asked() - before);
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
    // The run put back is copied on the saves' queue, after the move's save.
    removal.saves->runPending();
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
    EXPECT_EQ(removal.model->moves().saves().copy(), removal.model->journal())
        << "the saves' journal follows the published one";
}
