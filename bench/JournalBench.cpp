// A long history: the model's start over a journal of many entries, and the save after one more
// uninstall.
//
// Two journals are laid in a state folder below the temporary folder, 50 runs each, of 10,000 and of
// 330,000 entries in all, with paths as long as those of an app's support files, by the program's own
// `JournalFile`. For each, in a child process of its own so that its peak memory is its own:
// - start: `UninstallModel::make` with the journal read as the program reads it, the time the program
//   waits before it can show its window;
// - filled: from the start until the model publishes the journal read, the log's rows;
// - save: one more uninstall's run (of 200 entries) added and the journal saved by the calls the move's
//   finish makes, the run's text prepared beforehand as the move's background job prepares it (not
//   timed); and the file's save alone;
// - the memory the child holds when the log is filled, and its peak.
// Each figure is the median of ROUNDS (3 by default) children; the load average is printed with it.

#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "bench/MachineLoad.h"

#include "TessaryKit/look/AccentPair.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Threads.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int runCount = 50;
constexpr int sweepEntries = 200;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

JournalRun runOf(int r, int entries)
{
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

struct Figures {
    double startMs = 0, filledMs = 0, saveMs = 0, fileSaveMs = 0, filledMiB = 0, peakMiB = 0;
};

long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::atol(line.c_str() + 6);
    return 0;
}

/// One start and one save, in this process; written to `out` as five numbers.
void measure(const fs::path& state, const fs::path& mac, const fs::path& out)
{
    platform::thread::markMain();
    const auto context = tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(),
                                                       {}, {"bench", "--state-dir", state.string()}, true);
    Places::Parts env;
    env.fs = std::make_shared<DiskFileSystem>();
    env.roots = Roots::under(ItemPath(mac.string()));
    env.trash = std::make_shared<FolderTrash>(env.roots.trash());
    env.now = [] { return platform::Date{1'790'000'000}; };
    env.isFixture = true;
    env.selfID = "com.example.uninstall.bench";
    env.openApps = [] { return std::unordered_set<ItemPath>{}; };
    // As the program reads it.
    env.readsJournalLater = true;
    const auto main = std::make_shared<ManualExecutor>();

    Figures figures;
    const auto start = Clock::now();
    const auto model = UninstallModel::make(context, env, main);
    figures.startMs = millisecondsSince(start);
    if (!main->runUntil([&] { return model->journal().runs.size() == runCount; }, 600)) {
        std::fprintf(stderr, "the journal never filled\n");
        std::exit(1);
    }
    figures.filledMs = millisecondsSince(start);
    figures.filledMiB = double(platform::process::residentBytes()) / (1024 * 1024);

    JournalRun run = runOf(runCount, sweepEntries);
    model->journalStore().prepare(run);
    const auto saving = Clock::now();
    model->moves().addRun(std::move(run));
    const auto fileSaving = Clock::now();
    model->moves().saveJournal(std::nullopt);
    if (!fs::exists(model->journalStore().changesURL()) || model->journal().runs.size() != runCount) {
        std::fprintf(stderr, "the save failed\n");
        std::exit(1);
    }
    figures.fileSaveMs = millisecondsSince(fileSaving);
    figures.saveMs = millisecondsSince(saving);
    figures.peakMiB = double(peakKiB()) / 1024;
    std::ofstream(out) << figures.startMs << ' ' << figures.filledMs << ' ' << figures.saveMs << ' '
                       << figures.fileSaveMs << ' ' << figures.filledMiB << ' ' << figures.peakMiB << '\n';
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main()
{
    const int rounds = std::getenv("ROUNDS") ? std::max(1, std::atoi(std::getenv("ROUNDS"))) : 3;
    const fs::path base = fs::temp_directory_path() / ("journal-bench-" + std::to_string(::getpid()));
    fs::create_directories(base / "mac");
    for (const int total : {10'000, 330'000}) {
        const fs::path laid = base / ("laid-" + std::to_string(total));
        // Laid by a child of its own: the heap that made it would otherwise stay resident in this process
        // and be counted again in every child forked from it.
        if (const pid_t layer = ::fork(); layer == 0) {
            Journal journal;
            for (int r = 0; r < runCount; ++r)
                journal.add(runOf(r, total / runCount));
            const auto context =
                tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                              {"bench", "--state-dir", laid.string()}, true);
            std::_Exit(JournalFile(context->folders.app, "bench").save(journal) ? 0 : 1);
        } else {
            int status = 0;
            ::waitpid(layer, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                return 1;
        }
        std::uintmax_t bytes = 0;
        for (const auto& file : fs::recursive_directory_iterator(laid))
            if (file.is_regular_file())
                bytes += file.file_size();
        std::vector<double> start, filled, save, fileSave, filledMiB, peakMiB;
        for (int round = 0; round < rounds; ++round) {
            // Each child starts from the journal as laid.
            const fs::path state = base / "state";
            fs::remove_all(state);
            fs::copy(laid, state, fs::copy_options::recursive);
            const fs::path out = base / "figures.txt";
            const pid_t child = ::fork();
            if (child == 0) {
                measure(state, base / "mac", out);
                std::_Exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                return 1;
            Figures f;
            std::ifstream(out) >> f.startMs >> f.filledMs >> f.saveMs >> f.fileSaveMs >> f.filledMiB >> f.peakMiB;
            start.push_back(f.startMs);
            filled.push_back(f.filledMs);
            save.push_back(f.saveMs);
            fileSave.push_back(f.fileSaveMs);
            filledMiB.push_back(f.filledMiB);
            peakMiB.push_back(f.peakMiB);
        }
        std::printf("%d entries (%.1f MB on disk), load %s\n", total, double(bytes) / 1e6,
                    machineload::loadAverages().c_str());
        std::printf("  start %.0f ms, log filled %.0f ms, save after one more uninstall %.0f ms (the file's save "
                    "%.0f ms)\n",
                    median(start), median(filled), median(save), median(fileSave));
        std::printf("  %.0f MiB held when filled, %.0f MiB at the peak (medians of %d)\n", median(filledMiB),
                    median(peakMiB), rounds);
    }
    fs::remove_all(base);
    return 0;
}
