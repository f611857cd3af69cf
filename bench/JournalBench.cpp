// A long history: reading a journal of many entries, the model's start over it, and the save after one
// more uninstall, for every shape of journal: the same entries in the journal's 50 runs or in one.
//
// The journals of `bench::journal::shapes` are laid in a state folder below the temporary folder, with
// paths as long as those of an app's support files, by the program's own `JournalFile`. For each, in
// children of their own so that each peak of memory is its own:
// - read: `JournalFile::load` alone, its time, the processor time it took and its peak of memory above
//   what the child held before;
// - start: `UninstallModel::make` with the journal read as the program reads it, the time the program
//   waits before it can show its window;
// - filled: from the start until the model publishes the journal read, the log's rows;
// - save: one more uninstall's run (of 200 entries) added and the journal saved by the calls the move's
//   finish makes, the run's text prepared beforehand (not timed), until the save on its own queue has
//   ended; and the file's save alone;
// - the memory the child holds when the log is filled, and its peak, also above the program at rest:
//   the peak of the same start over no journal.
// Each figure is the median of ROUNDS (3 by default) children; the load average is printed with it.

#include "bench/AgainstBare.h"
#include "bench/LongJournal.h"
#include "bench/MachineLoad.h"

#include "platform/system/ProcessInfo.h"
#include "platform/system/Threads.h"

#include <sys/resource.h>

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

constexpr int sweepEntries = 200;

struct Figures {
    double startMs = 0, filledMs = 0, saveMs = 0, fileSaveMs = 0, filledMiB = 0, peakMiB = 0;
};

struct Read {
    double ms = 0, cpuMs = 0, peakAboveMiB = 0;
};

/// The processor time this process has taken, in milliseconds.
double cpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

/// The file's read alone, in this process; written to `out` as three numbers.
void measureRead(const fs::path& state, const fs::path& out)
{
    const fs::path folder = contextOver(state)->folders.app;
    // The peak starts again from what the process holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = double(platform::process::residentBytes()) / (1024 * 1024);
    const double cpuBefore = cpuMs();
    const auto start = Clock::now();
    JournalFile file(folder, "bench");
    const Journal journal = file.load();
    Read read;
    read.ms = millisecondsSince(start);
    read.cpuMs = cpuMs() - cpuBefore;
    read.peakAboveMiB = double(peakKiB()) / 1024 - before;
    if (file.lastLoad().state != tessary::StoreLoadState::loaded || journal.runs.empty()) {
        std::fprintf(stderr, "the journal did not load\n");
        std::exit(1);
    }
    std::ofstream(out) << read.ms << ' ' << read.cpuMs << ' ' << read.peakAboveMiB << '\n';
}

/// One start and one save, in this process, over a journal of `runs` runs; written to `out` as six
/// numbers.
void measure(const fs::path& state, const fs::path& mac, int runs, const fs::path& out)
{
    platform::thread::markMain();
    const auto context = contextOver(state);
    const Places::Parts env = macAt(mac);
    const auto main = std::make_shared<ManualExecutor>();

    Figures figures;
    const auto start = Clock::now();
    const auto model = UninstallModel::make(context, env, main);
    figures.startMs = millisecondsSince(start);
    if (!main->runUntil([&] { return model->moves().journalRead(); }, 600) ||
        model->journal().runs.size() != std::size_t(runs)) {
        std::fprintf(stderr, "the journal never filled\n");
        std::exit(1);
    }
    figures.filledMs = millisecondsSince(start);
    figures.filledMiB = double(platform::process::residentBytes()) / (1024 * 1024);

    JournalRun run = runOf(runs, sweepEntries);
    model->journalStore().prepare(run);
    const auto saving = Clock::now();
    model->moves().addRun(std::move(run));
    const auto fileSaving = Clock::now();
    model->moves().saveJournal(std::nullopt);
    // The save runs on its own queue: the figure is the time until it has ended.
    if (!main->runUntil([&] { return !model->moves().owesSave(); }, 600) || !fs::exists(model->journalStore().url()) ||
        model->journal().runs.size() != std::min<std::size_t>(std::size_t(runs) + 1, Journal::limit)) {
        std::fprintf(stderr, "the save failed\n");
        std::exit(1);
    }
    figures.fileSaveMs = millisecondsSince(fileSaving);
    figures.saveMs = millisecondsSince(saving);
    figures.peakMiB = double(peakKiB()) / 1024;
    std::ofstream(out) << figures.startMs << ' ' << figures.filledMs << ' ' << figures.saveMs << ' '
                       << figures.fileSaveMs << ' ' << figures.filledMiB << ' ' << figures.peakMiB << '\n';
}

/// The state folder `state` laid anew as `laid`.
void copyLaid(const fs::path& laid, const fs::path& state)
{
    fs::remove_all(state);
    fs::copy(laid, state, fs::copy_options::recursive);
}

} // namespace

int main()
{
    const int rounds = std::getenv("ROUNDS") ? std::max(1, std::atoi(std::getenv("ROUNDS"))) : 3;
    const fs::path base = fs::temp_directory_path() / ("journal-bench-" + std::to_string(::getpid()));
    fs::create_directories(base / "mac");
    const fs::path state = base / "state";
    const fs::path out = base / "figures.txt";

    // The program at rest: the same start over no journal.
    const fs::path empty = base / "laid-empty";
    fs::create_directories(empty);
    std::vector<double> restPeaks;
    for (int round = 0; round < rounds; ++round) {
        copyLaid(empty, state);
        if (!inChild([&] { measure(state, base / "mac", 0, out); }))
            return 1;
        Figures f;
        std::ifstream(out) >> f.startMs >> f.filledMs >> f.saveMs >> f.fileSaveMs >> f.filledMiB >> f.peakMiB;
        restPeaks.push_back(f.peakMiB);
    }
    const double rest = bench::median(restPeaks);
    std::printf("At rest, no journal: %.0f MiB at the peak, load %s\n", rest, machineload::loadAverages().c_str());

    for (const Shape shape : shapes) {
        const fs::path laid = base / ("laid-" + std::to_string(shape.entries) + "-in-" + std::to_string(shape.runs));
        const auto bytes = layJournal(laid, shape);
        if (!bytes)
            return 1;
        std::vector<double> readMs, readCpu, readPeak, start, filled, save, fileSave, filledMiB, peakMiB;
        for (int round = 0; round < rounds; ++round) {
            // Each child starts from the journal as laid.
            copyLaid(laid, state);
            if (!inChild([&] { measureRead(state, out); }))
                return 1;
            Read r;
            std::ifstream(out) >> r.ms >> r.cpuMs >> r.peakAboveMiB;
            readMs.push_back(r.ms);
            readCpu.push_back(r.cpuMs);
            readPeak.push_back(r.peakAboveMiB);

            copyLaid(laid, state);
            if (!inChild([&] { measure(state, base / "mac", shape.runs, out); }))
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
        const double fileMiB = double(*bytes) / (1024 * 1024);
        std::printf("%d entries in %d run%s (%.1f MB on disk), load %s\n", shape.entries, shape.runs,
                    shape.runs == 1 ? "" : "s", double(*bytes) / 1e6, machineload::loadAverages().c_str());
        std::printf("  read %.0f ms (%.0f ms of processor), %.0f MiB above what it held before (%.2f x the file)\n",
                    bench::median(readMs), bench::median(readCpu), bench::median(readPeak),
                    bench::median(readPeak) / fileMiB);
        std::printf("  start %.0f ms, log filled %.0f ms, save after one more uninstall %.0f ms (the file's save "
                    "%.0f ms)\n",
                    bench::median(start), bench::median(filled), bench::median(save), bench::median(fileSave));
        std::printf("  %.0f MiB held when filled, %.0f MiB at the peak, %.0f MiB above rest (%.2f x the file) "
                    "(medians of %d)\n",
                    bench::median(filledMiB), bench::median(peakMiB), bench::median(peakMiB) - rest,
                    (bench::median(peakMiB) - rest) / fileMiB, rounds);
    }
    fs::remove_all(base);
    return 0;
}
