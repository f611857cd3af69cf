// The model over a Mac laid on the disk: a fixture Mac written to a folder, its app list loaded and
// an app's files found there, and a removal killed in the middle whose run the next start brings back
// before anything reads the journal.

#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Remover.h"
#include "UninstallCore/safety/Safety.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/base/UUID.h"
#include "testsupport/KillAtStep.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

/// A Mac folder inside the fixture cache, removed afterwards.
struct MacFolder {
    // The tree lies one level inside the random folder, so the destructor can remove that parent
    // with everything in it and leave other runs alone.
    fs::path folder = fs::path(Environments::fixtureCache().string()) / "runs" /
                      ("disktest-" + platform::UUID::random().string().substr(0, 8)) / "tree";
    ~MacFolder() { fs::remove_all(folder.parent_path()); }
};

/// The move log of a removal, stopping after every line it writes.
class LoggedSteps final : public MoveObserver {
public:
    // Both are held by reference and must outlive the observer.
    LoggedSteps(MoveLog& log, const testsupport::Steps& steps) : log_(log), steps_(steps) {}
    // The log writes before the step is told, so a kill at this step leaves the line in the log.
    // The result is kept and returned afterwards, so the remover still learns of a failed write.
    platform::Result<void> begin(const JournalRun& run, const std::vector<ItemPath>& folders) override
    {
        auto done = log_.begin(run, folders);
        steps_.step();
        return done;
    }
    platform::Result<void> moving(const MovingItem& item) override
    {
        auto done = log_.moving(item);
        steps_.step();
        return done;
    }
    // This step comes after the item has landed and its landing is logged, so a kill here must
    // count the item as moved.
    void moved(const JournalEntry& entry) override
    {
        log_.moved(entry);
        steps_.step();
    }
    // Skips and the finish are passed on without a step. Telling one here would shift the step
    // numbers that the kill test's cases count on.
    void skipped(const Skip& skip) override { log_.skipped(skip); }
    void finished(const JournalRun& run) override { log_.finished(run); }

private:
    MoveLog& log_;
    const testsupport::Steps& steps_;
};

// The state goes to the test's temporary folder. Two models given the same context share its
// journal and settings, which is how the tests play a next start.
std::shared_ptr<const tessary::ui::AppContext> contextIn(const testsupport::TempFolder& state)
{
    return tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                         {"uninstall", "--state-dir", state.string()}, true);
}

} // namespace

// Builds a Mac in memory, writes it out and compares every node with the one on the disk, then
// checks by hand where the links lead.
TEST(DiskMac, LaysFoldersFilesLinksModesAndDatesOnTheDisk)
{
    testsupport::FixtureMac mac;
    mac.app("Tool", "com.example.tool").executable("Tool");
    const ItemPath prefs = mac.file(mac.userLibrary("Preferences/com.example.tool.plist"), "settings");
    const ItemPath inside = mac.link(mac.userLibrary("Caches/inside"), "../Preferences/com.example.tool.plist");
    // An absolute target must be moved into the Mac's folder when written; otherwise the link
    // would lead to the file of the machine running the test.
    const ItemPath outside = mac.link(mac.userLibrary("Caches/outside"), "/etc/hostname");
    const ItemPath locked = mac.folder(mac.userLibrary("Application Support/Locked"));
    // The note goes in before the folder's mode becomes 0500, which takes away the owner's right
    // to write there.
    mac.file(locked.appending("note"), "kept");
    mac.fs()->setMode(locked, 0500);
    mac.fs()->setMode(prefs, 0640);

    const testsupport::TempFolder temp;
    const Roots roots = testsupport::DiskMac::write(mac, temp.path() / "mac");
    EXPECT_EQ(roots, Roots::under(ItemPath((temp.path() / "mac").string())));
    const DiskFileSystem disk;
    const ItemPath base("/");
    for (const auto& path : mac.fs()->allPaths()) {
        // A path below the base keeps its rest under the folder: /etc/hostname becomes
        // mac/etc/hostname in the temporary folder.
        const ItemPath there = testsupport::DiskMac::onDisk(path, base, temp.path() / "mac");
        const auto want = mac.fs()->node(path);
        const auto got = disk.node(there);
        ASSERT_TRUE(got) << path.string();
        EXPECT_EQ(got->kind, want->kind) << path.string();
        EXPECT_EQ(got->modified, want->modified) << path.string();
        // A symbolic link's own mode is not portable: Linux reports 0777 whatever was asked for.
        if (!want->isLink()) {
            EXPECT_EQ(got->mode, want->mode) << path.string();
        }
        if (want->kind == Node::Kind::file) {
            EXPECT_EQ(disk.read(there, 1 << 20), mac.fs()->read(path, 1 << 20)) << path.string();
        }
    }
    EXPECT_EQ(disk.linkTarget(testsupport::DiskMac::onDisk(inside, base, temp.path() / "mac")),
              testsupport::DiskMac::onDisk(*mac.fs()->linkTarget(inside), base, temp.path() / "mac"));
    // Reading through the resolved link must give the same "settings" as reading the file
    // directly. canonical throws when a link leads nowhere, so a broken relative target fails here
    // too.
    EXPECT_EQ(
        disk.read(testsupport::DiskMac::onDisk(prefs, base, temp.path() / "mac"), 100),
        disk.read(
            ItemPath(fs::canonical(testsupport::DiskMac::onDisk(inside, base, temp.path() / "mac").string()).string()),
            100));
    // The Mac's base is "/": every absolute target lies in it.
    EXPECT_EQ(disk.linkTarget(testsupport::DiskMac::onDisk(outside, base, temp.path() / "mac")),
              testsupport::DiskMac::onDisk(ItemPath("/etc/hostname"), base, temp.path() / "mac"));
    // Deleting the note needs write permission on its folder, so the owner gets it back before the
    // temporary folder is removed.
    fs::permissions(testsupport::DiskMac::onDisk(locked, base, temp.path() / "mac").string(), fs::perms::owner_all);
}

TEST(ModelOnDisk, ARemovalKilledMidwayIsInTheJournalBeforeAnythingReadsIt)
{
    // killedAt is the step at which the child dies, and movedBefore is the number of journal
    // entries the next start must show.
    struct Case {
        int killedAt;
        std::size_t movedBefore;
    };
    // Step 0 logs the run, then each item logs its move and where it landed.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{4, 2}}) {
        const MacFolder place;
        testsupport::FixtureMac mac;
        const ItemPath one = mac.file(mac.userLibrary("Caches/com.example.tool"), "1");
        const ItemPath two = mac.file(mac.userLibrary("Logs/com.example.tool.log"), "2");
        mac.file(mac.userLibrary("Preferences/com.example.tool.plist"), "3");
        testsupport::DiskMac::write(mac, place.folder);
        const testsupport::TempFolder state;
        const auto context = contextIn(state);
        // The killed child writes its move log here, so the folder has to exist before the removal
        // begins.
        fs::create_directories(context->folders.app);
        const ItemPath base("/");
        // The child and the start after it use the same arguments, so both work on the same Mac
        // folder.
        const std::vector<std::string> line{"uninstall", "--roots", place.folder.string()};

        // The environment, approval and log are built inside the callback, so they belong to the
        // process that is killed. What reaches the next start is only what lies on the disk.
        const bool killed = testsupport::killedAt(c.killedAt, [&](const testsupport::Steps& steps) {
            const Places::Parts env = Environments::make(line, true, "com.example.uninstall", false);
            std::vector<Match> items;
            for (const auto& path : {one, two})
                items.push_back(
                    testsupport::foundMatch(*env.fs, testsupport::DiskMac::onDisk(path, base, place.folder)));
            const Safety safety(env.roots);
            const auto approval = testsupport::approve(items, *env.trash, safety, *env.fs);
            std::unordered_set<ItemPath> current;
            for (const auto& item : items)
                current.insert(item.path);
            MoveLog log(context->folders.app);
            LoggedSteps observer(log, steps);
            (void)Remover(env.fs, env.trash, safety).run(*approval, current, {.observer = &observer});
        });
        // False would mean that the removal ended before reaching the step, and the checks below
        // would then prove nothing about a kill.
        ASSERT_TRUE(killed) << c.killedAt;

        const auto main = std::make_shared<ManualExecutor>();
        // Neither load() nor the executor runs after this, so the killed run has to be in the
        // journal by the time make returns.
        const auto model =
            UninstallModel::make(context, Environments::make(line, true, "com.example.uninstall", false), main);
        std::size_t entries = 0;
        for (const auto& run : model->journal().runs)
            entries += run.entries.size();
        EXPECT_EQ(entries, c.movedBefore) << c.killedAt;
        // Once its run is in the journal the log must be gone, or a later start would find the
        // same run pending again.
        EXPECT_TRUE(MoveLog::pending(context->folders.app).empty()) << c.killedAt;
        // Saved as the model holds it (dates in the file keep whole milliseconds).
        const auto saved = JournalFile(context->folders.app, "tests").load().runs;
        // The loop below indexes both lists by the same number, so unequal sizes have to stop the
        // test here.
        ASSERT_EQ(saved.size(), model->journal().runs.size()) << c.killedAt;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            EXPECT_EQ(saved[i].id, model->journal().runs[i].id);
            EXPECT_EQ(testsupport::originals(saved[i]), testsupport::originals(model->journal().runs[i]));
        }
        // The user's Mac in a folder, not a test's fixture.
        EXPECT_TRUE(model->env().isMacInFolder());
        EXPECT_FALSE(model->env().isFixture());
    }
}

TEST(ModelOnDisk, LoadsTheAppListFindsFilesAndKeepsHiddenAppsForTheNextStart)
{
    const MacFolder place;
    testsupport::FixtureMac mac;
    for (int i = 0; i < 30; ++i)
        mac.app("App " + std::to_string(i), "com.example.app" + std::to_string(i));
    mac.app("Uninstall", "com.example.uninstall"); // the application itself
    const ItemPath game = mac.battleNetGame("Quest");
    mac.bundle(game.appending("Quest.app"), "com.example.quest");
    mac.file(game.appending("Data/data.001"), "level");
    mac.bundle(mac.userLibrary("Audio/Plug-Ins/VST/Echo.vst"), "com.example.echo");
    mac.file(mac.userLibrary("Preferences/com.example.app7.plist"));
    testsupport::DiskMac::write(mac, place.folder);
    const ItemPath base("/");
    const auto onDisk = [&](const ItemPath& path) { return testsupport::DiskMac::onDisk(path, base, place.folder); };
    const testsupport::TempFolder state;
    const auto context = contextIn(state);
    const std::vector<std::string> line{"uninstall", "--roots", place.folder.string()};
    const auto main = std::make_shared<ManualExecutor>();
    const auto startModel = [&] {
        return UninstallModel::make(context, Environments::make(line, true, "com.example.uninstall", false), main);
    };
    // Waits for the load's own callback, so the caller gets a model whose list is filled, or a
    // recorded failure after the limit of 30.
    const auto loadedModel = [&] {
        const auto model = startModel();
        bool done = false;
        model->load([&] { done = true; });
        EXPECT_TRUE(main->runUntil([&] { return done; }, 30));
        return model;
    };

    const auto model = loadedModel();
    EXPECT_FALSE(model->loading());
    // This copy stays as it is while the model goes on working, so the iterators from rowOf hold
    // to the end of the test. An id that is not found gives rows.end().
    const auto rows = model->list().rows();
    const auto rowOf = [&](std::string_view id) {
        return std::find_if(rows.begin(), rows.end(), [&](const AppRow& row) { return row.identity.bundleID == id; });
    };
    // The Mac holds 34 candidates: 30 apps, the application itself, the game, the app inside it
    // and the add-on. The application and the game's inner app are left out, which gives 32.
    EXPECT_EQ(rows.size(), 32u) << "30 apps, the game and the add-on";
    EXPECT_EQ(rowOf("com.example.uninstall"), rows.end());
    EXPECT_EQ(rowOf("com.example.quest"), rows.end()) << "the app inside the game's folder";
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const AppRow& row) { return row.identity.bundleID.starts_with("game."); }),
              1);
    ASSERT_NE(rowOf("com.example.echo"), rows.end());
    // Stops the test here because this row is dereferenced further down, when the app is hidden.
    ASSERT_NE(rowOf("com.example.app7"), rows.end());

    // Choosing an app finds its files on the disk.
    const ItemPath chosen = onDisk(mac.roots().applications.front().appending("App 7.app"));
    model->selection.set(chosen);
    // Setting the selection starts the search at once, but its answer arrives only while the
    // executor runs.
    EXPECT_TRUE(model->finding());
    ASSERT_TRUE(main->runUntil([&] { return !model->finding(); }, 30));
    ASSERT_TRUE(model->findings() && model->plan() && model->summary());
    EXPECT_EQ(model->findings()->app.path, chosen);
    // The preference file is named after the app's bundle identifier, and the plan ticks it
    // without anyone choosing it.
    EXPECT_TRUE(model->plan()->ticked().contains(onDisk(mac.userLibrary("Preferences/com.example.app7.plist"))));

    // Finding a game's files takes its folder.
    const auto gameRow = std::find_if(rows.begin(), rows.end(),
                                      [](const AppRow& row) { return row.identity.bundleID.starts_with("game."); });
    ASSERT_NE(gameRow, rows.end());
    model->selection.set(gameRow->id());
    // App 7's findings may still be held when the selection changes, so the wait also asks whose
    // findings they are.
    ASSERT_TRUE(main->runUntil(
        [&] { return !model->finding() && model->findings() && model->findings()->app.path == gameRow->id(); }, 30));
    ASSERT_TRUE(model->plan());
    EXPECT_TRUE(model->plan()->ticked().contains(onDisk(game)));

    // A hidden app stays hidden for a new model over the same folders.
    model->hide(rowOf("com.example.app7")->identity);
    // The second model reads the same state folder and Mac folder, so the hidden app has to come
    // from what the first one stored.
    const auto next = loadedModel();
    EXPECT_EQ(next->hidden(), (std::set<std::string>{"com.example.app7"}));
    const auto visible = next->list().visibleRows();
    EXPECT_TRUE(std::none_of(visible.begin(), visible.end(),
                             [](const auto& row) { return row.identity.bundleID == "com.example.app7"; }));
}
