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

#include "bench/AgainstBare.h"
#include "bench/LongJournal.h"
#include "bench/MachineLoad.h"

#include "platform/system/ProcessInfo.h"
#include "platform/system/Threads.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstall;
using namespace bench::journal;

namespace {

constexpr int sweepEntries = 200;

struct Figures {
    double startMs = 0, filledMs = 0, saveMs = 0, fileSaveMs = 0, filledMiB = 0, peakMiB = 0;
};

/// One start and one save, in this process; written to `out` as five numbers.
void measure(const fs::path& state, const fs::path& mac, const fs::path& out)
{
    platform::thread::markMain();
    const auto context = contextOver(state);
    const Places::Parts env = macAt(mac);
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
    // The save runs on its own queue: the figure is the time until it has ended.
    if (!main->runUntil([&] { return !model->moves().owesSave(); }, 600) ||
        !fs::exists(model->journalStore().changesURL()) || model->journal().runs.size() != runCount) {
        std::fprintf(stderr, "the save failed\n");
        std::exit(1);
    }
    figures.fileSaveMs = millisecondsSince(fileSaving);
    figures.saveMs = millisecondsSince(saving);
    figures.peakMiB = double(peakKiB()) / 1024;
    std::ofstream(out) << figures.startMs << ' ' << figures.filledMs << ' ' << figures.saveMs << ' '
                       << figures.fileSaveMs << ' ' << figures.filledMiB << ' ' << figures.peakMiB << '\n';
}

} // namespace

int main()
{
    const int rounds = std::getenv("ROUNDS") ? std::max(1, std::atoi(std::getenv("ROUNDS"))) : 3;
    const fs::path base = fs::temp_directory_path() / ("journal-bench-" + std::to_string(::getpid()));
    fs::create_directories(base / "mac");
    for (const int total : {10'000, 330'000}) {
        const fs::path laid = base / ("laid-" + std::to_string(total));
        const auto bytes = layJournal(laid, total);
        if (!bytes)
            return 1;
        std::vector<double> start, filled, save, fileSave, filledMiB, peakMiB;
        for (int round = 0; round < rounds; ++round) {
            // Each child starts from the journal as laid.
            const fs::path state = base / "state";
            fs::remove_all(state);
            fs::copy(laid, state, fs::copy_options::recursive);
            const fs::path out = base / "figures.txt";
            if (!inChild([&] { measure(state, base / "mac", out); }))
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
        std::printf("%d entries (%.1f MB on disk), load %s\n", total, double(*bytes) / 1e6,
                    machineload::loadAverages().c_str());
        std::printf("  start %.0f ms, log filled %.0f ms, save after one more uninstall %.0f ms (the file's save "
                    "%.0f ms)\n",
                    bench::median(start), bench::median(filled), bench::median(save), bench::median(fileSave));
        std::printf("  %.0f MiB held when filled, %.0f MiB at the peak (medians of %d)\n", bench::median(filledMiB),
                    bench::median(peakMiB), rounds);
    }
    fs::remove_all(base);
    return 0;
}
