// The report of leftovers of removed apps and the pick of the sure ones, over the synthetic Mac of
// bench/LeftoversMac.h on the real disk, against the least the kernel must be asked for the same
// places. Every report and find is held against one made beforehand over plain listings: the same
// matches in the same order, the same unread folders, the same sure ones.
//
// reportAndFind: `Leftovers::report` with a limit of 2 seconds, then `SureLeftovers::find` of its
// matches, through `DiskFileSystem`.
// reportOnly, findOnly: the two steps on their own.
// bareWalk: getdents64 + fstatat of the same places, one level each, and of every leftover folder all
// the way down.
// Every benchmark runs at the utility priority that the report's own threads take, as the model's
// background task does, so that the report and the bare walk meet the machine's load alike.
//
// reportAgainstBare: the two in turn, round by round, so that both meet the same load of the machine;
// its ratio is the figure to quote. Its counters also give the matches, the sure ones and the reads of
// container metadata that one report and find made.

#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/leftovers/Leftovers.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/AgainstBare.h"
#include "bench/BareWalk.h"
#include "bench/LeftoversMac.h"
#include "bench/Reference.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/plist/Plist.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Threads.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

using bench::leftovers::metadataName;

const Roots& benchMac() { return bench::leftovers::roots(); }

/// Writes down the folders the report lists and the items it measures, and counts the reads of
/// container metadata.
class Recorder final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    std::vector<std::string> listed;
    std::vector<std::string> measured;
    std::atomic<int> metadataReads{0};
    std::atomic<bool> recording{false};

    std::vector<Node> children(const ItemPath& path) const override
    {
        if (recording) {
            std::lock_guard guard(lock_);
            const_cast<Recorder*>(this)->listed.push_back(path.string());
        }
        return base().children(path);
    }
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override
    {
        if (recording) {
            std::lock_guard guard(lock_);
            const_cast<Recorder*>(this)->listed.push_back(path.string());
        }
        return base().entries(path);
    }
    std::int64_t size(const ItemPath& path) const override
    {
        if (recording) {
            std::lock_guard guard(lock_);
            const_cast<Recorder*>(this)->measured.push_back(path.string());
        }
        return base().size(path);
    }
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override
    {
        if (path.name() == metadataName)
            const_cast<Recorder*>(this)->metadataReads++;
        return base().read(path, limit);
    }

private:
    mutable std::mutex lock_;
};

/// What one report and find answer.
struct LeftoverAnswer {
    Leftovers::Report report;
    std::vector<Match> sure;
    std::vector<Match> rest;
    friend bool operator==(const LeftoverAnswer&, const LeftoverAnswer&) = default;
};

struct Setup {
    LeftoverAnswer reference;
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(disk);
    InstalledApps installed;
    std::vector<std::string> listed;
    std::vector<std::string> measured;
    std::size_t matches = 0;
    std::size_t sure = 0;
    int metadataReads = 0;
};

Leftovers leftovers(const Setup& s, FileSystemRef fs)
{
    return Leftovers{.fs = std::move(fs),
                     .roots = benchMac(),
                     .installed = s.installed,
                     .now = platform::Date::now(),
                     .knownToSystem = [](const std::string&) { return false; }};
}

SureLeftovers sureLeftovers(const Setup& s, FileSystemRef fs)
{
    return SureLeftovers(std::move(fs), benchMac(), s.installed, platform::Date::now(), {}, {}, nullptr,
                         platform::process::userID());
}

LeftoverAnswer reportAndFind(const Setup& s, const FileSystemRef& fs)
{
    LeftoverAnswer answer{leftovers(s, fs).report(2, [] { return false; }), {}, {}};
    std::tie(answer.sure, answer.rest) = sureLeftovers(s, fs).find(answer.report.matches);
    return answer;
}

Setup& setup()
{
    static Setup state = [] {
        platform::thread::useUtilityPriority();
        Setup s;
        const Roots& roots = benchMac();
        const BundleReader reader{s.disk, std::make_shared<SidecarSignatures>(s.disk), roots};
        s.installed = InstalledApps::scan(roots, *s.disk, reader);

        s.recorder->recording = true;
        const auto report = leftovers(s, s.recorder).report(2, [] { return false; });
        s.recorder->recording = false;
        s.recorder->metadataReads = 0;
        const auto [sure, rest] = sureLeftovers(s, s.recorder).find(report.matches);
        s.matches = report.matches.size();
        s.sure = sure.size();
        s.metadataReads = s.recorder->metadataReads;
        s.listed = s.recorder->listed;
        s.measured = s.recorder->measured;
        s.reference = reportAndFind(s, std::make_shared<bench::PlainListings>(s.disk));
        return s;
    }();
    return state;
}

/// Each listed folder read with getdents64 and each of its entries examined with fstatat; each measured
/// folder walked the same way, all the way down.
std::int64_t walkBare(const Setup& s)
{
    std::int64_t entries = 0;
    for (const auto& folder : s.listed)
        bare::list(folder, [&](const char*, const struct stat&) { ++entries; });
    for (const auto& item : s.measured) {
        struct stat info {};
        if (::fstatat(AT_FDCWD, item.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
            bare::walk(item, [&](const struct stat&) { ++entries; });
    }
    return entries;
}

void reportAgainstBare(benchmark::State& state)
{
    const auto& s = setup();
    bench::againstBare(
        state, "report", [&] { return reportAndFind(s, s.disk); }, [&] { benchmark::DoNotOptimize(walkBare(s)); },
        [&](const LeftoverAnswer& answer) { bench::expectSame(s.reference, answer, "report and find"); });
    state.counters["matches"] = double(s.matches);
    state.counters["sure"] = double(s.sure);
    state.counters["metadataReads"] = s.metadataReads;
}

void reportAndFind(benchmark::State& state)
{
    const auto& s = setup();
    for (auto _ : state) {
        const auto answer = reportAndFind(s, s.disk);
        state.PauseTiming();
        bench::expectSame(s.reference, answer, "report and find");
        state.ResumeTiming();
    }
}

void reportOnly(benchmark::State& state)
{
    const auto& s = setup();
    for (auto _ : state) {
        const auto report = leftovers(s, s.disk).report(2, [] { return false; });
        state.PauseTiming();
        bench::expectSame(s.reference.report, report, "report");
        state.ResumeTiming();
    }
}

void findOnly(benchmark::State& state)
{
    const auto& s = setup();
    const auto report = leftovers(s, s.disk).report(2, [] { return false; });
    for (auto _ : state) {
        const auto found = sureLeftovers(s, s.disk).find(report.matches);
        state.PauseTiming();
        bench::expectSame(std::pair(s.reference.sure, s.reference.rest), found, "find");
        state.ResumeTiming();
    }
}

void bareWalk(benchmark::State& state)
{
    const auto& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(walkBare(s));
}

} // namespace

BENCHMARK(reportAgainstBare)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(reportAndFind)->Unit(benchmark::kMillisecond);
BENCHMARK(reportOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(findOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(bareWalk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
