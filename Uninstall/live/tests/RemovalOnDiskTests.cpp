// Uninstalling on a Mac laid on the disk ("--roots"): the Uninstall action with real processes to
// quit, the move into the Mac's Trash, the sweep after it, putting the run back, and an uninstall
// killed at every step.

#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "platform/base/UUID.h"
#include "testsupport/KillAtStep.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

/// A Mac folder inside the fixture cache holding the app Foo with its settings, caches and launch
/// agent, and a few items of one more kind each; removed afterwards.
struct FooMac {
    fs::path folder = fs::path(Environments::fixtureCache().string()) / "runs" /
                      ("removal-" + platform::UUID::random().string().substr(0, 8)) / "tree";
    testsupport::FixtureMac mac;
    ItemPath app, prefs, caches, agent;
    testsupport::TempFolder state;
    std::shared_ptr<const tessary::ui::AppContext> context =
        tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                      {"uninstall", "--state-dir", state.string()}, true);
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();

    explicit FooMac(bool more = false)
    {
        app = mac.userApp("Foo", "com.example.foo").executable("Foo").path();
        prefs = mac.file(mac.userLibrary("Preferences/com.example.foo.plist"), "settings");
        caches = mac.folder(mac.userLibrary("Caches/com.example.foo"));
        mac.file(caches.appending("Cache.db"), "cache");
        agent =
            mac.plist(mac.userLibrary("LaunchAgents/com.example.foo.agent.plist"),
                      {{"Label", "com.example.foo.agent"}, {"Program", "/Applications/Foo.app/Contents/MacOS/Foo"}});
        if (more) {
            mac.file(mac.userLibrary("Application Support/com.example.foo/a"), "a");
            mac.file(mac.userLibrary("Application Support/com.example.foo/b"), "b");
            mac.link(mac.userLibrary("Logs/com.example.foo"), "../Preferences/com.example.foo.plist");
            mac.file(mac.userLibrary("HTTPStorages/com.example.foo"), "cookies");
        }
        mac.app("Other", "com.example.other");
        mac.folder(mac.roots().trash());
        testsupport::DiskMac::write(mac, folder);
        // The tests may run as root, whose bundles only an administrator may move: Foo's folder
        // belongs to another user, as a user's own app would.
        EXPECT_EQ(::chown(onDisk(app).string().c_str(), 65534, 65534), 0);
    }
    ~FooMac() { fs::remove_all(folder.parent_path()); }

    ItemPath onDisk(const ItemPath& path) const { return testsupport::DiskMac::onDisk(path, ItemPath("/"), folder); }
    std::vector<std::string> line() const { return {"uninstall", "--roots", folder.string()}; }
    Places::Parts places() const { return Environments::make(line(), true, "com.example.uninstall", false); }
    std::shared_ptr<UninstallModel> loaded(Places env) const
    {
        const auto model = UninstallModel::make(context, std::move(env), main);
        bool done = false;
        model->load([&] { done = true; });
        EXPECT_TRUE(main->runUntil([&] { return done; }, 30));
        return model;
    }
    /// A loaded model showing Foo's files.
    std::shared_ptr<UninstallModel> showingFoo(Places env) const
    {
        const auto model = loaded(std::move(env));
        model->selection.set(onDisk(app));
        EXPECT_TRUE(main->runUntil([&] { return !model->finding() && model->plan().has_value(); }, 30));
        return model;
    }
};

std::uint64_t inodeOf(const ItemPath& path)
{
    struct stat info {};
    return ::lstat(path.string().c_str(), &info) == 0 ? info.st_ino : 0;
}

bool exists(const ItemPath& path)
{
    struct stat info {};
    return ::lstat(path.string().c_str(), &info) == 0;
}

/// A program started from inside an app bundle: a copy of sleep, which ends on SIGTERM, or with that
/// signal blocked, so that only SIGKILL ends it. Killed and reaped at the end.
struct BundleProcess {
    pid_t pid = 0;

    BundleProcess(const ItemPath& bundle, bool ignoresTerm)
    {
        const fs::path program = fs::path(bundle.string()) / "Contents" / "MacOS" / "Foo";
        fs::remove(program);
        fs::copy_file("/bin/sleep", program);
        fs::permissions(program, fs::perms::owner_all);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (ignoresTerm) {
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGTERM);
            posix_spawnattr_setsigmask(&attributes, &blocked);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        }
        char* const argv[] = {const_cast<char*>("Foo"), const_cast<char*>("60"), nullptr};
        EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ), 0);
        posix_spawnattr_destroy(&attributes);
        // Until the program runs from the bundle, the process still shows the one that started it.
        for (int i = 0; i < 200 && !runsFrom(program); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~BundleProcess()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool runsFrom(const fs::path& program) const
    {
        std::error_code error;
        return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) == program;
    }
    /// Reaps the process when it ended; true when it did.
    bool ended()
    {
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid)
            pid = 0;
        return pid == 0;
    }
};

/// The Mac's Trash, where each move is one step of a run killed at every step.
class SteppingTrash final : public Trash {
public:
    SteppingTrash(TrashRef inner, const testsupport::Steps& steps) : inner_(std::move(inner)), steps_(steps) {}
    bool canTrash(const ItemPath& path) const override { return inner_->canTrash(path); }
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        auto moved = inner_->move(path);
        steps_.step();
        return moved;
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        return inner_->putBack(trashed, original);
    }
    std::optional<ItemPath> folderFor(const ItemPath& path) const override { return inner_->folderFor(path); }

private:
    TrashRef inner_;
    const testsupport::Steps& steps_;
};

} // namespace

TEST(RemovalOnDisk, UninstallMovesSweepsAndPutsBackTheWholeRun)
{
    const FooMac foo;
    const auto model = foo.showingFoo(foo.places());
    std::map<ItemPath, std::uint64_t> inodes;
    for (const auto& path : {foo.app, foo.caches, foo.agent})
        inodes[foo.onDisk(path)] = inodeOf(foo.onDisk(path));
    std::vector<Progress> seen;
    model->fields().listen([&](Field field) {
        if (field == Field::progress && model->progress())
            seen.push_back(*model->progress());
    });

    model->uninstall(false);
    ASSERT_TRUE(foo.main->runUntil([&] { return !model->working() && model->result(); }, 30));
    ASSERT_EQ(model->journal().runs.size(), 1u);
    const JournalRun run = model->journal().runs.front();
    EXPECT_EQ(run.entries.size(), 4u) << ::testing::PrintToString(testsupport::skips(run));
    std::size_t inTrash = 0;
    for (const auto& entry : fs::directory_iterator(foo.onDisk(foo.mac.roots().trash()).string()))
        inTrash += entry.exists() ? 1 : 0;
    EXPECT_EQ(inTrash, 4u);
    // Listeners hear a field before it changes: the bar counts from the first item handled, with no
    // count of nothing done while the items are checked, rises to the total, and then goes. Counts that
    // come while the main queue is busy fold into the next one it gets to, so a busy machine skips some.
    ASSERT_GE(seen.size(), 1u);
    EXPECT_GT(seen.front().done, 0);
    EXPECT_EQ(seen.back(), (Progress{4, 4}));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (i > 0)
            EXPECT_LT(seen[i - 1].done, seen[i].done) << i;
        EXPECT_EQ(seen[i].of, 4) << i;
    }
    EXPECT_FALSE(model->progress());
    EXPECT_FALSE(model->selection());
    EXPECT_FALSE(model->result()->stayed) << "filled by the sweep";
    EXPECT_EQ(model->sweepingRun(), run.id);
    EXPECT_FALSE(model->lastPutBackRun()) << "not while it is swept";

    // The app writes its settings again; the sweep takes them into the same run.
    std::ofstream(foo.onDisk(foo.prefs).string()) << "again";
    inodes[foo.onDisk(foo.prefs)] = inodeOf(foo.onDisk(foo.prefs));
    foo.main->advance(Places::defaultSweepDelay + 0.1);
    ASSERT_TRUE(foo.main->runUntil([&] { return !model->sweepingRun(); }, 30));
    EXPECT_FALSE(exists(foo.onDisk(foo.prefs)));
    ASSERT_EQ(model->journal().runs.size(), 1u);
    EXPECT_EQ(model->journal().runs.front().entries.size(), 5u);
    ASSERT_TRUE(model->result()->stayed);
    EXPECT_TRUE(model->result()->stayed->empty());
    EXPECT_EQ(model->result()->run.entries.size(), 5u);

    // A new start offers that run and puts all of it back.
    const auto next = foo.loaded(foo.places());
    ASSERT_TRUE(next->lastPutBackRun());
    EXPECT_EQ(next->lastPutBackRun()->id, run.id);
    next->putBack(*next->lastPutBackRun());
    ASSERT_TRUE(foo.main->runUntil([&] { return !next->working() && !next->loading(); }, 30));
    for (const auto& [path, inode] : inodes)
        EXPECT_EQ(inodeOf(path), inode) << path.string();
    EXPECT_TRUE(next->journal().runs.front().putBack);
    const auto rows = next->list().rows();
    EXPECT_TRUE(std::ranges::any_of(rows, [&](const AppRow& row) { return row.identity.path == foo.onDisk(foo.app); }));
    // The settings' first copy stays in the Trash: the copy swept later holds their place. What stayed is
    // told with its reason beside the count, on the result of the put back.
    EXPECT_FALSE(next->message());
    ASSERT_TRUE(next->result());
    ASSERT_TRUE(next->result()->putBack);
    EXPECT_EQ(next->result()->putBack->restored.size(), 4u);
    ASSERT_EQ(next->result()->putBack->refused.size(), 1u);
    EXPECT_EQ(next->result()->putBack->refused[0].why, PutBack::Why::occupied);
}

TEST(RemovalOnDisk, OpenAppsQuitBeforeTheMoveOrStayStuckUntilForced)
{
    {
        // An app that quits when asked: the plan is searched again, keeping what the user unticked.
        const FooMac foo;
        const auto model = foo.showingFoo(foo.places());
        model->moves().setQuitWait({.polls = 50, .pause = 0.05});
        BundleProcess running(foo.onDisk(foo.app), false);
        model->tickMatch(foo.onDisk(foo.caches), false);
        std::optional<std::vector<std::string>> quitting;
        model->fields().listen([&](Field field) {
            if (field == Field::quittingNames && !quitting)
                quitting = model->quittingNames();
        });
        model->uninstall(false);
        ASSERT_TRUE(foo.main->runUntil([&] { return !model->working() && model->result(); }, 30));
        EXPECT_EQ(model->quittingNames(), std::nullopt);
        EXPECT_TRUE(running.ended());
        EXPECT_TRUE(model->stuck().empty());
        EXPECT_EQ(testsupport::originals(model->journal().runs.front()).size(), 3u);
        EXPECT_TRUE(exists(foo.onDisk(foo.caches)));
        EXPECT_FALSE(exists(foo.onDisk(foo.app)));
    }
    {
        // One that ignores the request stays, and nothing moves until the forced action.
        const FooMac foo;
        const auto model = foo.showingFoo(foo.places());
        model->moves().setQuitWait({.polls = 10, .pause = 0.02});
        BundleProcess stubborn(foo.onDisk(foo.app), true);
        model->uninstall(false);
        EXPECT_EQ(model->quittingNames(), std::vector<std::string>{"Foo"});
        ASSERT_TRUE(foo.main->runUntil([&] { return !model->working(); }, 30));
        ASSERT_EQ(model->stuck().size(), 1u);
        EXPECT_EQ(model->stuck().front().path, foo.onDisk(foo.app));
        EXPECT_TRUE(model->journal().runs.empty());
        EXPECT_TRUE(exists(foo.onDisk(foo.prefs)));

        model->uninstall(true);
        ASSERT_TRUE(foo.main->runUntil([&] { return !model->working() && model->result(); }, 30));
        EXPECT_TRUE(stubborn.ended());
        EXPECT_FALSE(exists(foo.onDisk(foo.app)));
        EXPECT_EQ(model->journal().runs.size(), 1u);
    }
}
TEST(RemovalOnDisk, AnUninstallKilledAtAnyStepKeepsEveryMovedItemInTheJournal)
{
    int k = 0;
    for (;; ++k) {
        const FooMac foo(true);
        const ItemPath changed = foo.onDisk(foo.mac.userLibrary("HTTPStorages/com.example.foo"));
        std::vector<ItemPath> items;
        for (const auto& path : foo.mac.fs()->allPaths())
            if (path.string().find("com.example.foo") != std::string::npos || path == foo.app)
                items.push_back(foo.onDisk(path));
        fs::create_directories(foo.context->folders.app);

        const bool killed = testsupport::killedAt(k, [&](const testsupport::Steps& steps) {
            Places::Parts env = foo.places();
            env.trash = std::make_shared<SteppingTrash>(env.trash, steps);
            const auto model = foo.showingFoo(env);
            // Changed after the preview: it stays.
            std::ofstream(changed.string()) << "changed since";
            model->uninstall(false);
            if (!foo.main->runUntil([&] { return !model->working() && model->result(); }, 30))
                ::_exit(5);
            std::ofstream(foo.onDisk(foo.prefs).string()) << "again";
            foo.main->advance(Places::defaultSweepDelay + 0.1);
            if (!foo.main->runUntil([&] { return !model->sweepingRun(); }, 30))
                ::_exit(6);
        });

        const auto model = UninstallModel::make(foo.context, foo.places(), foo.main);
        std::set<ItemPath> moved;
        for (const auto& run : model->journal().runs)
            for (const auto& entry : run.entries) {
                EXPECT_TRUE(exists(entry.trashed)) << k << " " << entry.trashed.string();
                EXPECT_EQ(inodeOf(entry.trashed), entry.fileID) << k << " " << entry.trashed.string();
                moved.insert(entry.original);
            }
        EXPECT_FALSE(moved.contains(changed)) << k;
        // Nothing else left its place: an item is gone only when it or a folder above it moved.
        for (const auto& path : items) {
            const bool underMoved =
                std::ranges::any_of(moved, [&](const ItemPath& gone) { return path == gone || path.isInside(gone); });
            if (!underMoved) {
                EXPECT_TRUE(exists(path) || path == foo.onDisk(foo.prefs)) << k << " " << path.string();
            }
        }
        // And all of it comes back.
        for (const auto& run : model->journal().runs) {
            model->putBack(run);
            ASSERT_TRUE(foo.main->runUntil([&] { return !model->working(); }, 30)) << k;
        }
        for (const auto& path : moved)
            EXPECT_TRUE(exists(path)) << k << " " << path.string();
        if (!killed)
            break;
    }
    // Killed at each of the six moves of the uninstall and at the one of its sweep.
    EXPECT_EQ(k, 7);
}
