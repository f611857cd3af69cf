// The report of leftovers of removed apps and the pick of the sure ones, over a synthetic Mac on the
// real disk, against the least the kernel must be asked for the same places.
//
// The Mac: 200 installed apps, and 20,000 entries in the twelve leftover places of the two Library
// folders: 18,000 that installed apps or the system own (named after an installed identifier, one of
// its parts, or Apple's) and 2,000 leftovers of 200 removed apps, ten each, most of them folders with
// a few items below. Every entry was last changed 60 days ago. Each removed app left a container whose
// metadata names it, the evidence that it is gone. Every report and find is held against one made
// beforehand over plain listings: the same matches in the same order, the same unread folders, the
// same sure ones. The tree is written once into the temporary folder
// and kept for later runs.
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

constexpr int appCount = 200;
constexpr int goneCount = 200;
/// Raised whenever the layout below changes, so that an older tree on disk is built again.
constexpr int layoutVersion = 1;
const std::string metadataName = ".com.apple.containermanagerd.metadata.plist";

std::string appID(int app) { return "com.maker" + std::to_string(app % 40) + ".app" + std::to_string(app); }
std::string goneID(int app) { return "com.gone" + std::to_string(app) + ".tool"; }

class Writer {
public:
    void file(const fs::path& path, std::size_t bytes = 64)
    {
        folder(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    }
    void plist(const fs::path& path, const platform::PlistDictionary& values)
    {
        folder(path.parent_path());
        const auto data = platform::plist::binary(values);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data->data()), std::streamsize(data->size()));
    }
    void folder(const fs::path& path)
    {
        if (made_.insert(path.string()).second)
            fs::create_directories(path);
    }

private:
    std::set<std::string> made_;
};

// The twelve places, in the report's order.
const char* const places[] = {"Preferences",
                              "Caches",
                              "Application Support",
                              "Containers",
                              "Group Containers",
                              "Saved Application State",
                              "HTTPStorages",
                              "WebKit",
                              "Cookies",
                              "Logs",
                              "Application Scripts",
                              "LaunchAgents"};

/// An entry owned by an installed app or the system: 18,000 of them, 750 per place and Library.
void writeOwned(Writer& out, const fs::path& library, int place, int index)
{
    const int app = index % appCount;
    const std::string name = index % 5 == 4 ? "com.apple.part" + std::to_string(index)
                                            : appID(app) + (index < appCount ? "" : ".part" + std::to_string(index));
    const fs::path path = library / places[place] / name;
    if (place == 0)
        out.file(path.string() + ".plist");
    else if (place == 11)
        out.plist(path.string() + ".plist", {{"Label", name}, {"Program", "/Applications/App.app/Contents/MacOS/App"}});
    else
        out.file(path / "data");
}

/// The ten leftovers of one removed app, and the container metadata that tells it is gone.
void writeGone(Writer& out, const fs::path& library, int app)
{
    const std::string id = goneID(app);
    out.file(library / "Preferences" / (id + ".plist"));
    for (int i = 0; i < 3; ++i)
        out.file(library / "Caches" / id / ("cache" + std::to_string(i)), 4096);
    out.file(library / "Application Support" / id / "state");
    out.plist(library / "Containers" / id / metadataName, {{"MCMMetadataIdentifier", id}});
    out.file(library / "Containers" / id / "Data/Library/Preferences" / (id + ".plist"));
    out.file(library / "Application Scripts" / id / "script.scpt");
    out.file(library / "Saved Application State" / (id + ".savedState") / "windows.plist");
    out.file(library / "HTTPStorages" / id / "store");
    out.file(library / "WebKit" / id / "WebsiteData/cache");
    out.file(library / "Cookies" / (id + ".binarycookies"));
    out.file(library / "Logs" / id / "log.txt");
}

/// Every entry below the folder, the folder itself included, last changed `days` ago.
void age(const fs::path& folder, int days)
{
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * days);
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        fs::last_write_time(it->path(), when);
    fs::last_write_time(folder, when);
}

const Roots& benchMac()
{
    static const Roots roots = [] {
        const fs::path base = fs::temp_directory_path() / "uninstall-bench-leftovers";
        const Roots result = Roots::under(ItemPath(base.string()));
        const fs::path marker = base / (".complete-" + std::to_string(layoutVersion));
        if (fs::exists(marker))
            return result;
        fs::remove_all(base);
        Writer out;
        const fs::path applications = result.applications.front().string();
        for (int app = 0; app < appCount; ++app)
            out.plist(applications / ("App" + std::to_string(app) + ".app/Contents/Info.plist"),
                      {{"CFBundleIdentifier", appID(app)}, {"CFBundleName", "App" + std::to_string(app)}});
        const fs::path libraries[] = {result.homeLibrary().string(), result.localLibrary.string()};
        for (const auto& library : libraries)
            for (int place = 0; place < 12; ++place)
                for (int index = 0; index < 750; ++index)
                    writeOwned(out, library, place, index);
        for (int app = 0; app < goneCount; ++app)
            writeGone(out, libraries[0], app);
        for (const auto& library : libraries)
            age(library, 60);
        std::ofstream(marker) << "complete";
        return result;
    }();
    return roots;
}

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
