#include "ModelScene.h"
#include "Uninstall/model/executor/Disposal.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/journal/MoveLog.h"
#include "platform/log/Log.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <utility>

using namespace uninstall;

namespace {

struct MoveScene : modeltests::ModelScene {
    std::vector<Match> items;

    MoveScene()
    {
        fs->addFolder("/Users/fixture/.Trash");
        for (const char* name : {"a.plist", "b.plist", "c.plist"}) {
            const ItemPath path = fs->addFile("/Users/fixture/Library/Preferences/" + std::string(name), "x");
            items.push_back(testsupport::foundMatch(*fs, path, Kind::preferences));
        }
    }
    Approval approval(const Places::Parts& env) const
    {
        auto approved = testsupport::approve(items, *env.trash, Safety(env.roots), *fs);
        EXPECT_TRUE(approved);
        return *approved;
    }
};

/// Until the move or put back has ended and the journal's save it asked for with it.
bool settleMove(const std::shared_ptr<UninstallModel>& model, modeltests::ModelScene& scene)
{
    return scene.main->runUntil([&] { return !model->working() && model->moves().saves().pending() == 0; }, 10);
}

/// The Trash of the scene, pressing Stop once the first item is in it.
class StoppingTrash final : public Trash {
public:
    StoppingTrash(TrashRef inner, std::shared_ptr<StopFlag> stop) : inner_(std::move(inner)), stop_(std::move(stop)) {}
    bool canTrash(const ItemPath& path) const override { return inner_->canTrash(path); }
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        auto moved = inner_->move(path);
        stop_->set(true);
        return moved;
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        return inner_->putBack(trashed, original);
    }
    std::optional<ItemPath> folderFor(const ItemPath& path) const override { return inner_->folderFor(path); }

private:
    TrashRef inner_;
    std::shared_ptr<StopFlag> stop_;
};

} // namespace

// What a move worked from (its approval, with the preview and the matches of every item) goes with the
// move: once its result is shown and the values it handed over are freed, nothing holds it.
TEST(ModelMove, NothingHoldsTheApprovalOfAMoveThatEnded)
{
    MoveScene scene;
    const auto env = scene.places();
    const auto model = scene.make(env);
    auto approval = std::make_shared<const Approval>(scene.approval(env));
    const std::weak_ptr<const Approval> moved = approval;
    model->moves().move(std::move(approval), Area::apps);
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    ASSERT_TRUE(model->result());
    // The move's job lets go of what it held once it has ended, after it handed its run over.
    ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(10)));
    std::promise<void> freed;
    disposal::queue().post([&] { freed.set_value(); });
    freed.get_future().wait();
    EXPECT_TRUE(moved.expired());
}

TEST(ModelMove, StopAfterTheFirstItemJournalsOneEntryAndTwoStoppedWithoutRetry)
{
    MoveScene scene;
    auto env = scene.places();
    const auto stop = std::make_shared<StopFlag>();
    env.trash = std::make_shared<StoppingTrash>(env.trash, stop);
    const auto model = scene.make(env);
    model->moves().setStopFlag(stop);
    model->move(scene.approval(env), Area::apps);
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();

    ASSERT_EQ(model->journal().runs.size(), 1u);
    const JournalRun& run = model->journal().runs.front();
    EXPECT_EQ(testsupport::originals(run), std::vector<std::string>{scene.items[0].path.string()});
    EXPECT_EQ(testsupport::skips(run), (std::vector<std::string>{scene.items[1].path.string() + " stopped",
                                                                 scene.items[2].path.string() + " stopped"}));
    EXPECT_TRUE(model->result()->retry.empty());
    // The bar is gone once the run is in.
    EXPECT_FALSE(model->progress());
}

TEST(ModelMove, ItemsReachTheTrashTheJournalOnDiskAndComeBackWithPutBack)
{
    MoveScene scene;
    const auto env = scene.places();
    const auto model = scene.make(env);
    // A fresh install: the application folder holding the journal and the move logs is not there yet.
    const auto folder = model->journalStore().folder();
    std::filesystem::remove_all(folder);
    std::vector<std::optional<Progress>> seen;
    model->fields().listen([&](Field field) {
        if (field == Field::progress)
            seen.push_back(model->progress());
    });

    model->move(scene.approval(env), Area::apps);
    // Until the first item is handled the items are searched for again and looked at: no count yet, so
    // the bar says it checks them rather than moving none.
    EXPECT_TRUE(model->working());
    EXPECT_FALSE(model->progress());
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();

    // Each write is heard before it lands: no count of nothing done, the bar only rose, and the finish
    // replaced the full count.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), (Progress{3, 3}));
    std::int64_t shown = 0;
    for (const auto& progress : seen)
        if (progress) {
            EXPECT_GT(progress->done, 0);
            EXPECT_LE(shown, progress->done);
            shown = progress->done;
        }

    ASSERT_EQ(model->journal().runs.size(), 1u);
    const JournalRun run = model->journal().runs.front();
    EXPECT_EQ(testsupport::originals(run).size(), 3u) << testsupport::skips(run).size();
    for (const auto& item : scene.items)
        EXPECT_FALSE(scene.fs->node(item.path)) << item.path.string();
    EXPECT_FALSE(model->progress());
    EXPECT_FALSE(model->workingArea());
    ASSERT_TRUE(model->result());
    EXPECT_EQ(model->result()->run.id, run.id);
    EXPECT_TRUE(model->result()->retry.empty());
    // Saved, and the log discarded only after that.
    JournalFile onDisk(folder, "tests");
    EXPECT_EQ(onDisk.load().runs.size(), 1u);
    EXPECT_TRUE(MoveLog::pending(folder).empty());
    EXPECT_EQ(model->lastPutBackRun(), run);

    model->putBack(run);
    EXPECT_TRUE(model->workingIsPutBack());
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    for (const auto& item : scene.items)
        ASSERT_TRUE(scene.fs->node(item.path)) << item.path.string();
    EXPECT_EQ(scene.fs->node(scene.items[0].path)->fileID, scene.items[0].node.fileID);
    ASSERT_TRUE(model->journal().runs.front().putBack);
    ASSERT_TRUE(model->result()->putBack);
    EXPECT_EQ(model->result()->putBack->restored.size(), 3u);
    EXPECT_FALSE(model->lastPutBackRun());
    EXPECT_TRUE(onDisk.load().runs.front().putBack);
}

TEST(ModelMove, TheEndOfAMoveOrAPutBackLeavesTheOtherRunsWhereTheyLie)
{
    MoveScene scene;
    const auto env = scene.places();
    const auto model = scene.make(env);
    Journal full;
    for (int i = 0; i < int(Journal::limit); ++i)
        full.add(JournalRun{.appNames = {"App " + std::to_string(i)},
                            .entries = {{.original = ItemPath("/Users/fixture/Library/Caches/" + std::to_string(i))}}});
    model->journal.set(full);
    // Where each run's entries lie: a journal made anew for every change would move them all.
    std::vector<const JournalEntry*> held;
    for (const JournalRun& run : model->journal().runs)
        held.push_back(run.entries.data());
    int told = 0;
    const auto listener = model->fields().listen([&](Field field) { told += field == Field::journal; });

    model->move(scene.approval(env), Area::apps);
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    const auto& runs = model->journal().runs;
    ASSERT_EQ(runs.size(), Journal::limit) << "the oldest run went";
    EXPECT_EQ(testsupport::originals(runs.front()).size(), 3u);
    EXPECT_EQ(runs.back().id, full.runs[Journal::limit - 2].id);
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].entries.data(), held[i - 1]) << i;
    EXPECT_GE(told, 1) << "the views hear of the new run";

    told = 0;
    model->putBack(runs.front());
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    EXPECT_TRUE(model->journal().runs.front().putBack);
    EXPECT_GE(told, 1);
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].entries.data(), held[i - 1]) << i;
    // Saved as it is held; dates come back in whole seconds.
    const Journal saved = JournalFile(scene.context->folders.app, "tests").load();
    ASSERT_EQ(saved.runs.size(), runs.size());
    EXPECT_TRUE(saved.runs.front().putBack);
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(saved.runs[i].id, runs[i].id) << i;
    model->fields().ignore(listener);
}

TEST(ModelMove, AnAppPutBackIsMeasuredAgain)
{
    MoveScene scene;
    const ItemPath app("/Applications/Foo.app");
    scene.fs->addFile(app.string() + "/Contents/MacOS/Foo", std::string(4000, 'x'));
    scene.items.push_back(testsupport::foundMatch(*scene.fs, app, Kind::bundle));
    const auto env = scene.places();
    const auto model = scene.make(env);
    model->move(scene.approval(env), Area::apps);
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    ASSERT_EQ(model->journal().runs.size(), 1u);
    // A measure that ran while the app was on its way to the Trash found nothing to measure.
    const ItemPath other("/Applications/Other.app");
    model->sizeUnknown.set({app, other});

    model->putBack(model->journal().runs.front());
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    ASSERT_TRUE(scene.fs->node(app));
    EXPECT_EQ(model->sizeUnknown(), (UninstallModel::PathSet{other}))
        << "only the app that came back is measured again";
}

TEST(ModelMove, APutBackThatRestoresNothingMarksTheRunOnlyWhenNoneOfItIsLeftInTheTrash)
{
    // Where each entry is when Put Back is pressed.
    enum class Place { trashTaken, backAlready, gone };
    struct Case {
        const char* name = "";
        std::vector<Place> places;
        bool marked = false;
    };
    const Case cases[] = {
        // Something else in each place may go away: the run stays offered for another try.
        {.name = "places taken, items in the Trash",
         .places = {Place::trashTaken, Place::trashTaken, Place::trashTaken}},
        {.name = "one still in the Trash", .places = {Place::backAlready, Place::trashTaken, Place::gone}},
        // A put back cut short after every item came back, before the run was marked.
        {.name = "every item back already",
         .places = {Place::backAlready, Place::backAlready, Place::backAlready},
         .marked = true},
        {.name = "the Trash emptied", .places = {Place::gone, Place::gone, Place::gone}, .marked = true},
        {.name = "back already or gone",
         .places = {Place::backAlready, Place::gone, Place::backAlready},
         .marked = true},
    };
    for (const Case& c : cases) {
        MoveScene scene;
        const auto env = scene.places();
        const auto model = scene.make(env);
        model->move(scene.approval(env), Area::apps);
        ASSERT_TRUE(settleMove(model, scene)) << c.name;
        scene.main->runPending();
        const JournalRun run = model->journal().runs.front();
        ASSERT_EQ(run.entries.size(), c.places.size()) << c.name;
        scene.fs->addFolder("/Users/fixture/Gone");
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            const JournalEntry& entry = run.entries[i];
            switch (c.places[i]) {
            case Place::trashTaken:
                scene.fs->addFile(entry.original.string(), "new");
                break;
            case Place::backAlready:
                ASSERT_TRUE(scene.fs->move(entry.trashed, entry.original)) << c.name;
                break;
            case Place::gone:
                ASSERT_TRUE(scene.fs->move(entry.trashed, ItemPath("/Users/fixture/Gone").appending(std::to_string(i))))
                    << c.name;
                break;
            }
        }

        model->putBack(run);
        ASSERT_TRUE(settleMove(model, scene)) << c.name;
        scene.main->runPending();
        EXPECT_TRUE(model->result()->putBack->restored.empty()) << c.name;
        EXPECT_EQ(model->result()->putBack->refused.size(), 3u) << c.name;
        // An item back at its place is told as back already, not as refused for another in its place.
        for (const PutBack::Refused& refused : model->result()->putBack->refused) {
            const auto at = std::ranges::find(run.entries, refused.entry) - run.entries.begin();
            EXPECT_EQ(refused.why == PutBack::Why::alreadyBack, c.places[std::size_t(at)] == Place::backAlready)
                << c.name << ", entry " << at;
        }
        EXPECT_EQ(model->journal().runs.front().putBack.has_value(), c.marked) << c.name;
        EXPECT_EQ(model->lastPutBackRun().has_value(), !c.marked) << c.name;
        const Journal saved = JournalFile(scene.context->folders.app, "tests").load();
        ASSERT_EQ(saved.runs.size(), 1u) << c.name;
        EXPECT_EQ(saved.runs.front().putBack.has_value(), c.marked) << c.name;
    }
}

// From the log: what stayed in the Trash is shown with its reasons where the put back was asked for, beside
// how many items came back, whether the move's result screen was left with Done or is still held by the
// area of the move; a put back of everything says so alone, and the move's result, where it is held,
// shows its run put back.
TEST(ModelMove, APutBackFromTheLogThatLeavesItemsInTheTrashShowsThemThere)
{
    // What became of the second item before Put Back was pressed.
    enum class Second { inTrash, gone, backAlready };
    struct Case {
        const char* name;
        Second second;
        /// Done pressed on the move's result before the log was shown.
        bool done;
    };
    const Case cases[] = {
        {"all in the Trash, after Done", Second::inTrash, true},
        {"one gone from the Trash, after Done", Second::gone, true},
        {"one back by hand, after Done", Second::backAlready, true},
        {"all in the Trash, the result held", Second::inTrash, false},
        {"one gone from the Trash, the result held", Second::gone, false},
        {"one back by hand, the result held", Second::backAlready, false},
    };
    for (const Case& c : cases) {
        MoveScene scene;
        const auto env = scene.places();
        const auto model = scene.make(env);
        model->move(scene.approval(env), Area::apps);
        ASSERT_TRUE(settleMove(model, scene)) << c.name;
        scene.main->runPending();
        const JournalRun run = model->journal().runs.front();
        if (c.done)
            model->goBack();
        model->setArea(Area::log);
        ASSERT_EQ(model->result().has_value(), !c.done) << c.name;
        if (c.second == Second::gone) {
            scene.fs->addFolder("/Users/fixture/Gone");
            ASSERT_TRUE(scene.fs->move(run.entries[1].trashed, ItemPath("/Users/fixture/Gone/1"))) << c.name;
        } else if (c.second == Second::backAlready) {
            ASSERT_TRUE(scene.fs->move(run.entries[1].trashed, run.entries[1].original)) << c.name;
        }

        model->putBack(run);
        ASSERT_TRUE(settleMove(model, scene)) << c.name;
        scene.main->runPending();
        EXPECT_TRUE(model->journal().runs.front().putBack) << c.name;
        EXPECT_EQ(model->area(), Area::log) << c.name;
        if (c.second == Second::inTrash) {
            EXPECT_EQ(model->message(), "Put back 3 items where they were.") << c.name;
            // The move's result, where it is still held, no longer offers its run.
            if (c.done) {
                EXPECT_FALSE(model->result()) << c.name;
            } else {
                ASSERT_TRUE(model->result()) << c.name;
                EXPECT_EQ(model->result()->area, Area::apps) << c.name;
                EXPECT_TRUE(model->result()->run.putBack) << c.name;
            }
            continue;
        }
        EXPECT_FALSE(model->message()) << c.name;
        ASSERT_TRUE(model->result()) << c.name;
        EXPECT_EQ(model->result()->area, Area::log) << c.name;
        EXPECT_EQ(model->result()->run.id, run.id) << c.name;
        ASSERT_TRUE(model->result()->putBack) << c.name;
        EXPECT_EQ(model->result()->putBack->restored.size(), 2u) << c.name;
        ASSERT_EQ(model->result()->putBack->refused.size(), 1u) << c.name;
        EXPECT_EQ(model->result()->putBack->refused[0].why,
                  c.second == Second::gone ? PutBack::Why::notInTrash : PutBack::Why::alreadyBack)
            << c.name;
        EXPECT_EQ(model->result()->putBack->refused[0].entry, run.entries[1]) << c.name;
    }
}

TEST(ModelMove, AJournalThatCannotBeSavedLeavesTheRunUnrecordedAndTheLogSaysWhatStays)
{
    MoveScene scene;
    // Something made a folder where the journal lies: nothing can be read from it or saved over it.
    const auto folder = scene.context->folders.app;
    std::filesystem::create_directories(folder / JournalFile::fileName);
    std::vector<std::string> errors; // what the program's log says of the saves
    const auto previous = platform::log::setSink([&](const platform::LogEntry& entry) {
        if (entry.message.starts_with("The journal could not be saved"))
            errors.push_back(entry.message);
    });
    const auto env = scene.places();
    const auto model = scene.make(env);

    model->move(scene.approval(env), Area::apps);
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    ASSERT_TRUE(model->result());
    EXPECT_EQ(model->result()->run.entries.size(), 3u);
    EXPECT_TRUE(model->result()->notRecorded);
    EXPECT_EQ(MoveLog::pending(folder).size(), 1u) << "the move log keeps the run for the next start";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.back().find("the move log stays for the next start"), std::string::npos) << errors.back();

    // A put back writes no move log: nothing but the journal could keep its mark.
    model->putBack(model->result()->run);
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    platform::log::setSink(previous);
    ASSERT_EQ(model->result()->putBack->restored.size(), 3u);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors.back().find("move log stays"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("no move log"), std::string::npos) << errors.back();
}

TEST(ModelMove, ASecondMoveOrAPutBackDuringAMoveIsIgnored)
{
    MoveScene scene;
    const auto env = scene.places();
    const auto model = scene.make(env);
    const Approval approved = scene.approval(env);
    model->move(approved, Area::apps);
    model->move(approved, Area::leftovers);
    model->putBack(JournalRun{});
    EXPECT_EQ(model->workingArea(), Area::apps);
    EXPECT_FALSE(model->workingIsPutBack());
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    EXPECT_EQ(model->journal().runs.size(), 1u);
}

namespace {

/// The scene's file system, whose answer for one path waits until the test opens the gate: the journal
/// read at the start asks it, as it rebuilds a removal cut short.
class GatedFileSystem final : public ForwardingFileSystem {
public:
    GatedFileSystem(FileSystemRef base, ItemPath gated)
        : ForwardingFileSystem(std::move(base)), gated_(std::move(gated))
    {
    }
    std::optional<Node> node(const ItemPath& path) const override
    {
        if (path == gated_) {
            std::unique_lock held(lock_);
            opened_.wait(held, [&] { return open_; });
        }
        return ForwardingFileSystem::node(path);
    }
    void open()
    {
        const std::lock_guard held(lock_);
        open_ = true;
        opened_.notify_all();
    }

private:
    ItemPath gated_;
    mutable std::mutex lock_;
    mutable std::condition_variable opened_;
    bool open_ = false;
};

} // namespace

TEST(ModelMove, ARemovalEndedBeforeTheJournalIsReadJoinsItAndIsSavedWithIt)
{
    MoveScene scene;
    const auto folder = scene.context->folders.app;
    const Journal history{{JournalRun{.appNames = {"Newer"}}, JournalRun{.appNames = {"Older"}}}};
    ASSERT_TRUE(JournalFile(folder, "tests").save(history));
    // A removal cut short, whose rebuilding waits for the gate.
    const ItemPath unfinished("/Users/fixture/Library/Caches/com.example.cut");
    const JournalRun cut{.appNames = {"Cut"}};
    {
        MoveLog log(folder);
        ASSERT_TRUE(log.begin(cut, {ItemPath("/Users/fixture/.Trash")}));
        ASSERT_TRUE(log.moving(MovingItem{.path = unfinished, .fileID = 7}));
    }
    auto parts = scene.places();
    const auto gated = std::make_shared<GatedFileSystem>(scene.fs, unfinished);
    parts.fs = gated;
    parts.readsJournalLater = true;
    const auto model = scene.make(parts);
    EXPECT_TRUE(model->journal().runs.empty());
    // Nothing owed yet: what waits for the save runs at once.
    EXPECT_FALSE(model->moves().owesSave());
    bool ranAtOnce = false;
    model->moves().afterOwedSave([&] { ranAtOnce = true; });
    scene.main->runPending();
    EXPECT_TRUE(ranAtOnce);

    model->move(scene.approval(parts), Area::apps);
    ASSERT_TRUE(settleMove(model, scene));
    scene.main->runPending();
    // The run is shown at once; the file keeps the history whole until the journal is read.
    ASSERT_EQ(model->journal().runs.size(), 1u);
    const JournalRun moved = model->journal().runs.front();
    EXPECT_EQ(JournalFile(folder, "tests").load(), history);
    EXPECT_EQ(MoveLog::pending(folder).size(), 2u);
    // A quit waits for the save the removal owes: the files then hold its run, and no move log is left.
    EXPECT_TRUE(model->moves().owesSave());
    std::optional<std::pair<std::size_t, std::size_t>> atQuit;
    model->moves().afterOwedSave(
        [&] { atQuit = std::pair(JournalFile(folder, "tests").load().runs.size(), MoveLog::pending(folder).size()); });
    scene.main->runPending();
    EXPECT_FALSE(atQuit);

    gated->open();
    ASSERT_TRUE(scene.main->runUntil([&] { return atQuit.has_value(); }, 10));
    EXPECT_EQ(atQuit, std::pair(std::size_t(4), std::size_t(0)));
    EXPECT_FALSE(model->moves().owesSave());
    ASSERT_EQ(model->journal().runs.size(), 4u);
    const auto& runs = model->journal().runs;
    EXPECT_EQ(runs[0].id, moved.id);
    EXPECT_EQ(runs[1].id, cut.id);
    EXPECT_EQ(runs[2].id, history.runs[0].id);
    EXPECT_EQ(runs[3].id, history.runs[1].id);
    const Journal saved = JournalFile(folder, "tests").load();
    ASSERT_EQ(saved.runs.size(), 4u);
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(saved.runs[i].id, runs[i].id) << i;
    EXPECT_TRUE(MoveLog::pending(folder).empty());
}

// While the journal kept from earlier starts is still being read, the model says so, and stops saying
// it in the step that publishes the runs read: a view tells a log being read from an empty one.
TEST(ModelMove, SaysWhileTheJournalOfEarlierStartsIsRead)
{
    MoveScene scene;
    ASSERT_TRUE(JournalFile(scene.context->folders.app, "tests").save(Journal{{JournalRun{.appNames = {"Older"}}}}));
    auto parts = scene.places();
    parts.readsJournalLater = true;
    const auto model = scene.make(parts);
    EXPECT_TRUE(model->readingJournal());
    EXPECT_TRUE(model->journal().runs.empty());

    ASSERT_TRUE(scene.main->runUntil([&] { return !model->readingJournal(); }, 10));
    EXPECT_EQ(model->journal().runs.size(), 1u);
}

// Stop pressed while the items are looked at before the move: the looks end there, and the result
// shows every item stopped, none moved.
TEST(ModelMove, AStopDuringThePreviewEndsItsLooksAndShowsEveryItemStopped)
{
    MoveScene scene;
    auto env = scene.places();
    const auto trash = std::make_shared<modeltests::GatedTrash>(env.trash);
    env.trash = trash;
    const auto model = scene.make(env);
    Plan plan(Purpose::items, {}, scene.items);
    plan.tickAll(true);
    model->moves().startMove(plan, Area::apps, false);
    trash->awaitAsked();
    // The window shows work before any item is counted.
    EXPECT_TRUE(model->working());
    EXPECT_FALSE(model->progress());
    model->stopMove();
    trash->open();
    ASSERT_TRUE(scene.main->runUntil([&] { return model->result().has_value(); }, 10));
    ASSERT_TRUE(settleMove(model, scene));

    EXPECT_EQ(trash->asked(), 1);
    ASSERT_EQ(model->journal().runs.size(), 1u);
    const JournalRun& run = model->journal().runs.front();
    EXPECT_TRUE(run.entries.empty());
    EXPECT_EQ(testsupport::skips(run), (std::vector<std::string>{scene.items[0].path.string() + " stopped",
                                                                 scene.items[1].path.string() + " stopped",
                                                                 scene.items[2].path.string() + " stopped"}));
    for (const Match& item : scene.items)
        EXPECT_TRUE(scene.fs->node(item.path)) << item.path.string();
}
