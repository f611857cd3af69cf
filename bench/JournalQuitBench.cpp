// A quit right after an uninstall that ended while a long journal was still being read, and the start
// that follows.
//
// The journals are laid as `JournalBench` lays them: 10,000 and 330,000 entries in 50 runs, and
// 330,000 in one run. For each, two children in turn, each a process of its own so that its peak memory is its own:
// - the first start: `UninstallModel::make` reading the journal as the program reads it, then at once
//   an uninstall's end (a move log of 200 moved entries, the run added and saved by the calls the
//   move's finish makes), then a quit: the time from the quit until it may end, which waits for the
//   read and the save the uninstall owes (`MoveArea::afterOwedSave`, what the quit rule waits for);
// - the next start: from `UninstallModel::make` until the model publishes the journal with the
//   uninstall's run, and whether a move log was left for it to recover; its peak memory.
// Then the same with a quit that does not wait, as before the quit rule waited: the first start ends
// as soon as the uninstall has ended, and the next start recovers the run from its move log.
// Last, a removal of the one big run's entries killed after its save and before its move log went: the
// next start, which finds the log's entries in the journal already.
// Each figure is the median of ROUNDS (3 by default) rounds; the load average is printed with it.

#include "UninstallCore/journal/MoveLog.h"
#include "bench/AgainstBare.h"
#include "bench/LongJournal.h"
#include "bench/MachineLoad.h"

#include "platform/system/Threads.h"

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
using namespace bench::journal;

namespace {

constexpr int uninstallEntries = 200;

std::shared_ptr<UninstallModel> started(const fs::path& state, const fs::path& mac,
                                        const std::shared_ptr<ManualExecutor>& main)
{
    return UninstallModel::make(contextOver(state), macAt(mac), main);
}

/// The first start, the uninstall and the quit; writes the time the quit waited, in milliseconds.
void firstStart(const fs::path& state, const fs::path& mac, int runs, const fs::path& out, bool quitWaits)
{
    platform::thread::markMain();
    const auto main = std::make_shared<ManualExecutor>();
    const auto model = started(state, mac, main);

    // The uninstall's end, as the move's job and finish make it, its move log written item by item.
    JournalRun run = runOf(runs, uninstallEntries);
    MoveLog log(model->journalStore().folder());
    if (!log.begin(run, {ItemPath("/Users/me/.Trash")}))
        std::_Exit(1);
    for (const JournalEntry& entry : run.entries) {
        if (!log.moving(MovingItem{.path = entry.original, .fileID = entry.fileID}))
            std::_Exit(1);
        log.moved(entry);
    }
    log.finished(run);
    model->journalStore().prepare(run);
    model->moves().addRun(run);
    model->moves().saveJournal(log.file());
    std::ofstream(state / "uninstalled.txt") << run.id.string() << '\n';

    double waited = 0;
    if (quitWaits) {
        const auto quitting = Clock::now();
        bool mayEnd = false;
        model->moves().afterOwedSave([&] { mayEnd = true; });
        if (!main->runUntil([&] { return mayEnd; }, 600))
            std::_Exit(1);
        waited = millisecondsSince(quitting);
    }
    std::ofstream(out) << waited << '\n';
    // Ended as the program ends, its background read cut off.
    std::_Exit(0);
}

struct Next {
    double ms = 0;
    double peakMiB = 0;
    bool logLeft = false;
};

/// The next start: the time until the journal holds the uninstall's run, and the peak memory.
void nextStart(const fs::path& state, const fs::path& mac, const fs::path& out)
{
    platform::thread::markMain();
    std::string id;
    std::ifstream(state / "uninstalled.txt") >> id;
    const auto run = platform::UUID::parse(id);
    const bool logLeft = !MoveLog::pending(contextOver(state)->folders.app).empty();
    const auto main = std::make_shared<ManualExecutor>();
    const auto start = Clock::now();
    const auto model = started(state, mac, main);
    if (!run ||
        !main->runUntil([&] { return model->journal().run(*run) != nullptr && model->moves().journalRead(); }, 600)) {
        std::fprintf(stderr, "the uninstall's run never came back\n");
        std::_Exit(1);
    }
    const double ms = millisecondsSince(start);
    std::ofstream(out) << ms << ' ' << double(peakKiB()) / 1024 << ' ' << logLeft << '\n';
    std::_Exit(0);
}

/// Lays in `state` a journal of one run of `entries` entries saved by its removal, and the removal's
/// move log, left as a kill right after the save leaves it.
bool layLeftLog(const fs::path& state, int entries)
{
    return inChild([&] {
        const fs::path folder = contextOver(state)->folders.app;
        fs::create_directories(folder);
        const JournalRun run = runOf(0, entries);
        MoveLog log(folder);
        if (!log.begin(run, {ItemPath("/Users/me/.Trash")}))
            std::_Exit(1);
        for (const JournalEntry& entry : run.entries) {
            if (!log.moving(MovingItem{.path = entry.original, .fileID = entry.fileID}))
                std::_Exit(1);
            log.moved(entry);
        }
        log.finished(run);
        if (!JournalFile(folder, "bench").save(Journal{{run}}))
            std::_Exit(1);
        std::ofstream(state / "uninstalled.txt") << run.id.string() << '\n';
        std::_Exit(0);
    });
}

} // namespace

int main()
{
    const int rounds = std::getenv("ROUNDS") ? std::max(1, std::atoi(std::getenv("ROUNDS"))) : 3;
    const fs::path base = fs::temp_directory_path() / ("journal-quit-bench-" + std::to_string(::getpid()));
    fs::create_directories(base / "mac");
    for (const Shape shape : shapes) {
        const fs::path laid = base / ("laid-" + std::to_string(shape.entries) + "-in-" + std::to_string(shape.runs));
        const auto bytes = layJournal(laid, shape);
        if (!bytes)
            return 1;
        std::printf("%d entries in %d run%s (%.1f MB on disk), load %s\n", shape.entries, shape.runs,
                    shape.runs == 1 ? "" : "s", double(*bytes) / 1e6, machineload::loadAverages().c_str());
        for (const bool quitWaits : {true, false}) {
            std::vector<double> waited, next, peak;
            int logsLeft = 0;
            for (int round = 0; round < rounds; ++round) {
                const fs::path state = base / "state";
                fs::remove_all(state);
                fs::copy(laid, state, fs::copy_options::recursive);
                const fs::path out = base / "figures.txt";
                if (!inChild([&] { firstStart(state, base / "mac", shape.runs, out, quitWaits); }))
                    return 1;
                double w = 0;
                std::ifstream(out) >> w;
                if (!inChild([&] { nextStart(state, base / "mac", out); }))
                    return 1;
                Next n;
                std::ifstream(out) >> n.ms >> n.peakMiB >> n.logLeft;
                waited.push_back(w);
                next.push_back(n.ms);
                peak.push_back(n.peakMiB);
                logsLeft += n.logLeft;
            }
            std::printf("  %s: the quit waited %.0f ms; the next start had the run back after %.0f ms, %.0f MiB "
                        "at the peak, a move log left in %d of %d rounds (medians of %d)\n",
                        quitWaits ? "a quit that waits for the save" : "a quit at once, as before",
                        bench::median(waited), bench::median(next), bench::median(peak), logsLeft, rounds, rounds);
        }
    }
    // A removal of the big run's entries killed after its save, before its move log went: the next start
    // finds every entry of the log in the journal already.
    {
        const Shape big = shapes[std::size(shapes) - 1];
        const fs::path laid = base / "laid-left-log";
        if (!layLeftLog(laid, big.entries))
            return 1;
        std::vector<double> next, peak;
        for (int round = 0; round < rounds; ++round) {
            const fs::path state = base / "state";
            fs::remove_all(state);
            fs::copy(laid, state, fs::copy_options::recursive);
            const fs::path out = base / "figures.txt";
            if (!inChild([&] { nextStart(state, base / "mac", out); }))
                return 1;
            Next n;
            std::ifstream(out) >> n.ms >> n.peakMiB >> n.logLeft;
            next.push_back(n.ms);
            peak.push_back(n.peakMiB);
        }
        std::printf("A removal of %d entries killed after its save, its move log left, load %s\n", big.entries,
                    machineload::loadAverages().c_str());
        std::printf("  the next start had the journal read and the log settled after %.0f ms, %.0f MiB at the peak "
                    "(medians of %d)\n",
                    bench::median(next), bench::median(peak), rounds);
    }
    fs::remove_all(base);
    return 0;
}
