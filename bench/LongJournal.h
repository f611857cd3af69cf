#pragma once

// What the benchmarks of a long journal share: the runs laid, with paths as long as those of an app's
// support files; a model started over a state folder as the program starts it; and the children that
// measure it, each a process of its own so that its peak memory is its own.

#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/journal/JournalFile.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace bench::journal {

/// The runs of a journal laid in many runs, the most the journal keeps.
constexpr int runCount = 50;

/// How many entries a journal laid holds, and in how many runs of equal size: the same entries spread
/// over the journal's 50 runs or held by one run, as one removal of a huge cache folder leaves them.
struct Shape {
    int entries = 0;
    int runs = runCount;
};

/// The shapes the journal's benchmarks lay: a usual long history, a long one, and its entries in one run.
constexpr Shape shapes[] = {{.entries = 10'000}, {.entries = 330'000}, {.entries = 330'000, .runs = 1}};

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

/// Run `r` of a journal, of `entries` support files.
inline uninstall::JournalRun runOf(int r, int entries)
{
    using namespace uninstall;
    JournalRun run;
    run.date = platform::Date{1'700'000'000.0 + r};
    run.appNames = {"Bench App " + std::to_string(r)};
    run.appIDs = {"com.example.benchapp" + std::to_string(r)};
    run.appTeams = std::vector<std::optional<std::string>>{std::string("TEAM0000")};
    const std::string support =
        "/Users/me/Library/Application Support/com.example.benchapp" + std::to_string(r) + "/Cache/objects/";
    for (int e = 0; e < entries; ++e) {
        char shard[8];
        std::snprintf(shard, sizeof shard, "%02x", e % 256);
        const std::string name = "item-" + std::to_string(r) + "-" + std::to_string(e) + ".bin";
        JournalEntry entry;
        entry.original = ItemPath(support + shard + "/" + name);
        entry.trashed = ItemPath("/Users/me/.Trash/" + name);
        entry.size = 4096 + e;
        entry.fileID = std::uint64_t(r) * 1'000'000 + e + 1;
        entry.owner = 501;
        entry.mode = 0644;
        entry.kind = Kind::support;
        run.entries.push_back(entry);
    }
    return run;
}

/// The application's context over the state folder `state`.
inline std::shared_ptr<const tessary::ui::AppContext> contextOver(const std::filesystem::path& state)
{
    return tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                         {"bench", "--state-dir", state.string()}, true);
}

/// The parts of the Mac folder `mac`, in which no app is open, with the journal read as the program
/// reads it: after the start, in the background.
inline uninstall::Places::Parts macAt(const std::filesystem::path& mac)
{
    using namespace uninstall;
    Places::Parts env;
    env.fs = std::make_shared<DiskFileSystem>();
    env.roots = Roots::under(ItemPath(mac.string()));
    env.trash = std::make_shared<FolderTrash>(env.roots.trash());
    env.now = [] { return platform::Date{1'790'000'000}; };
    env.isFixture = true;
    env.selfID = "com.example.uninstall.bench";
    env.openApps = [] { return std::unordered_set<ItemPath>{}; };
    env.readsJournalLater = true;
    return env;
}

/// The peak of this process's resident memory, in KiB.
inline long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::atol(line.c_str() + 6);
    return 0;
}

/// Runs `work` in a child process; whether it ended with status 0.
inline bool inChild(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Lays a journal of the shape's entries in its runs in `folder`, where `journal.json` lies, by the
/// program's own `JournalFile`, and gives the bytes it holds on disk; nullopt where it could not be laid. Laid by a
/// child of its own: the heap that made it would otherwise stay resident in this process and be
/// counted again in every child forked from it. A shape of no runs lays nothing.
inline std::optional<std::uintmax_t> layJournalIn(const std::filesystem::path& folder, Shape shape)
{
    using namespace uninstall;
    std::filesystem::create_directories(folder);
    if (shape.runs > 0 && !inChild([&] {
            Journal journal;
            for (int r = 0; r < shape.runs; ++r)
                journal.add(runOf(r, shape.entries / shape.runs));
            std::_Exit(JournalFile(folder, "bench").save(journal) ? 0 : 1);
        }))
        return std::nullopt;
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder))
        if (file.is_regular_file())
            bytes += file.file_size();
    return bytes;
}

/// The same in the application's folder of the state folder `state`, as the model of the benchmarks
/// reads it; the bytes of the whole state folder.
inline std::optional<std::uintmax_t> layJournal(const std::filesystem::path& state, Shape shape)
{
    std::filesystem::create_directories(state);
    if (shape.runs > 0 && !layJournalIn(contextOver(state)->folders.app, shape))
        return std::nullopt;
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(state))
        if (file.is_regular_file())
            bytes += file.file_size();
    return bytes;
}

} // namespace bench::journal
