// A removal on the real disk against the least the kernel must be asked for the same moves.
//
// The Mac: 10,000 files in 100 folders below the user's Caches, in a fixture layout below the
// temporary folder. Each round moves every file to the Trash and brings it back four ways, in turn,
// so that all four meet the same load of the machine:
// - `Remover.run` through `DiskFileSystem`, `SystemTrash` and the move log (every item looked at again,
//   checked, moved, two log lines written), then the log deleted as after a save (not timed);
// - `PutBack.run` of that run;
// - bare: lstat + renameat2(RENAME_NOREPLACE) of each file into the Trash folder;
// - bare put back: renameat2 of each file to its place.
// The counters are the medians of the rounds; the summary prints the two ratios. Each round, untimed,
// holds the run's journal against the items and the disk against the journal: every item in its
// place in the Trash, the same file, and nothing left where it was; and after the put back the other
// way round.

#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/removal/Remover.h"
#include "bench/AgainstBare.h"
#include "bench/Reference.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int folderCount = 100;
constexpr int fileCount = 10'000;

/// The tree, written once for the run of the program and removed at its end.
struct Setup {
    fs::path base;
    Roots roots;
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    std::shared_ptr<SystemTrash> trash;
    std::unique_ptr<Safety> safety;
    std::vector<Match> items;
    std::unordered_set<ItemPath> current;
    std::optional<Approval> approval;
    fs::path logs;
    std::vector<std::string> paths;
    std::vector<std::string> trashed;

    Setup()
    {
        base = fs::temp_directory_path() / ("uninstall-removebench-" + std::to_string(::getpid()));
        fs::remove_all(base);
        roots = Roots::under(ItemPath(base.string()));
        trash = std::make_shared<SystemTrash>(roots, false);
        safety = std::make_unique<Safety>(roots);
        logs = base / "Support";
        fs::create_directories(logs);
        fs::create_directories(roots.trash().string());
        const fs::path caches = fs::path(roots.homeLibrary().string()) / "Caches";
        for (int folder = 0; folder < folderCount; ++folder)
            fs::create_directories(caches / ("com.example.tool" + std::to_string(folder)));
        for (int file = 0; file < fileCount; ++file) {
            const fs::path path = caches / ("com.example.tool" + std::to_string(file % folderCount)) /
                                  ("item" + std::to_string(file) + ".cache");
            std::ofstream(path, std::ios::binary) << std::string(64 + file % 7 * 64, 'x');
            paths.push_back(path.string());
            trashed.push_back(roots.trash().appending(path.filename().string()).string());
        }
        for (const auto& path : paths) {
            Match match;
            match.path = ItemPath(path);
            match.kind = Kind::caches;
            match.node = *disk->node(match.path);
            match.size = disk->size(match.path);
            items.push_back(match);
            current.insert(match.path);
        }
        approval = Approval::of(Preview(Plan(Purpose::uninstall, {}, items), *trash, *safety, {.fs = disk.get()}));
    }
    ~Setup() { fs::remove_all(base); }
};

Setup& setup()
{
    static Setup s;
    return s;
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Moved {
    std::string original;
    std::string trashed;
    std::uint64_t fileID = 0;
    std::int64_t size = 0;
    friend bool operator==(const Moved&, const Moved&) = default;
};

/// The journal names every item, in order, moved to its own name in the Trash, with the file it found
/// there; the disk holds that file in the Trash and nothing at the item's place.
void expectMoved(const Setup& s, const JournalRun& run)
{
    std::vector<Moved> reference, answer;
    for (std::size_t i = 0; i < s.items.size(); ++i)
        reference.push_back({s.paths[i], s.trashed[i], s.items[i].node.fileID, s.items[i].size});
    for (const JournalEntry& entry : run.entries) {
        struct stat info {};
        const bool trashed = ::lstat(entry.trashed.string().c_str(), &info) == 0 && info.st_ino == entry.fileID;
        const bool gone = ::lstat(entry.original.string().c_str(), &info) != 0 && errno == ENOENT;
        answer.push_back({entry.original.string(), trashed && gone ? entry.trashed.string() : std::string(),
                          entry.fileID, entry.size});
    }
    bench::expectSame(reference, answer, "Remover.run");
}

/// Every item is back at its place, the same file, and nothing of it is left in the Trash.
void expectBack(const Setup& s, std::size_t restored)
{
    std::vector<Moved> reference, answer;
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        reference.push_back({s.paths[i], {}, s.items[i].node.fileID, 0});
        struct stat info {};
        const bool back = ::lstat(s.paths[i].c_str(), &info) == 0;
        struct stat left {};
        const bool gone = ::lstat(s.trashed[i].c_str(), &left) != 0;
        answer.push_back({back && gone ? s.paths[i] : std::string(), {}, back ? info.st_ino : 0, 0});
    }
    bench::expectSame(reference, answer, "PutBack.run");
    bench::expectSame(s.items.size(), restored, "PutBack.run restored");
}

void removeAgainstBare(benchmark::State& state)
{
    auto& s = setup();
    if (!s.approval) {
        state.SkipWithError("no approval");
        return;
    }
    const Remover remover(s.disk, s.trash, *s.safety);
    const PutBack putBack(s.disk, s.trash);
    std::vector<double> removals, putBacks, bareMoves, bareBacks;
    for (auto _ : state) {
        MoveLog log(s.logs);
        auto start = std::chrono::steady_clock::now();
        const JournalRun run = remover.run(*s.approval, s.current, {.observer = &log});
        removals.push_back(millisecondsSince(start));
        log.discard();
        state.PauseTiming();
        expectMoved(s, run);
        state.ResumeTiming();

        start = std::chrono::steady_clock::now();
        const auto back = putBack.run(run);
        putBacks.push_back(millisecondsSince(start));
        state.PauseTiming();
        expectBack(s, back.restored.size());
        state.ResumeTiming();

        start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < s.paths.size(); ++i) {
            struct stat info {};
            if (::lstat(s.paths[i].c_str(), &info) != 0 ||
                ::renameat2(AT_FDCWD, s.paths[i].c_str(), AT_FDCWD, s.trashed[i].c_str(), RENAME_NOREPLACE) != 0) {
                state.SkipWithError("a bare move failed");
                return;
            }
        }
        bareMoves.push_back(millisecondsSince(start));

        start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < s.paths.size(); ++i)
            if (::renameat2(AT_FDCWD, s.trashed[i].c_str(), AT_FDCWD, s.paths[i].c_str(), RENAME_NOREPLACE) != 0) {
                state.SkipWithError("a bare put back failed");
                return;
            }
        bareBacks.push_back(millisecondsSince(start));
    }
    state.counters["removeMs"] = bench::median(removals);
    state.counters["bareMoveMs"] = bench::median(bareMoves);
    state.counters["putBackMs"] = bench::median(putBacks);
    state.counters["bareBackMs"] = bench::median(bareBacks);
    std::vector<double> removeRatios, backRatios;
    for (std::size_t i = 0; i < removals.size(); ++i) {
        removeRatios.push_back(removals[i] / bareMoves[i]);
        backRatios.push_back(putBacks[i] / bareBacks[i]);
    }
    bench::setRatios(state, removeRatios, "removeRatio");
    bench::setRatios(state, backRatios, "putBackRatio");
}

/// Keeps the counters of the paired benchmark.
class Summary final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> paired;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                for (const auto& [name, counter] : run.counters)
                    paired[name] = counter.value;
                paired["rounds"] = double(run.iterations);
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(removeAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Mac: %d files in %d folders below the user's Caches\n", fileCount, folderCount);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    if (summary.paired.contains("removeRatio"))
        std::printf("Remover.run %.2f ms against bare lstat + renameat2 %.2f ms: ratio %.2f\n"
                    "(quartiles %.2f to %.2f)\n"
                    "PutBack.run %.2f ms against bare renames %.2f ms: ratio %.2f (medians of %.0f rounds)\n",
                    summary.paired["removeMs"], summary.paired["bareMoveMs"], summary.paired["removeRatio"],
                    summary.paired["removeRatioLow"], summary.paired["removeRatioHigh"], summary.paired["putBackMs"],
                    summary.paired["bareBackMs"], summary.paired["putBackRatio"], summary.paired["rounds"]);
    return 0;
}
