// A removal killed at every step: a child process removes a table of items on the real disk,
// reporting each step on a pipe and waiting for the parent's answer; the parent kills it at step k,
// for every k, then runs what the next start runs. Nothing moved may be lost: each item is in its
// place with its inode, or in a Trash and recorded where it lies, and putting the runs back returns
// everything.

#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/removal/Recovery.h"
#include "UninstallCore/removal/Remover.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"

#include "testsupport/KillAtStep.h"
#include "testsupport/OwnVolume.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

using namespace uninstall;
namespace fs = std::filesystem;
using testsupport::killedAt;
using testsupport::Steps;

namespace {

std::uint64_t inodeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

/// A Trash that stops after every move it makes, in and out.
class SteppingTrash final : public Trash {
public:
    SteppingTrash(TrashRef inner, const Steps* steps) : inner_(std::move(inner)), steps_(steps) {}

    bool canTrash(const ItemPath& path) const override { return inner_->canTrash(path); }
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        auto landed = inner_->move(path);
        step();
        return landed;
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        auto back = inner_->putBack(trashed, original);
        step();
        return back;
    }
    std::optional<ItemPath> folderFor(const ItemPath& path) const override { return inner_->folderFor(path); }

private:
    void step() const
    {
        if (steps_)
            steps_->step();
    }
    TrashRef inner_;
    const Steps* steps_;
};

/// The move log, stopping after every line it writes.
class SteppingLog final : public MoveObserver {
public:
    SteppingLog(MoveLog& log, const Steps& steps) : log_(log), steps_(steps) {}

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
    void moved(const JournalEntry& entry) override
    {
        log_.moved(entry);
        steps_.step();
    }
    void skipped(const Skip& skip) override
    {
        log_.skipped(skip);
        steps_.step();
    }
    void finished(const JournalRun& run) override
    {
        log_.finished(run);
        steps_.step();
    }

private:
    MoveLog& log_;
    const Steps& steps_;
};

/// A Mac on the disk with the items of one removal, and what the program keeps beside it.
struct Scene {
    testsupport::TempFolder temp;
    Roots roots = Roots::under(ItemPath(temp.string()));
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    Safety safety{roots};
    ItemPath rootFolder = ItemPath(temp.string()).appending("RootTrash");
    fs::path support = temp / "Support";
    std::vector<Match> items;
    /// Every item's path and inode before the removal.
    std::map<ItemPath, std::uint64_t> inodes;
    ItemPath changed;

    Scene()
    {
        fs::create_directories(rootFolder.string());
        fs::create_directories(support);
        const ItemPath library = roots.homeLibrary();
        const auto write = [&](std::string_view below, std::string_view text = "data") {
            const ItemPath path = library.appending(below);
            fs::create_directories(fs::path(path.string()).parent_path());
            std::ofstream(path.string()) << text;
            return path;
        };
        const auto add = [&](const ItemPath& path, Kind kind, bool needsRoot = false) {
            items.push_back(testsupport::foundMatch(*disk, path, kind));
            items.back().needsRoot = needsRoot;
            inodes[path] = inodeOf(path.string());
        };
        add(write("Preferences/com.example.tool.plist"), Kind::preferences);
        write("Application Support/com.example.tool/one", "1");
        write("Application Support/com.example.tool/two/three", "3");
        add(library.appending("Application Support/com.example.tool"), Kind::support);
        const ItemPath link = library.appending("Caches/com.example.tool.link");
        fs::create_directories(fs::path(link.string()).parent_path());
        fs::create_symlink("/nowhere", link.string());
        add(link, Kind::caches);
        add(write("LaunchAgents/com.example.tool.agent.plist"), Kind::launchAgent, true);
        changed = write("Logs/com.example.tool");
        add(changed, Kind::logs);
        add(write("Caches/com.example.tool"), Kind::caches);
        // Changed after it was found.
        fs::last_write_time(changed.string(), fs::last_write_time(changed.string()) + std::chrono::seconds(2));
    }

    TrashRef trash(const Steps* steps = nullptr) const
    {
        return std::make_shared<SteppingTrash>(std::make_shared<SystemTrash>(roots, false), steps);
    }
    TrashRef rootTrash(const Steps* steps = nullptr) const
    {
        return std::make_shared<SteppingTrash>(std::make_shared<FolderTrash>(rootFolder), steps);
    }
    std::unordered_set<ItemPath> current() const
    {
        std::unordered_set<ItemPath> paths;
        for (const auto& item : items)
            paths.insert(item.path);
        return paths;
    }

    /// The removal as the program runs it: the moves, then the run into the journal, then the log away.
    void remove(const Steps& steps) const
    {
        JournalFile file(support, "com.example.tests");
        Journal journal = file.load();
        const auto approval = testsupport::approve(items, *trash(), safety, *disk);
        MoveLog log(support);
        SteppingLog observer(log, steps);
        const Remover remover(disk, trash(&steps), safety, rootTrash(&steps));
        journal.add(remover.run(*approval, current(), {.observer = &observer}));
        if (!file.save(journal))
            ::_exit(5);
        steps.step();
        log.discard();
    }

    /// The next start.
    Journal recover() const
    {
        JournalFile file(support, "com.example.tests");
        Journal journal = file.load();
        const auto outcome = Recovery::recover(file, journal, *disk);
        EXPECT_FALSE(outcome.saveError);
        return journal;
    }

    /// Every item in its place with its inode, or in a Trash at its entry's path with its inode; and
    /// nothing else in the Trashes.
    void expectNothingLost(const Journal& journal, const std::string& when) const
    {
        std::map<ItemPath, JournalEntry> recorded;
        for (const auto& run : journal.runs)
            for (const auto& entry : run.entries) {
                EXPECT_TRUE(recorded.emplace(entry.original, entry).second)
                    << when << ": twice " << entry.original.string();
            }
        std::set<std::string> inTrash;
        for (const auto& [path, inode] : inodes) {
            const auto entry = recorded.find(path);
            if (inodeOf(path.string()) == inode) {
                EXPECT_EQ(entry, recorded.end()) << when << ": recorded but in place: " << path.string();
                continue;
            }
            ASSERT_NE(entry, recorded.end()) << when << ": lost " << path.string();
            EXPECT_EQ(inodeOf(entry->second.trashed.string()), inode)
                << when << ": not where recorded: " << path.string();
            EXPECT_EQ(entry->second.fileID, inode) << when;
            inTrash.insert(entry->second.trashed.string());
        }
        EXPECT_EQ(recorded.size(), inTrash.size()) << when;
        EXPECT_EQ(inodeOf(changed.string()), inodes.at(changed)) << when << ": the changed item moved";
        for (const ItemPath& folder : {roots.trash(), rootFolder}) {
            if (!fs::exists(folder.string()))
                continue;
            for (const auto& child : fs::directory_iterator(folder.string()))
                EXPECT_TRUE(inTrash.contains(child.path().string())) << when << ": stray " << child.path();
        }
    }

    /// Puts every run back and expects every item in its place again, the Trashes empty.
    void expectAllBack(const Journal& journal, const std::string& when) const
    {
        for (const auto& run : journal.runs)
            (void)PutBack(disk, trash(), rootTrash()).run(run);
        for (const auto& [path, inode] : inodes)
            EXPECT_EQ(inodeOf(path.string()), inode) << when << ": not back " << path.string();
        for (const ItemPath& folder : {roots.trash(), rootFolder}) {
            const bool empty = !fs::exists(folder.string()) || fs::is_empty(folder.string());
            EXPECT_TRUE(empty) << when << ": left in " << folder.string();
        }
    }
};

} // namespace

TEST(RemovalCrash, NothingMovedIsLostWhereverTheProgramDies)
{
    int steps = 0;
    for (int k = 0;; ++k) {
        Scene scene;
        const bool killed = killedAt(k, [&](const Steps& s) { scene.remove(s); });
        const std::string when = killed ? "killed at step " + std::to_string(k) : "run to its end";
        const Journal journal = scene.recover();
        scene.expectNothingLost(journal, when);
        scene.expectAllBack(journal, when);
        if (::testing::Test::HasFailure() || !killed)
            break;
        steps = k + 1;
    }
    // The run has a step for the header, each item's lines and moves, the batch, the end and the save.
    EXPECT_GE(steps, 15);
}

TEST(RemovalCrash, ASecondPutBackReturnsWhatAKilledOneLeft)
{
    for (int k = 0;; ++k) {
        Scene scene;
        ASSERT_FALSE(killedAt(1000, [&](const Steps& s) { scene.remove(s); }));
        const Journal journal = scene.recover();
        ASSERT_EQ(journal.runs.size(), 1u);
        ASSERT_EQ(journal.runs[0].entries.size(), 5u);
        const bool killed = killedAt(k, [&](const Steps& s) {
            (void)PutBack(scene.disk, scene.trash(&s), scene.rootTrash(&s)).run(journal.runs[0]);
        });
        const auto rest = PutBack(scene.disk, scene.trash(), scene.rootTrash()).run(journal.runs[0]);
        // What the killed put back returned is at its place already: the very item, not another in its way.
        for (const auto& refused : rest.refused)
            EXPECT_EQ(refused.why, PutBack::Why::alreadyBack) << "step " << k << " " << refused.entry.original.string();
        for (const auto& [path, inode] : scene.inodes)
            EXPECT_EQ(inodeOf(path.string()), inode) << "step " << k << ": not back " << path.string();
        if (::testing::Test::HasFailure() || !killed)
            break;
    }
}

namespace {

/// How a log left by a removal cut short may be damaged before the next start reads it.
enum class Damage {
    /// Its header torn halfway, every later line whole.
    tornFirstLine,
    /// Bytes that were never a log.
    garbage,
    /// Its first 45 % alone.
    cutAt45Percent,
};

std::string damaged(const std::string& log, Damage damage)
{
    switch (damage) {
    case Damage::tornFirstLine: {
        const std::size_t end = log.find('\n');
        return log.substr(0, end / 2) + log.substr(end);
    }
    case Damage::garbage: {
        std::mt19937 random(45);
        std::string bytes(4096, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        return bytes;
    }
    case Damage::cutAt45Percent:
        return log.substr(0, log.size() * 45 / 100);
    }
    return log;
}

/// Every file of a folder, by name, with its content.
std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = testsupport::contentOf(entry.path());
    return files;
}

/// What lies at the top of the Trashes, by path, with its inode.
std::map<std::string, std::uint64_t> trashedIn(const Scene& scene)
{
    std::map<std::string, std::uint64_t> trashed;
    for (const ItemPath& folder : {scene.roots.trash(), scene.rootFolder})
        if (fs::exists(folder.string()))
            for (const auto& child : fs::directory_iterator(folder.string()))
                trashed[child.path().string()] = inodeOf(child.path().string());
    return trashed;
}

/// The program's log entries while the value lives.
class LogEntries {
public:
    LogEntries()
    {
        previous_ = platform::log::setSink([this](const platform::LogEntry& entry) { entries.push_back(entry); });
    }
    ~LogEntries() { platform::log::setSink(previous_); }
    std::vector<platform::LogEntry> entries;

private:
    platform::log::Sink previous_;
};

} // namespace

TEST(RemovalCrash, ALogThatCannotBeReadInFullIsKeptAsideAndWhatItNamesStays)
{
    for (const Damage damage : {Damage::tornFirstLine, Damage::garbage, Damage::cutAt45Percent}) {
        SCOPED_TRACE(testing::Message() << "damage " << static_cast<int>(damage));
        Scene scene;
        // Killed in the middle of its moves: the log is all there is of what moved.
        ASSERT_TRUE(killedAt(10, [&](const Steps& s) { scene.remove(s); }));
        const auto left = filesIn(scene.support);
        ASSERT_EQ(left.size(), 1u);
        const auto& [name, whole] = *left.begin();
        const JournalRun full = MoveLog::read(platform::bytesOf(whole)).rebuilt(*scene.disk);
        ASSERT_GE(full.entries.size(), 2u);
        const std::string bytes = damaged(whole, damage);
        std::ofstream(scene.support / name, std::ios::binary | std::ios::trunc) << bytes;
        const auto trashed = trashedIn(scene);

        LogEntries log;
        const Journal journal = scene.recover();

        // Nothing deleted: the log lies beside the journal under a name no start reads as a log, as it
        // was, and every item in a Trash is still there.
        std::vector<std::string> kept;
        for (const auto& [file, content] : filesIn(scene.support))
            if (file != JournalFile::fileName) {
                kept.push_back(file);
                EXPECT_EQ(content, bytes) << file;
            }
        ASSERT_EQ(kept.size(), 1u);
        const std::string stem = name.substr(0, name.size() - 4);
        EXPECT_TRUE(kept[0].starts_with(stem + ".unreadable-") && kept[0].ends_with(".log")) << kept[0];
        EXPECT_EQ(trashedIn(scene), trashed);
        EXPECT_TRUE(std::any_of(log.entries.begin(), log.entries.end(),
                                [&](const platform::LogEntry& entry) {
                                    return entry.level == platform::LogLevel::error &&
                                           entry.message.find(name) != std::string::npos &&
                                           entry.message.find(kept[0]) != std::string::npos;
                                }))
            << "the log does not say where " << name << " went";

        // What could be read is recovered: nothing without the header, the run as far as it goes with it.
        if (damage == Damage::cutAt45Percent) {
            ASSERT_EQ(journal.runs.size(), 1u);
            EXPECT_EQ(journal.runs[0].id, full.id);
            EXPECT_FALSE(journal.runs[0].entries.empty());
            for (const JournalEntry& entry : journal.runs[0].entries)
                EXPECT_NE(std::find(full.entries.begin(), full.entries.end(), entry), full.entries.end())
                    << entry.original.string();
        } else {
            EXPECT_TRUE(journal.runs.empty());
        }

        // The next start finds no log and changes nothing.
        const Journal stored = JournalFile(scene.support, "com.example.tests").load();
        EXPECT_EQ(stored.runs.size(), journal.runs.size());
        EXPECT_EQ(scene.recover(), stored);
        EXPECT_EQ(filesIn(scene.support).size(), kept.size() + (journal.runs.empty() ? 0 : 1));
    }
}

namespace {

/// Runs the scene's removal with its move log in a child process whose files cannot grow (`limit`, set
/// up in the child first); true when the removal moved nothing, told every item why, and left the
/// log's folder as it found it.
bool movesNothingWhenTheLogCannotBeWritten(const Scene& scene, const std::function<bool()>& limit)
{
    if (!limit())
        return false;
    const auto before = filesIn(scene.support);
    const auto approval = testsupport::approve(scene.items, *scene.trash(), scene.safety, *scene.disk);
    MoveLog log(scene.support);
    const JournalRun run = Remover(scene.disk, scene.trash(), scene.safety, scene.rootTrash())
                               .run(*approval, scene.current(), {.observer = &log});
    bool ok = !log.file() && run.entries.empty() && run.skipped.size() == scene.items.size();
    for (const Skip& skip : run.skipped)
        ok = ok && skip.why == Skip::Why::unrecorded;
    for (const auto& [path, inode] : scene.inodes)
        ok = ok && inodeOf(path.string()) == inode;
    const auto after = filesIn(scene.support);
    if (after != before) {
        for (const auto& [name, content] : after)
            std::cerr << "left in the log's folder: " << name << " (" << content.size() << " bytes)\n";
        ok = false;
    }
    return ok;
}

/// Fills the folder's volume with one file, "filler", until no byte more fits.
bool fill(const fs::path& folder)
{
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 1'000'000 && filler.write(block.data(), block.size()); ++i)
        filler.flush();
    return !filler.good() && fs::exists(folder / "filler");
}

} // namespace

TEST(RemovalCrash, AMoveThatCannotWriteItsLogMovesNothingAndLeavesNothing)
{
    {
        // Every file this process writes is held to its size: any write fails as on a full disk.
        Scene scene;
        const pid_t child = ::fork();
        if (child == 0) {
            const bool passed = movesNothingWhenTheLogCannotBeWritten(scene, [] {
                const struct rlimit none {
                    0, 0
                };
                return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &none) == 0;
            });
            ::_exit(passed ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "files held to their size";
        EXPECT_TRUE(fs::is_empty(scene.support));
    }
    {
        // A small volume of its own, full.
        Scene scene;
        const auto passed = testsupport::onOwnVolume(scene.support, [&] {
            return movesNothingWhenTheLogCannotBeWritten(scene, [&] {
                return ::mount("none", scene.support.c_str(), nullptr, MS_REMOUNT, "size=64k") == 0 &&
                       fill(scene.support);
            });
        });
        if (!passed)
            GTEST_SKIP() << "no volume of its own here: the full disk is left to the size limit";
        EXPECT_TRUE(*passed) << "a full volume";
    }
}
