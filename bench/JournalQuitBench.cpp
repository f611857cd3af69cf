// A quit right after an uninstall that ended while a long journal was still being read, and the start
// that follows; and the start that finds the move log of a big removal left behind.
//
// First, a removal of 330,000 entries in one run whose move log was left, beside the same start without
// a log, the program at rest with the same journal: the log left after the run's save, where the journal
// holds every entry of the log already, and the log left before it, where every entry comes from the
// log. For each, the time until the journal is read and the log settled, how long `UninstallModel::make`
// held the main thread, and the peak memory above that of the start without a log, against the log's
// size.
//
// Then the journals laid as `JournalBench` lays them: 10,000 and 330,000 entries in 50 runs, and 330,000
// in one run. For each, two children in turn, each a process of its own so that its peak memory is its
// own:
// - the first start: `UninstallModel::make` reading the journal as the program reads it, then at once
//   an uninstall's end (a move log of 200 moved entries, the run added and saved by the calls the
//   move's finish makes), then a quit: the time from the quit until it may end, which waits for the
//   read and the save the uninstall owes (`MoveArea::afterOwedSave`, what the quit rule waits for);
// - the next start: from `UninstallModel::make` until the model publishes the journal with the
//   uninstall's run, and whether a move log was left for it to recover; its peak memory.
// Then the same with a quit that does not wait, as before the quit rule waited: the first start ends
// as soon as the uninstall has ended, and the next start recovers the run from its move log.
// Each figure is the median of ROUNDS (3 by default) rounds; the load average is printed with it. ONLY=log
// runs the first part alone.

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
#include <optional>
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
    /// How long `UninstallModel::make` held the main thread.
    double makeMs = 0;
};

Next readNext(const fs::path& out)
{
    Next n;
    std::ifstream(out) >> n.ms >> n.peakMiB >> n.logLeft >> n.makeMs;
    return n;
}

/// Whether a move log lies in the folder.
bool logIn(const fs::path& folder)
{
    std::error_code error;
    for (const auto& file : fs::directory_iterator(folder, error)) {
        const std::string name = file.path().filename().string();
        if (name.starts_with("moves-") && name.ends_with(".log"))
            return true;
    }
    return false;
}

/// The next start: the time until the journal holds the uninstall's run, and the peak memory.
void nextStart(const fs::path& state, const fs::path& mac, const fs::path& out)
{
    platform::thread::markMain();
    std::string id;
    std::ifstream(state / "uninstalled.txt") >> id;
    const auto run = platform::UUID::parse(id);
    const bool logLeft = logIn(contextOver(state)->folders.app);
    const auto main = std::make_shared<ManualExecutor>();
    const auto start = Clock::now();
    const auto model = started(state, mac, main);
    const double makeMs = millisecondsSince(start);
    if (!run ||
        !main->runUntil([&] { return model->journal().run(*run) != nullptr && model->moves().journalRead(); }, 600)) {
        std::fprintf(stderr, "the uninstall's run never came back\n");
        std::_Exit(1);
    }
    const double ms = millisecondsSince(start);
    std::ofstream(out) << ms << ' ' << double(peakKiB()) / 1024 << ' ' << logLeft << ' ' << makeMs << '\n';
    std::_Exit(0);
}

/// Where a removal of one big run was cut short: after its save, its log still there; before it, the
/// journal without the run; or not at all, its log gone, the program at rest with the same journal.
enum class Left { afterSave, beforeSave, none };

/// Lays in `state` the removal of one run of `entries` entries and its move log, left as `left` leaves
/// them; the log's bytes, or nothing where it could not be laid.
std::optional<std::uintmax_t> layLeftLog(const fs::path& state, int entries, Left left)
{
    const fs::path folder = contextOver(state)->folders.app;
    const bool laid = inChild([&] {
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
        const auto bytes = log.file() ? fs::file_size(*log.file()) : 0;
        std::ofstream(state / "log-bytes.txt") << bytes << '\n';
        if (left != Left::beforeSave && !JournalFile(folder, "bench").save(Journal{{run}}))
            std::_Exit(1);
        if (left == Left::none)
            log.discard();
        std::ofstream(state / "uninstalled.txt") << run.id.string() << '\n';
        std::_Exit(0);
    });
    if (!laid)
        return std::nullopt;
    std::uintmax_t bytes = 0;
    std::ifstream(state / "log-bytes.txt") >> bytes;
    return bytes;
}

/// The medians of the next start's rounds over the state laid in `laid`.
std::optional<Next> nextStarts(const fs::path& base, const fs::path& laid, int rounds)
{
    std::vector<double> next, peak, make;
    for (int round = 0; round < rounds; ++round) {
        const fs::path state = base / "state";
        fs::remove_all(state);
        fs::copy(laid, state, fs::copy_options::recursive);
        const fs::path out = base / "figures.txt";
        if (!inChild([&] { nextStart(state, base / "mac", out); }))
            return std::nullopt;
        const Next n = readNext(out);
        next.push_back(n.ms);
        peak.push_back(n.peakMiB);
        make.push_back(n.makeMs);
    }
    return Next{.ms = bench::median(next), .peakMiB = bench::median(peak), .makeMs = bench::median(make)};
}

} // namespace

int main()
{
    const int rounds = std::getenv("ROUNDS") ? std::max(1, std::atoi(std::getenv("ROUNDS"))) : 3;
    const fs::path base = fs::temp_directory_path() / ("journal-quit-bench-" + std::to_string(::getpid()));
    fs::create_directories(base / "mac");
    const bool only = std::getenv("ONLY") && std::string(std::getenv("ONLY")) == "log";
    // A removal of the big run's entries cut short with its move log left, after its save and before it,
    // beside the same journal with no log.
    {
        const Shape big = shapes[std::size(shapes) - 1];
        std::optional<Next> atRest;
        for (const Left left : {Left::none, Left::afterSave, Left::beforeSave}) {
            const fs::path laid = base / ("laid-left-" + std::to_string(static_cast<int>(left)));
            const auto logBytes = layLeftLog(laid, big.entries, left);
            if (!logBytes)
                return 1;
            const auto n = nextStarts(base, laid, rounds);
            if (!n)
                return 1;
            const double logMiB = double(*logBytes) / (1024 * 1024);
            if (left == Left::none) {
                atRest = n;
                std::printf("The journal of one run of %d entries without a move log, load %s\n", big.entries,
                            machineload::loadAverages().c_str());
                std::printf("  the next start had the journal read after %.0f ms, the main thread held %.0f ms, "
                            "%.0f MiB at the peak (medians of %d)\n",
                            n->ms, n->makeMs, n->peakMiB, rounds);
                continue;
            }
            std::printf("A removal of %d entries cut short %s its save, its move log of %.1f MiB left, load %s\n",
                        big.entries, left == Left::afterSave ? "after" : "before", logMiB,
                        machineload::loadAverages().c_str());
            std::printf("  the next start had the journal read and the log settled after %.0f ms (%.2f x the start "
                        "without a log), the main thread held %.0f ms, %.0f MiB at the peak, %.0f MiB above the "
                        "start without a log (%.2f x the log's size) (medians of %d)\n",
                        n->ms, n->ms / atRest->ms, n->makeMs, n->peakMiB, n->peakMiB - atRest->peakMiB,
                        (n->peakMiB - atRest->peakMiB) / logMiB, rounds);
        }
    }
    if (only) {
        fs::remove_all(base);
        return 0;
    }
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
                const Next n = readNext(out);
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
    fs::remove_all(base);
    return 0;
}
